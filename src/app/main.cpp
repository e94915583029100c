// quillane-edit: the interactive editor.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "model/file_io.h"
#include "model/version.h"
#include "shell/data_folders.h"
#include "shell/main_window.h"
#include "shell/qsettings_store.h"
#include "shell/window_script.h"

namespace {

constexpr int kScriptFailed = 2;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(quillane::kMakerName);
  QApplication::setApplicationName(QString::fromStdString(quillane::SettingsApplicationName()));
  quillane::QSettingsStore store;
  quillane::MainWindow window(store, quillane::UserDataFolders(),
                              QCoreApplication::applicationDirPath());
  window.Start();
  QStringList arguments = QCoreApplication::arguments();
  // "--script FILE" runs the file's tool clicks and typing once the window is up.
  QString script;
  if (const qsizetype at = arguments.indexOf("--script"); at > 0 && at + 1 < arguments.size()) {
    script = arguments.at(at + 1);
    arguments.remove(at, 2);
  }
  // A character file named on the command line opens at once, as from File > Open.
  if (arguments.size() > 1)
    window.editor().OpenCharacterFile(QFile::encodeName(arguments.at(1)).toStdString());
  if (!script.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, script] {
      std::string error;
      const std::optional<std::string> text =
          quillane::ReadWholeFile(QFile::encodeName(script).toStdString(), &error);
      window.activateWindow();
      if (!text || !quillane::RunWindowScript(window, *text, &error)) {
        std::fprintf(stderr, "quillane-edit: script %s: %s\n", qPrintable(script), error.c_str());
        QCoreApplication::exit(kScriptFailed);
        return;
      }
      std::printf("script done\n");
      std::fflush(stdout);
    });
  }
  const int status = QApplication::exec();
  store.Sync();
  return status;
}
