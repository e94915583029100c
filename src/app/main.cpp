// quillane-edit: the interactive editor.
#include <QApplication>
#include <QFile>

#include "model/version.h"
#include "shell/data_folders.h"
#include "shell/main_window.h"
#include "shell/qsettings_store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(quillane::kMakerName);
  QApplication::setApplicationName(QString::fromStdString(quillane::SettingsApplicationName()));
  quillane::QSettingsStore store;
  quillane::MainWindow window(store, quillane::UserDataFolders(),
                              QCoreApplication::applicationDirPath());
  window.Start();
  // A character file named on the command line opens at once, as from File > Open.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1)
    window.editor().OpenCharacterFile(QFile::encodeName(arguments.at(1)).toStdString());
  const int status = QApplication::exec();
  store.Sync();
  return status;
}
