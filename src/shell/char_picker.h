// The character picker: a 16 × 16 table of every character code, each drawn in the set's own
// strokes, the defined ones marked and the current one highlighted; one click picks a character.
#pragma once

#include <QDialog>
#include <functional>

#include "model/entity.h"

namespace quillane {

// What the picker draws for a code: its strokes (the working list for the character being
// edited) and whether the set defines it at all.
struct PickerGlyph {
  const EntityList* entities = nullptr;
  double width = 0.0;
  bool defined = false;
};
using PickerSource = std::function<PickerGlyph(int code)>;

class CharPicker : public QDialog {
  Q_OBJECT

 public:
  explicit CharPicker(PickerSource source, QWidget* parent = nullptr);

  // The cell of a code, for tests and keyboard users.
  QWidget* Cell(int code) const;
  PickerGlyph Glyph(int code) const { return source_(code); }

  int Current() const { return current_; }
  // Highlights the character being edited.
  void SetCurrent(int code);
  // Draws every cell again from the source, after an edit or a new set.
  void Refresh();

 signals:
  void CharacterPicked(int code);

 private:
  PickerSource source_;
  int current_ = -1;
};

}  // namespace quillane
