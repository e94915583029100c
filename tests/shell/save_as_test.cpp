// Save As from the menu: a bare name becomes a set file, a font format's extension exports the
// set in that format and leaves the set unsaved, a read-only format is refused with the reason.
#include <gmock/gmock.h>

#include <QFileInfo>

#include "model/file_io.h"
#include "shell/main_window_fixture.h"

namespace quillane {
namespace {

using testing::HasSubstr;

TEST_F(MainWindowTest, SaveAsAddsTheExtensionOrWritesTheFormatTheNameAsksFor) {
  window_->editor().MutableActiveEntities() = {MakeLine({0, 0}, {5, 21}, 1)};
  window_->editor().MutableSet()['A'].width = 8;
  window_->editor().SetEditFlag();
  QAction* saveAs = window_->toolBands().Action("miSaveProjectAs");

  fileNames_ = {Path("font")};
  saveAs->trigger();
  EXPECT_THAT(ReadWholeFile(Path("font.chr")).value_or(""), HasSubstr("5"));
  EXPECT_TRUE(window_->windowTitle().endsWith("font.chr"));
  EXPECT_FALSE(window_->editor().Changed());

  window_->editor().MutableActiveEntities().push_back(MakeLine({5, 21}, {10, 0}, 1));
  window_->editor().SetEditFlag();
  fileNames_ = {Path("font.lff")};
  saveAs->trigger();
  EXPECT_THAT(ReadWholeFile(Path("font.lff")).value_or(""), HasSubstr("[0041]"));
  EXPECT_THAT(Pane("sbarMsg").toStdString(), HasSubstr("Exported 1 character"));
  // The set is still the .chr file, with its change not yet saved there.
  EXPECT_TRUE(window_->windowTitle().endsWith("font.chr"));
  EXPECT_TRUE(window_->editor().Changed());

  fileNames_ = {Path("font.jhf")};
  saveAs->trigger();
  ASSERT_FALSE(messages_.empty());
  EXPECT_THAT(messages_.back().toStdString(), HasSubstr("can be read but not written"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("font.jhf"))));
}

}  // namespace
}  // namespace quillane
