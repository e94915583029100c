// The editor's main window: three tabs, each with its viewport.
#pragma once

#include <QMainWindow>

#include "model/entity.h"

class QTabWidget;

namespace quillane {

class ViewportWidget;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  QTabWidget* tabs() const { return tabs_; }
  ViewportWidget* viewport(int tab) const;

 private:
  void UpdateTitle();

  QTabWidget* tabs_ = nullptr;
  QString fileName_;  // empty while the set has no file
  // What the viewports show until the editor owns them: a character and the set's sample sheet.
  EntityList characterEntities_;
  double characterWidth_ = 0.0;
  EntityList setSample_;
};

}  // namespace quillane
