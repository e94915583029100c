// The character picker: a 16 × 16 table of every character code, one click picks a character.
#pragma once

#include <QDialog>

namespace quillane {

class CharPicker : public QDialog {
  Q_OBJECT

 public:
  explicit CharPicker(QWidget* parent = nullptr);

  // The cell of a code, for tests and keyboard users.
  QWidget* Cell(int code) const;

 signals:
  void CharacterPicked(int code);
};

}  // namespace quillane
