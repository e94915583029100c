// Main window construction.
// The character set's header comes before any Qt header: Qt defines `slots` as a macro, and the
// set has a member of that name.
#include "model/character_set.h"

#include "shell/main_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/renderer.h"
#include "display/set_sample.h"
#include "geometry/list_queries.h"
#include "model/settings.h"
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

  // First scenes with the default settings: the empty first character fitted to its box, and the
  // sample sheet of the (empty) set fitted to its extents; each refits when its viewport resizes.
  const Settings settings;
  ViewportWidget* character = viewport(0);
  character->SetScene(&characterEntities_, MakeRenderOptions(settings, false, characterWidth_));
  connect(character, &ViewportWidget::ViewportResized, character, [this, character] {
    ZoomWindowCharacter(character->view(), ListExtents(characterEntities_), characterWidth_);
  });
  setSample_ = BuildSetSample(CharacterSet{}, QCoreApplication::applicationDirPath().toStdString());
  ViewportWidget* sheet = viewport(1);
  sheet->SetScene(&setSample_, MakeRenderOptions(settings, true, 0.0));
  connect(sheet, &ViewportWidget::ViewportResized, sheet,
          [this, sheet] { ZoomWindowExtents(sheet->view(), ListExtents(setSample_)); });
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
