// File > Export Text: a text set in the font, shown as it will be drawn and written as SVG, DXF,
// G-code or HPGL with the strokes ordered for short pen travel. The picture, the figures and the
// file all come from one text job; the choices are kept in the settings.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "editor/editor_ui.h"
#include "model/character_set.h"
#include "model/settings_store.h"
#include "output/text_job.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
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
  // `settings` keeps the choices between sessions; it must outlive the dialog.
  ExportTextDialog(SetSource set, FileAsker askFile, Reporter report, SettingsStore& settings,
                   QWidget* parent = nullptr);

  // Lays the text out again from the set as it is now.
  void Refresh();
  const std::vector<Stroke>& Strokes() const { return result_.strokes; }
  // The job the window's choices describe.
  TextJob Job() const;
  // Asks for the file and writes it; false when cancelled or the write failed.
  bool Export();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowJob(const TextJob& job);
  void EnableForFormat();

  SetSource set_;
  FileAsker askFile_;
  Reporter report_;
  SettingsStore& settings_;
  QPlainTextEdit* text_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QComboBox* align_ = nullptr;
  QComboBox* origin_ = nullptr;
  QDoubleSpinBox* letterSpacing_ = nullptr;
  QDoubleSpinBox* lineSpacing_ = nullptr;
  QComboBox* format_ = nullptr;
  QComboBox* order_ = nullptr;
  QComboBox* arcs_ = nullptr;
  QDoubleSpinBox* chord_ = nullptr;
  QDoubleSpinBox* strokeWidth_ = nullptr;
  QLineEdit* penUp_ = nullptr;
  QLineEdit* penDown_ = nullptr;
  QDoubleSpinBox* feed_ = nullptr;
  QDoubleSpinBox* plungeFeed_ = nullptr;
  QDoubleSpinBox* dwell_ = nullptr;
  QCheckBox* inches_ = nullptr;
  QCheckBox* returnHome_ = nullptr;
  OutlinePreview* preview_ = nullptr;
  QLabel* summary_ = nullptr;
  TextJobResult result_;
};

}  // namespace quillane
