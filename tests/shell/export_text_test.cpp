// File > Export Text in the real window: typed text, the format chosen with the keyboard, the
// Export button clicked, and the file read back by the program's own DXF importer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "import/dxf_reader.h"
#include "main_window_fixture.h"
#include "model/file_io.h"
#include "shell/export_text_dialog.h"

namespace quillane {
namespace {

void Key(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
}

TEST_F(MainWindowTest, ExportTextWritesTheTypedTextInTheChosenFormat) {
  // A set with an I and an O; the O is only in the working list of the Character Editor, not yet
  // committed to the set.
  CharacterSet& set = window_->editor().MutableSet();
  set['I'] = {6, {MakeLine({3, 0}, {3, 21}, 1)}};
  window_->editor().SwitchChar('O');
  window_->editor().MutableActiveEntities() = {
      MakeArc(EntityKind::kArcCounterClockwise, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)};
  window_->editor().MutableSet()['O'].width = 21;

  window_->toolBands().Action("miExportText")->trigger();
  auto* dialog = window_->findChild<ExportTextDialog*>("frmExportText");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QApplication::setActiveWindow(dialog);
  ASSERT_EQ(QApplication::focusWidget(), dialog->findChild<QPlainTextEdit*>("txtExportText"));
  QTest::keyClicks(QApplication::focusWidget(), "IOI");
  EXPECT_EQ(dialog->Strokes().size(), 3u);
  EXPECT_TRUE(dialog->findChild<QLabel*>("lblExportSummary")->text().startsWith("3 strokes"));

  // Tab to the format box (past the height and the alignment) and step to DXF.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  auto* format = dialog->findChild<QComboBox*>("cmbExportFormat");
  ASSERT_EQ(QApplication::focusWidget(), format);
  Key(Qt::Key_Down);
  EXPECT_EQ(format->currentIndex(), 1);

  fileNames_ = {Path("text.dxf")};
  auto* exportButton = dialog->findChild<QPushButton*>("cmdExport");
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  EXPECT_EQ(dialogTitles_.back(), "Export Text");
  const DXFReadResult read = ReadDXFFile(Path("text.dxf"));
  ASSERT_EQ(read.status, DXFReadStatus::kOk);
  EXPECT_EQ(read.entities.size(), 3u);
  EXPECT_TRUE(Pane("sbarMsg").startsWith("Text written to"));
  EXPECT_TRUE(messages_.empty());

  // A file that cannot be written is reported and nothing claims success.
  fileNames_ = {Path("no-such-folder/text.dxf")};
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].startsWith("Error writing file!"));
}

}  // namespace
}  // namespace quillane
