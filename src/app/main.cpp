// quillane-edit: the interactive editor.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>

#include "model/file_io.h"
#include "model/version.h"
#include "shell/data_folders.h"
#include "shell/instance_channel.h"
#include "shell/main_window.h"
#include "shell/qsettings_store.h"
#include "shell/window_script.h"

namespace {

constexpr int kScriptFailed = 2;
constexpr int kUsageError = 2;

// Also the source of the man page (help2man at build time).
constexpr const char* kHelp =
    "Usage: quillane-edit [OPTION]... [FILE.chr]\n"
    "Edit single-stroke fonts (Quillane character sets, .chr files) in a window.\n"
    "\n"
    "With FILE.chr the set opens at once. When your editor already runs on this display, the\n"
    "file is handed to it instead: it asks about unsaved changes as File > Open does, then\n"
    "opens the file.\n"
    "\n"
    "Options:\n"
    "      --script FILE  once the window is up, run the lines of FILE: \"tool ID\",\n"
    "                     \"type TEXT\", \"char CODE\", \"width N\"; then print \"script done\"\n"
    "                     and keep running (exit status 2 when a line cannot run)\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, -geometry, ...) work as in any Qt program.\n";

// --help and --version answer before the window system is touched, so they work without a
// display (the man pages are made from them at build time).
std::optional<int> AnswerInformationOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", quillane::VersionLine("quillane-edit").c_str());
      return 0;
    }
  }
  return std::nullopt;
}

struct StartOptions {
  QString script;
  QString file;
};

// What is left after Qt took its own options; nullopt after reporting a wrong argument.
std::optional<StartOptions> ReadStartOptions(QStringList arguments) {
  StartOptions options;
  bool optionsEnd = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& word = arguments.at(i);
    if (!optionsEnd && word == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && word == "--script" && i + 1 < arguments.size()) {
      options.script = arguments.at(++i);
    } else if (!optionsEnd && word.startsWith('-') && word != "-") {
      std::fprintf(stderr, "quillane-edit: unknown option '%s'\n%s", qPrintable(word), kHelp);
      return std::nullopt;
    } else if (options.file.isEmpty()) {
      // One set is open at a time: the first file named is the one opened. Absolute, as the
      // Open dialog gives it, so the recent-files list can find it again from anywhere.
      options.file = QFileInfo(word).absoluteFilePath();
    }
  }
  return options;
}

void RunScriptOnceShown(quillane::MainWindow& window, const QString& script) {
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

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerInformationOption(argc, argv)) return *status;
  QApplication app(argc, argv);
  QApplication::setOrganizationName(quillane::kMakerName);
  QApplication::setApplicationName(QString::fromStdString(quillane::SettingsApplicationName()));
  QGuiApplication::setDesktopFileName("com.brenvale.QuillaneEditor");
  const std::optional<StartOptions> options = ReadStartOptions(QCoreApplication::arguments());
  if (!options) return kUsageError;

  // A scripted run is a world of its own: it neither hands its file over nor takes files from
  // later starts.
  std::optional<quillane::InstanceChannel> channel;
  quillane::MainWindow* shown = nullptr;
  QString handedOverEarly;  // while the window was still starting (its recovery question)
  if (options->script.isEmpty()) {
    if (const QString socket = quillane::InstanceSocketPath(); !socket.isEmpty()) {
      channel.emplace(socket);
      const auto open = [&shown, &handedOverEarly](const QString& path) {
        if (shown)
          shown->OpenGivenFile(path);
        else
          handedOverEarly = path;
      };
      if (channel->HandOverOrListen(options->file, open)) return 0;
    }
  }

  quillane::QSettingsStore store;
  quillane::MainWindow window(store, quillane::UserDataFolders(),
                              QCoreApplication::applicationDirPath());
  window.Start();
  shown = &window;
  if (!options->file.isEmpty()) window.OpenGivenFile(options->file);
  if (!handedOverEarly.isEmpty()) window.OpenGivenFile(handedOverEarly);
  if (!options->script.isEmpty()) RunScriptOnceShown(window, options->script);
  const int status = QApplication::exec();
  store.Sync();
  return status;
}
