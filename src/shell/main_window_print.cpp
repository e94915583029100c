// Print: the preview of what the active viewport shows, opened modally over the main window.
#include "display/print_page.h"
#include "model/character_set.h"
#include "shell/main_window.h"
#include "shell/print_preview_dialog.h"

namespace quillane {

void MainWindow::ShowPrintPreview() {
  // A copy: the page shows the viewport as it was when Print was chosen.
  PrintScene scene;
  scene.view = editor_->ActiveView();
  scene.entities = editor_->ActiveEntities();
  const double width = editor_->Set()[static_cast<std::size_t>(editor_->CurrentCharacter())].width;
  scene.options = MakeRenderOptions(editor_->CurrentSettings(), editor_->OverviewMode(), width);
  PrintPreviewDialog preview(std::move(scene), store_, *this, printers_, this);
  preview.exec();
}

}  // namespace quillane
