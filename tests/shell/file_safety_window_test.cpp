// Two windows on one file, and the settings file at its edges: the real main windows offscreen,
// their questions answered by clicking the real message box's buttons.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/character_file.h"
#include "model/file_io.h"
#include "model/save_journal.h"
#include "model/settings_store.h"
#include "shell/main_window.h"
#include "shell/qsettings_store.h"

namespace quillane {
namespace {

// Clicks `button` of the next message box that opens while `action` runs, and returns its text.
QString AnswerBox(const QString& button, const std::function<void()>& action) {
  // Stays empty when no box with a button of that text opens while `action` runs, so a caller can
  // check for an empty result to learn whether the question came at all.
  QString text;
  QTimer poll;
  // `action` blocks while a message box is open, so this timer's ticks are delivered from the
  // box's own event loop, and that is when the box is found as the active modal widget.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Ticks that come before the box opens, or while a box without the wanted button is shown,
    // find nothing to click and wait for the next tick.
    if (!box) return;
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) {
        // The text is taken before the click, because the click closes the box.
        text = box->text();
        // Stopped before clicking, so no later tick can answer a second box that the click leads
        // to.
        poll.stop();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return;
      }
  });
  poll.start(20);
  action();
  // Needed when no matching box ever opened, because the timer would otherwise still be running.
  poll.stop();
  return text;
}

// Two main windows share one settings store, one set of data folders and one temporary home, and
// both are started before any test body runs.
class TwoWindowsTest : public testing::Test {
 protected:
  // `home_` is declared before `folders_`, so the temporary directory already exists when its path
  // is used here.
  TwoWindowsTest() : folders_(DataFoldersUnder(home_.path().toStdString())) {
    for (auto* window : {&first_, &second_}) {
      *window = std::make_unique<MainWindow>(store_, folders_, home_.path());
      (*window)->Start();
    }
  }
  std::string Path(const char* name) const { return (home_.path() + "/" + name).toStdString(); }
  // Each call appends one line to the window's active character and ends the edit, so each call
  // adds exactly one line to what that window's next save writes.
  static void DrawAt(MainWindow& window, double x) {
    Editor& editor = window.editor();
    editor.MutableActiveEntities().push_back(MakeLine({x, 0}, {x, 21}, 5));
    editor.EndEdit(10);
  }
  // Reads the file back from disk and counts the entities of code 65, so the result counts what
  // was saved, not what a window holds.
  static std::size_t LinesInA(const std::string& path) {
    return BuildCharacterSet(ReadCharacterFile(path).definitions).set[65].entities.size();
  }

  QTemporaryDir home_;
  MemorySettingsStore store_;
  DataFolders folders_;
  std::unique_ptr<MainWindow> first_, second_;
};

// The file starts with one line; the first window adds one line and the second adds two, so the
// disk holds 2 after the first save and 3 once the second window overwrites.
TEST_F(TwoWindowsTest, TheSecondSaveOfOneFileAsksInsteadOfOverwriting) {
  const std::string path = Path("Shared.chr");
  CharacterSet set;
  set[65].entities.push_back(MakeLine({0, 0}, {1, 21}, 1));
  ASSERT_TRUE(WriteCharacterFile(path, set));
  first_->OpenGivenFile(QString::fromStdString(path));
  second_->OpenGivenFile(QString::fromStdString(path));
  DrawAt(*first_, 3);
  DrawAt(*second_, 6);
  DrawAt(*second_, 7);

  // No question is asked here, because the file has not changed since this window opened it.
  ASSERT_TRUE(first_->editor().Save());
  ASSERT_EQ(LinesInA(path), 2u);

  // The second window's save finds the first one's work on disk: Cancel keeps it.
  bool saved = true;
  const QString question = AnswerBox("Cancel", [&] { saved = second_->editor().Save(); });
  EXPECT_FALSE(saved);
  EXPECT_TRUE(question.startsWith("The file changed on disk since it was opened."))
      << question.toStdString();
  // Still 2: Cancel left the first window's save on disk untouched.
  EXPECT_EQ(LinesInA(path), 2u);
  // The second window's two lines stay in it as unsaved work.
  EXPECT_TRUE(second_->editor().Changed());

  // Asked again, Overwrite writes the second window's set.
  AnswerBox("Overwrite", [&] { saved = second_->editor().Save(); });
  EXPECT_TRUE(saved);
  // 3 is the original line plus the second window's two lines; the first window's line at x 3 is
  // gone.
  EXPECT_EQ(LinesInA(path), 3u);
  EXPECT_FALSE(second_->editor().Changed());

  // Now the first window is the one behind: its next save asks, and Save As keeps both.
  DrawAt(*first_, 9);
  // Save As asks for a file name through this handler, which answers with Copy.chr.
  first_->SetFileNameHandler([&](const FileDialogRequest&) { return Path("Copy.chr"); });
  const QString again = AnswerBox("Save As", [&] { saved = first_->editor().Save(); });
  EXPECT_FALSE(again.isEmpty());
  EXPECT_TRUE(saved);
  // Both files hold 3 lines, but different ones: the shared file keeps the second window's set,
  // and the copy gets the first window's set.
  EXPECT_EQ(LinesInA(path), 3u);
  EXPECT_EQ(LinesInA(Path("Copy.chr")), 3u);
  EXPECT_EQ(first_->editor().CurrentFile(), Path("Copy.chr"));
}

