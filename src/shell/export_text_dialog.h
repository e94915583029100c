// File > Export Text: a text set in the font, shown as it will be drawn and written as SVG, DXF
// or G-code with the strokes ordered for short pen travel.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "editor/editor_ui.h"
#include "model/character_set.h"
#include "output/pen_order.h"
#include "output/stroke_files.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;

namespace quillane {

class OutlinePreview;

class ExportTextDialog : public QDialog {
  Q_OBJECT

 public:
  using SetSource = std::function<const CharacterSet&()>;
  using FileAsker = std::function<std::optional<std::string>(const FileDialogRequest&)>;
  using Reporter = std::function<void(const std::string& text, bool failed)>;

  // `set` gives the set as it is when the text is laid out; `askFile` asks where to write;
  // `report` tells the user the outcome.
  ExportTextDialog(SetSource set, FileAsker askFile, Reporter report, QWidget* parent = nullptr);

  // Lays the text out again from the set as it is now.
  void Refresh();
  const std::vector<Stroke>& Strokes() const { return strokes_; }
  // Asks for the file and writes it; false when cancelled or the write failed.
  bool Export();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  StrokeFileFormat Format() const;

  SetSource set_;
  FileAsker askFile_;
  Reporter report_;
  QPlainTextEdit* text_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QComboBox* align_ = nullptr;
  QComboBox* format_ = nullptr;
  QComboBox* order_ = nullptr;
  OutlinePreview* preview_ = nullptr;
  QLabel* summary_ = nullptr;
  std::vector<Stroke> strokes_;
};

}  // namespace quillane
