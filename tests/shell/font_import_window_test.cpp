// Import Font and Export Font on the real window: the File menu opened and its items chosen with
// the keyboard, as a user without a mouse would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>

#include "import/font_format.h"
#include "shell/main_window_fixture.h"

namespace quillane {
namespace {

using testing::HasSubstr;

class FontImportWindowTest : public MainWindowTest {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get())); }

  // Alt+F to whatever has the focus, then the item's access key to the menu that opened.
  void ChooseFromFileMenu(Qt::Key accessKey) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr) << "Alt+F opened no menu";
    QTest::keyClick(menu, accessKey);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
};

TEST_F(FontImportWindowTest, AHersheyFontImportedFromTheFileMenuFillsTheSetTab) {
  fileNames_ = {"/usr/share/hershey-fonts/futural.jhf"};
  ChooseFromFileMenu(Qt::Key_I);
  ASSERT_EQ(dialogTitles_.size(), 1u);
  EXPECT_EQ(dialogTitles_.back(), "Import Font");
  EXPECT_THAT(Pane("sbarMsg").toStdString(), HasSubstr("Imported 96 characters"));
  EXPECT_THAT(window_->windowTitle().toStdString(), HasSubstr("Untitled"));
  EXPECT_EQ(Pane("sbarEdit"), "EDIT");
  const Editor& editor = window_->editor();
  EXPECT_EQ(editor.ActiveEntities(), editor.Set()['A'].entities);

  ClickTab(1);
  EXPECT_EQ(editor.ActiveTab(), Tab::kCharacterSetEditor);
  EXPECT_GT(editor.ActiveEntities().size(), 500u);  // the sample sheet of every glyph

  // Export from the same menu: the file holds the imported glyphs but the last, which the
  // Hershey order puts on code 127, a control character an SVG font cannot name.
  fileNames_ = {Path("futural.svg")};
  ChooseFromFileMenu(Qt::Key_T);
  EXPECT_EQ(dialogTitles_.back(), "Export Font");
  EXPECT_THAT(Pane("sbarMsg").toStdString(), HasSubstr("1 control character left out"));
  const FontRead read = ReadFontFile(Path("futural.svg"));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.glyphsRead, 95u);
  EXPECT_EQ(read.set['A'].entities.size(), editor.Set()['A'].entities.size());
}

}  // namespace
}  // namespace quillane
