// Help and Release Notes open inside the program: the manual as it ships, its contents, back and
// forward, and search, all used from the keyboard the way a reader would.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

#include "model/file_io.h"
#include "shell/help_window.h"
#include "shell/main_window_fixture.h"

namespace quillane {
namespace {

using testing::HasSubstr;

class HelpWindowTest : public MainWindowTest {
 protected:
  HelpWindow* Trigger(const char* toolId, const QString& title) {
    window_->toolBands().Action(toolId)->trigger();
    for (HelpWindow* help : window_->findChildren<HelpWindow*>())
      if (help->windowTitle() == title && help->isVisible()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        // What the window manager does with a newly shown window; offscreen has none.
        QApplication::setActiveWindow(help);
        return help;
      }
    return nullptr;
  }
  void InstallManual() {
    QDir(home_.path()).mkpath("Manuals");
    ASSERT_TRUE(
        QFile::copy(QUILLANE_MANUAL_SOURCE "/index.html", home_.path() + "/Manuals/index.html"));
  }
  static QWidget* Focus() { return QApplication::focusWidget(); }
};

TEST_F(HelpWindowTest, ContentsBackAndForwardFromTheKeyboard) {
  InstallManual();
  HelpWindow* help = Trigger("miQuillaneHelp", "Quillane Editor Help");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(messages_.empty());
  // Every numbered section is in the contents, the subsections under it.
  QTreeWidget* contents = help->Contents();
  ASSERT_GE(contents->topLevelItemCount(), 20);
  EXPECT_EQ(contents->topLevelItem(0)->text(0), "1. What Quillane Editor is");
  ASSERT_EQ(Focus(), contents);

  // Typing the start of a section's title picks it; Enter shows it at the top of the page.
  QTest::keyClicks(Focus(), "19");
  QTest::keyClick(Focus(), Qt::Key_Return);
  QTextBrowser* browser = help->Browser();
  EXPECT_EQ(browser->source().fragment(), "keys");
  const int keysScroll = browser->verticalScrollBar()->value();
  EXPECT_GT(keysScroll, 0);
  EXPECT_THAT(browser->cursorForPosition(QPoint(10, 10)).block().text().toStdString(),
              HasSubstr("Keyboard shortcuts"));

  QTest::keyClick(Focus(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(browser->source().fragment(), "");
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  QTest::keyClick(Focus(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(browser->source().fragment(), "keys");
  EXPECT_EQ(browser->verticalScrollBar()->value(), keysScroll);

  // A second Help keeps the window, its place and its history.
  window_->toolBands().Action("miQuillaneHelp")->trigger();
  EXPECT_EQ(window_->findChildren<HelpWindow*>().size(), 1u);
  EXPECT_EQ(browser->source().fragment(), "keys");
}

TEST_F(HelpWindowTest, SearchListsTheParagraphsAndSelectsTheWord) {
  InstallManual();
  HelpWindow* help = Trigger("miQuillaneHelp", "Quillane Editor Help");
  ASSERT_NE(help, nullptr);
  QTest::keyClick(Focus(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(Focus(), help->SearchField());
  QTest::keyClicks(Focus(), "fillet RADIUS");
  QTest::keyClick(Focus(), Qt::Key_Return);
  QListWidget* results = help->SearchResults();
  ASSERT_EQ(Focus(), results);
  ASSERT_GT(results->count(), 0);
  // Each result names its section; the first is shown with the word selected.
  EXPECT_THAT(results->item(0)->text().toStdString(), HasSubstr("—"));
  EXPECT_EQ(help->Browser()->textCursor().selectedText().toLower(), "fillet");
  if (results->count() > 1) {
    QTest::keyClick(Focus(), Qt::Key_Down);
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(help->Browser()->textCursor().selectedText().toLower(), "fillet");
    EXPECT_GT(help->Browser()->textCursor().position(),
              results->item(0)->data(Qt::UserRole + 1).toInt());
  }

  QTest::keyClick(Focus(), Qt::Key_F, Qt::ControlModifier);
  QTest::keyClicks(Focus(), "qqzzxxnothing");
  QTest::keyClick(Focus(), Qt::Key_Return);
  ASSERT_EQ(results->count(), 1);
  EXPECT_THAT(results->item(0)->text().toStdString(), HasSubstr("Nothing found"));
}

TEST_F(HelpWindowTest, ReleaseNotesShowAsTextOrSayWhereTheyWereLookedFor) {
  window_->toolBands().Action("miReleaseNotes")->trigger();
  ASSERT_FALSE(messages_.empty());
  EXPECT_THAT(messages_.back().toStdString(), HasSubstr("Release Notes.txt"));
  EXPECT_THAT(messages_.back().toStdString(), HasSubstr("not installed"));

  QDir(home_.path()).mkpath("Manuals");
  ASSERT_TRUE(
      WriteFileAtomically(Path("Manuals/Release Notes.txt"), "1.2\n<b>Bold</b> stays as typed.\n"));
  HelpWindow* notes = Trigger("miReleaseNotes", "Quillane Editor Release Notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_THAT(notes->Browser()->toPlainText().toStdString(), HasSubstr("<b>Bold</b> stays"));
  EXPECT_EQ(Focus(), notes->Browser());
}

}  // namespace
}  // namespace quillane
