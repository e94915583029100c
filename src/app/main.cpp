// quillane-edit: the interactive editor.
#include <QApplication>

#include "model/version.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(quillane::kMakerName);
  QApplication::setApplicationName(QString::fromStdString(quillane::SettingsApplicationName()));
  quillane::MainWindow window;
  window.show();
  return QApplication::exec();
}
