// File > Export Text: the window stays open beside the editor and reads the set as it is at each
// change, so a character just edited shows in the text at once.
#include "shell/export_text_dialog.h"
#include "shell/main_window.h"

namespace quillane {

void MainWindow::ShowExportText() {
  if (!exportText_) {
    exportText_ = new ExportTextDialog(
        [this]() -> const CharacterSet& {
          // The character being edited lives in the working list until it is committed.
          if (editor_->ActiveTab() == Tab::kCharacterEditor) editor_->CommitActive();
          return editor_->Set();
        },
        [this](const FileDialogRequest& request) { return AskFileName(request); },
        [this](const std::string& text, bool failed) {
          if (failed) {
            ShowMessage(text, MessageButtons::kOk, MessageIcon::kWarning);
          } else {
            SetStatusText(StatusPane::kMessage, text);
          }
        },
        store_, this);
  }
  exportText_->show();
  exportText_->raise();
  exportText_->activateWindow();
  static_cast<ExportTextDialog*>(exportText_)->Refresh();
}

}  // namespace quillane