TEST_F(TwoWindowsTest, OpeningAFileWhoseSaveWasInterruptedAsksToFinishIt) {
  // For the length of this test, any lookup of this variable lands inside the temporary home.
  qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
  const std::string path = Path("Half.chr");
  CharacterSet fresh;
  fresh[65].entities.push_back(MakeLine({4, 0}, {4, 21}, 1));
  fresh[200].entities.push_back(MakeLine({4, 0}, {4, 1}, 1));
  // The full content of the interrupted save: one line on code 65 and one on code 200.
  const std::string content = FormatCharacterFile(fresh);
  // The start of the new content over an old file, and the journal beside it.
  ASSERT_TRUE(WriteFileAtomically(
      path, content.substr(0, content.size() / 2) +
                FormatCharacterFile(CharacterSet{}).substr(content.size() / 2)));
  // The journal's places and its contents are both keyed by the file's device and inode, so these
  // are read from the half-written file.
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  ASSERT_TRUE(WriteFileAtomically(JournalPlaces(path, info.st_dev, info.st_ino).front(),
                                  FormatJournal(path, info.st_dev, info.st_ino, content)));

  const QString question =
      AnswerBox("Finish Save", [&] { first_->OpenGivenFile(QString::fromStdString(path)); });
  EXPECT_TRUE(question.startsWith(QString::fromStdString("The last save of " + path)))
      << question.toStdString();
  // Finishing the save writes the journal's full content over the half-written file, opens it, and
  // leaves no interrupted save behind.
  EXPECT_EQ(ReadWholeFile(path), content);
  EXPECT_EQ(first_->editor().CurrentFile(), path);
  EXPECT_FALSE(FindInterruptedSave(path));
  qunsetenv("XDG_DATA_HOME");
}

// Each test builds its own store and window over a settings file in the temporary home.
class SettingsFileTest : public testing::Test {
 protected:
  QString Ini() const { return home_.path() + "/settings.ini"; }
  // Keeps every message the window would show, answering OK.
  static void CollectMessages(MainWindow& window, std::vector<QString>& messages) {
    // Every message is recorded in the order it is shown, and each one is answered with OK.
    window.SetMessageHandler([&messages](const QString& text, MessageButtons, MessageIcon) {
      messages.push_back(text);
      return MessageAnswer::kOk;
    });
  }
  QTemporaryDir home_;
};

TEST_F(SettingsFileTest, AWindowSizeBeyondTheScreensIsClampedAndStoredBackClamped) {
  QSettingsStore store(Ini());
  store.Write("Startup", "Window Width", "999999999");
  store.Write("Startup", "Window Height", "999999999");
  store.Write("Startup", "Window Left", "-999999999");
  store.Write("Startup", "Window Top", "999999999");
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    // The window lives only in this scope, so the width is read back after the window has closed.
    MainWindow window(store, DataFoldersUnder(home_.path().toStdString()), home_.path());
    window.Start();
    EXPECT_LE(window.frameGeometry().width(), area.width());
    EXPECT_LE(window.frameGeometry().height(), area.height());
    EXPECT_TRUE(area.contains(window.frameGeometry().center()));
    window.close();
  }
  // A missing key reads as "0", which fails the check below.
  const int width = std::stoi(store.ReadText("Startup", "Window Width", "0"));
  EXPECT_GT(width, 0);
  EXPECT_LE(width, area.width() * 15 + 15) << "stored back in twips, within the screen";
}

TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenAtExitSaysSo) {
  // A file where the settings' folder should be: nothing can be written below it, even by root.
  QFile(home_.path() + "/blocked").open(QIODevice::WriteOnly);
  QSettingsStore store(home_.path() + "/blocked/settings.ini");
  MainWindow window(store, DataFoldersUnder(home_.path().toStdString()), home_.path());
  std::vector<QString> messages;
  CollectMessages(window, messages);
  window.Start();
  window.close();
  // Exactly one message: the failure to write at close, with nothing reported at start.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("The settings could not be written to "))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("blocked/settings.ini"));
}

TEST_F(SettingsFileTest, ASettingsFileThatIsNotTextIsSetAsideAndTheDefaultsAreUsed) {
  // The explicit length of 30 keeps the embedded zero bytes, which building from a plain C string
  // would stop at.
  const QByteArray garbage("\xFF\xFE[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0Grid X=7\x01\x02", 30);
  {
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
  }
  QSettingsStore store(Ini());
  MainWindow window(store, DataFoldersUnder(home_.path().toStdString()), home_.path());
  std::vector<QString> messages;
  CollectMessages(window, messages);
  // Start reports the file, renames it with a `.bad` suffix, and goes on with the defaults.
  window.Start();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("is not a text file")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(Ini() + ".bad"));
  // 1.0 is the default grid spacing, not a value read from the damaged file.
  EXPECT_EQ(window.editor().CurrentSettings().general.gridX, 1.0);
  QFile bad(Ini() + ".bad");
  ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
  EXPECT_EQ(bad.readAll(), garbage) << "the damaged file is kept as it was";
  window.close();
  EXPECT_TRUE(store.Sync());
  EXPECT_TRUE(QFile::exists(Ini())) << "a fresh settings file is written at exit";
}

}  // namespace
}  // namespace quillane
