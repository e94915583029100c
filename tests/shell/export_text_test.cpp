// File > Export Text in the real window: typed text, the format chosen with the keyboard, the
// Export button clicked, and the file read back by the program's own DXF importer.
#include <gtest/gtest.h>

#include <cstdio>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "import/dxf_reader.h"
#include "main_window_fixture.h"
#include "model/file_io.h"
#include "output/text_job_settings.h"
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

  // Tab to the format box (past the page's height, alignment, origin, spacings and order) and step
  // to DXF.
  for (int i = 0; i < 7; ++i) Key(Qt::Key_Tab);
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

  // A bare name gets the chosen format's extension; a typed extension of another format writes
  // that format and the dialog says so by its choice.
  fileNames_ = {Path("bare"), Path("typed.svg")};
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  EXPECT_EQ(ReadDXFFile(Path("bare.dxf")).status, DXFReadStatus::kOk);
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  EXPECT_NE(ReadWholeFile(Path("typed.svg")).value_or("").find("<svg"), std::string::npos);
  EXPECT_EQ(format->currentIndex(), 0);

  // A file that cannot be written is reported and nothing claims success.
  fileNames_ = {Path("no-such-folder/text.dxf")};
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].startsWith("Error writing file!"));
}

TEST_F(MainWindowTest, ExportTextFiguresAreTheFilesAndTheChoicesAreKept) {
  CharacterSet& set = window_->editor().MutableSet();
  set['I'] = {6, {MakeLine({3, 0}, {3, 21}, 1)}};
  set['O'] = {21,
              {MakeArc(EntityKind::kArcCounterClockwise, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)}};
  window_->toolBands().Action("miExportText")->trigger();
  auto* dialog = window_->findChild<ExportTextDialog*>("frmExportText");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QApplication::setActiveWindow(dialog);
  QTest::keyClicks(QApplication::focusWidget(), "OI");
  // To the format box, then to HPGL, the last choice.
  for (int i = 0; i < 7; ++i) Key(Qt::Key_Tab);
  auto* format = dialog->findChild<QComboBox*>("cmbExportFormat");
  ASSERT_EQ(QApplication::focusWidget(), format);
  Key(Qt::Key_End);
  EXPECT_EQ(format->currentIndex(), 3);
  // G-code's pen lines mean nothing to a plotter: they are greyed.
  EXPECT_FALSE(dialog->findChild<QWidget*>("txtExportPenUp")->isEnabled());
  // The next box chooses arcs as short lines.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Down);

  fileNames_ = {Path("text.plt")};
  auto* exportButton = dialog->findChild<QPushButton*>("cmdExport");
  QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
  const std::string hpgl = *ReadWholeFile(Path("text.plt"));
  EXPECT_EQ(hpgl.rfind("IN;SP1;", 0), 0u);
  EXPECT_EQ(hpgl.find("AA"), std::string::npos);
  // The picture is what the file draws, and the travel shown counts the way home it ends with.
  std::size_t pieces = 0;
  for (const Stroke& s : dialog->Strokes()) {
    pieces += s.pieces.size();
    for (const Entity& e : s.pieces) EXPECT_FALSE(e.IsArc());
  }
  EXPECT_GT(pieces, 20u);
  char travel[32];
  std::snprintf(travel, sizeof travel, "pen-up travel %.1f mm",
                PenUpTravel(dialog->Strokes(), {0, 0}, true));
  EXPECT_TRUE(dialog->findChild<QLabel*>("lblExportSummary")->text().contains(travel))
      << dialog->findChild<QLabel*>("lblExportSummary")->text().toStdString();
  // Kept for the next session.
  EXPECT_EQ(store_.Read("Export Text", "Format"), "3");
  EXPECT_EQ(store_.Read("Export Text", "Arcs"), "1");
  EXPECT_EQ(LoadTextJob(store_).format, StrokeFileFormat::kHpgl);
}

}  // namespace
}  // namespace quillane
