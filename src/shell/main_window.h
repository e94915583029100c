// The editor's main window: three tabs, each with its viewport.
#pragma once

#include <QMainWindow>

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
};

}  // namespace quillane
