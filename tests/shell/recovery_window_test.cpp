// Autosave against a real crash: the editor runs as a process of its own, does some work from a
// script, autosaves, and is killed with SIGKILL; the window started next offers the work back.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "editor/editor_recovery.h"
#include "model/character_file.h"
#include "model/file_io.h"
#include "model/settings_store.h"
#include "shell/main_window.h"

namespace quillane {
namespace {

// The work the killed editor does: two lines in 'A', then a width and a line in 'B'.
constexpr const char* kScript =
    "tool tlDrawLine\n"
    "type 1,1\n"
    "type 4,9\n"
    "type 7,1\n"
    "char 66\n"
    "width 12\n"
    "tool tlDrawLine\n"
    "type 2,2\n"
    "type 2,15\n";

constexpr int kWaitMs = 30000;

bool HasTheScriptsWork(const CharacterSet& set, std::size_t linesInA) {
  const auto& a = set[65].entities;
  const auto& b = set[66].entities;
  return a.size() == linesInA && b.size() == 1 && set[66].width == 12.0 && b[0].start.x == 2.0 &&
         b[0].start.y == 2.0 && b[0].end.y == 15.0 && a[linesInA - 1].end.x == 7.0 &&
         a[linesInA - 1].end.y == 1.0;
}

class RecoveryWindowTest : public testing::Test {
 protected:
  RecoveryWindowTest() {
    for (const char* name : {"config", "data", "runtime", "work"}) QDir(root_.path()).mkpath(name);
    QFile::setPermissions(Folder("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // An autosave every 1.2 seconds, through the settings file as a user would set it.
    QSettings ini(Folder("config") + "/Brenvale Software/Quillane Editor v1.ini",
                  QSettings::IniFormat);
    ini.setValue("General/Autosave Minutes", "0.02");
    ini.sync();
    folders_ = DataFoldersUnder(Folder("data").toStdString());
  }
  ~RecoveryWindowTest() override {
    if (editor_.state() != QProcess::NotRunning) {
      editor_.kill();
      editor_.waitForFinished();
    }
  }
  QString Folder(const char* name) const { return root_.path() + "/" + name; }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", Folder("config"));
    env.insert("XDG_DATA_HOME", Folder("data"));
    env.insert("XDG_RUNTIME_DIR", Folder("runtime"));
    return env;
  }
  QString Script() const {
    const QString script = Folder("work") + "/work.txt";
    EXPECT_TRUE(WriteFileAtomically(script.toStdString(), kScript));
    return script;
  }

  // Waits until the recovery copy of process `pid` holds all of the script's work.
  void WaitForCopy(const QStringList& setToOpen, qint64 pid, std::size_t linesInA,
                   const std::function<bool()>& running) {
    const QString copy =
        QString::fromStdString(RecoveryFolder(folders_)) + "/" +
        QString::fromStdString(RecoveryFileName(
            setToOpen.isEmpty() ? "" : setToOpen[0].toStdString(), static_cast<int>(pid)));
    QElapsedTimer clock;
    clock.start();
    bool complete = false;
    while (!complete && clock.elapsed() < kWaitMs && running()) {
      QTest::qWait(100);
      if (const auto bytes = ReadWholeFile(copy.toStdString()))
        complete =
            HasTheScriptsWork(BuildCharacterSet(ParseCharacterDefinitions(*bytes)).set, linesInA);
    }
    ASSERT_TRUE(complete) << "no complete recovery copy at " << copy.toStdString();
  }

  // Starts the editor with the script (and a set to open), waits until its recovery copy holds
  // all of the script's work, then kills it without warning.
  void WorkAndKill(const QStringList& setToOpen, std::size_t linesInA) {
    editor_.setProcessEnvironment(Environment());
    editor_.start(QUILLANE_EDIT_PROGRAM, QStringList{"--script", Script()} + setToOpen);
    ASSERT_TRUE(editor_.waitForStarted());
    WaitForCopy(setToOpen, editor_.processId(), linesInA,
                [this] { return editor_.state() == QProcess::Running; });
    if (HasFatalFailure()) {
      std::cerr << editor_.readAllStandardError().toStdString();
      return;
    }
    ::kill(static_cast<pid_t>(editor_.processId()), SIGKILL);
    ASSERT_TRUE(editor_.waitForFinished());
    EXPECT_EQ(editor_.exitStatus(), QProcess::CrashExit);
  }

  // The next start, answering the real recovery question by clicking one of its buttons.
  void StartAndAnswer(const QString& button) {
    window_ = std::make_unique<MainWindow>(store_, folders_, root_.path());
    auto* poll = new QTimer(window_.get());
    QObject::connect(poll, &QTimer::timeout, [this, poll, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      question_ = box->text();
      if (button.isEmpty()) {
        // Closed without an answer, as with the window's close button.
        poll->stop();
        box->reject();
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == button) {
          poll->stop();
          QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
          return;
        }
    });
    poll->start(50);
    window_->Start();
    poll->stop();
  }

  QTemporaryDir root_;
  QProcess editor_;
  DataFolders folders_;
  MemorySettingsStore store_;
  std::unique_ptr<MainWindow> window_;
  QString question_;
};

TEST_F(RecoveryWindowTest, AKilledEditorsUntitledWorkIsRestoredInFull) {
  WorkAndKill({}, 2);
  StartAndAnswer("Restore");
  EXPECT_TRUE(question_.contains("\"Untitled\"")) << question_.toStdString();
  const Editor& editor = window_->editor();
  EXPECT_TRUE(editor.Changed());
  EXPECT_EQ(editor.CurrentFile(), "");
  CharacterSet set = editor.Set();
  // 'A' is the current character again, so its strokes are in the working list.
  set[65].entities = editor.ActiveEntities();
  EXPECT_TRUE(HasTheScriptsWork(set, 2));
  EXPECT_DOUBLE_EQ(set[65].entities[0].start.x, 1.0);
  EXPECT_DOUBLE_EQ(set[65].entities[0].end.y, 9.0);
}

TEST_F(RecoveryWindowTest, DiscardLeavesTheSavedSetUntouched) {
  const std::string saved = (Folder("work") + "/Font.chr").toStdString();
  CharacterSet original;
  original[65].entities.push_back(MakeLine({0, 0}, {5, 21}, 1));
  ASSERT_TRUE(WriteCharacterFile(saved, original));
  std::filesystem::last_write_time(
      saved, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string bytes = *ReadWholeFile(saved);
  const auto time = std::filesystem::last_write_time(saved);

  WorkAndKill({QString::fromStdString(saved)}, 3);
  StartAndAnswer("Discard");
  EXPECT_TRUE(question_.contains("\"Font.chr\"")) << question_.toStdString();
  EXPECT_FALSE(window_->editor().Changed());
  EXPECT_TRUE(window_->editor().ActiveEntities().empty());
  EXPECT_EQ(ReadWholeFile(saved), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(saved), time);
  EXPECT_FALSE(std::filesystem::exists(saved + ".bak"));
  EXPECT_TRUE(
      QDir(QString::fromStdString(RecoveryFolder(folders_))).entryList(QDir::Files).isEmpty());
}

TEST_F(RecoveryWindowTest, AKilledEditorsCopySurvivesAnotherEditorsSaveOfTheSetAndIsOffered) {
  const std::string saved = (Folder("work") + "/Font.chr").toStdString();
  CharacterSet original;
  original[65].entities.push_back(MakeLine({0, 0}, {5, 21}, 1));
  ASSERT_TRUE(WriteCharacterFile(saved, original));
  WorkAndKill({QString::fromStdString(saved)}, 3);

  // Another editor starts, leaves the offer unanswered, opens the same set, changes and saves it.
  StartAndAnswer("");
  EXPECT_TRUE(question_.contains("\"Font.chr\"")) << question_.toStdString();
  window_->OpenGivenFile(QString::fromStdString(saved));
  Editor& other = window_->editor();
  other.MutableActiveEntities().push_back(MakeLine({9, 0}, {9, 9}, 2));
  other.EndEdit(10);
  ASSERT_TRUE(other.Save());
  window_->close();
  window_.reset();

  // The next start still offers the killed editor's work, and says the set was saved since.
  question_.clear();
  StartAndAnswer("Restore");
  EXPECT_TRUE(question_.contains("\"Font.chr\"")) << question_.toStdString();
  EXPECT_TRUE(question_.contains("was saved again since")) << question_.toStdString();
  CharacterSet set = window_->editor().Set();
  set[65].entities = window_->editor().ActiveEntities();
  EXPECT_TRUE(HasTheScriptsWork(set, 3));
}

// The process state letter of /proc/PID/stat ('Z' for a zombie), or 0.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? 0 : line[end + 2];
}

TEST_F(RecoveryWindowTest, AKilledEditorNotYetReapedStillHasItsCopyOffered) {
  // Started by hand rather than by QProcess, which would reap it at once.
  std::vector<std::string> words = {QUILLANE_EDIT_PROGRAM, "--script", Script().toStdString()};
  std::vector<std::string> environment;
  const QProcessEnvironment env = Environment();
  for (const QString& key : env.keys())
    environment.push_back((key + "=" + env.value(key)).toStdString());
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  for (std::string& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  WaitForCopy({}, child, 2,
              [child] { return ::kill(child, 0) == 0 && ProcessState(child) != 'Z'; });
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  QElapsedTimer clock;
  clock.start();
  while (ProcessState(child) != 'Z' && clock.elapsed() < kWaitMs) QTest::qWait(20);
  ASSERT_EQ(ProcessState(child), 'Z') << "the killed editor must be a zombie for this test";
  ASSERT_EQ(::kill(child, 0), 0) << "a zombie still answers the process check";

  StartAndAnswer("Restore");
  EXPECT_TRUE(question_.contains("\"Untitled\"")) << question_.toStdString();
  EXPECT_TRUE(window_->editor().Changed());
  CharacterSet set = window_->editor().Set();
  set[65].entities = window_->editor().ActiveEntities();
  EXPECT_TRUE(HasTheScriptsWork(set, 2));
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
}

}  // namespace
}  // namespace quillane
