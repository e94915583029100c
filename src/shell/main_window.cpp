// Main window construction.
#include "shell/main_window.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/version.h"
#include "shell/viewport_widget.h"

namespace quillane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tabMain");
  const char* captions[] = {"Character Editor", "Character Set Editor", "Drawing Import"};
  for (const char* caption : captions) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new ViewportWidget(page));
    tabs_->addTab(page, tr(caption));
  }
  setCentralWidget(tabs_);
  resize(1024, 720);
  UpdateTitle();
}

ViewportWidget* MainWindow::viewport(int tab) const {
  QWidget* page = tabs_->widget(tab);
  return page ? page->findChild<ViewportWidget*>() : nullptr;
}

void MainWindow::UpdateTitle() {
  const QString name =
      fileName_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fileName_).fileName();
  setWindowTitle(QString::fromStdString(VersionTitle()) + " - " + name);
}

}  // namespace quillane
