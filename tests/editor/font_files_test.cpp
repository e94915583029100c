// Import Font and Export Font driven through the recording window: the save prompt, the set
// replaced as Open replaces it, and failures that change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "editor/editor.h"
#include "editor/fake_ui.h"
#include "import/font_format.h"
#include "model/character_file.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr const char* kHershey = "/usr/share/hershey-fonts/futural.jhf";

int Chains(const EntityList& entities) {
  std::set<std::int32_t> chains;
  for (const Entity& e : entities) chains.insert(e.chain);
  return static_cast<int>(chains.size());
}

class FontFilesTest : public testing::Test {
 protected:
  FontFilesTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    folder_ = fs::temp_directory_path() / ("quillane-fonts-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    for (Tab tab : {Tab::kCharacterEditor, Tab::kCharacterSetEditor})
      editor_.ViewOf(tab).SetViewportSize(800, 600);
    editor_.Start();
    CharacterSet set;
    set['A'] = {10, {MakeLine({0, 0}, {5, 21}, 1)}};
    original_ = Path("original.chr");
    EXPECT_TRUE(WriteCharacterFile(original_, set));
    editor_.OpenCharacterFile(original_);
  }
  ~FontFilesTest() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  FakeUi ui_;
  Editor editor_;
  fs::path folder_;
  std::string original_;
};

TEST_F(FontFilesTest, ImportAsksToSaveThenReplacesTheSetUntitled) {
  editor_.MutableActiveEntities().push_back(MakeLine({1, 1}, {2, 2}, 2));
  editor_.EndEdit(10);
  ui_.answers = {MessageAnswer::kNo};
  ui_.fileNames = {kHershey};
  editor_.DispatchTool("miImportFont");

  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_THAT(ui_.messages[0], HasSubstr("Do you want to save"));
  EXPECT_EQ(ui_.dialogs.back().title, "Import Font");
  EXPECT_FALSE(ui_.dialogs.back().save);
  EXPECT_THAT(ui_.dialogs.back().filter, HasSubstr("Hershey Font (*.jhf)|*.jhf|"));
  EXPECT_THAT(ui_.dialogs.back().filter, HasSubstr("All Font Files (*.jhf *.lff *.cxf *.svg)"));
  // The Hershey A, shown on the Character Editor.
  EXPECT_EQ(Chains(editor_.Set()['A'].entities), 3);
  EXPECT_EQ(editor_.ActiveEntities(), editor_.Set()['A'].entities);
  EXPECT_EQ(editor_.CurrentCharacter(), 65);
  EXPECT_EQ(ui_.widthText, "18.0");
  // Untitled and changed, so Save asks for a name and closing asks first; no undo into the old set.
  EXPECT_EQ(editor_.CurrentFile(), "");
  EXPECT_THAT(ui_.title, HasSubstr("Untitled"));
  EXPECT_TRUE(editor_.Changed());
  EXPECT_EQ(editor_.History().Position(), 1u);
  EXPECT_THAT(ui_.panes[StatusPane::kMessage], HasSubstr("Imported 96 characters"));
  // The original file is untouched.
  EXPECT_EQ(ReadCharacterFile(original_).definitions['A'], " 10.000; S0,0 L5,21");
}

TEST_F(FontFilesTest, CancelAndFailuresLeaveTheSetAsItWas) {
  const CharacterSet before = editor_.Set();
  const std::string damaged = Path("svg.lff");
  std::ofstream(damaged) << "<svg><font/></svg>";
  struct Case {
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> files;
    std::size_t messages;
  } cases[] = {
      {{MessageAnswer::kCancel}, {kHershey}, 1},  // cancelled at the save prompt
      {{MessageAnswer::kNo}, {std::nullopt}, 1},  // cancelled in the file dialog
      {{MessageAnswer::kNo}, {damaged}, 2},       // not the format its name says
      {{MessageAnswer::kNo}, {Path("missing.cxf")}, 2},
  };
  for (const Case& c : cases) {
    editor_.SetEditFlag();
    ui_.messages.clear();
    ui_.answers = c.answers;
    ui_.fileNames = c.files;
    editor_.ImportFont();
    EXPECT_EQ(ui_.messages.size(), c.messages);
    if (c.messages == 2) {
      EXPECT_THAT(ui_.messages[1], HasSubstr("Could not import font!"));
    }
    EXPECT_EQ(editor_.Set(), before);
    EXPECT_EQ(editor_.CurrentFile(), original_);
  }
}

TEST_F(FontFilesTest, ImportOnTheSetTabShowsTheSampleSheet) {
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  ui_.fileNames = {kHershey};
  editor_.ImportFont();
  EXPECT_EQ(Chains(editor_.Set()['B'].entities), 3);
  EXPECT_GT(editor_.ActiveEntities().size(), 500u);  // every glyph laid out
}

TEST_F(FontFilesTest, ExportWritesTheSetWithTheWorkingListAndChangesNothingElse) {
  editor_.MutableActiveEntities().push_back(
      MakeArc(EntityKind::kArcClockwise, {2, 10}, {8, 10}, {5, 10}, 2));
  editor_.EndEdit(10);
  for (const std::string name : {"font.lff", "font.cxf", "font.svg"}) {
    SCOPED_TRACE(name);
    ui_.fileNames = {Path(name)};
    editor_.DispatchTool("miExportFont");
    EXPECT_TRUE(ui_.dialogs.back().save);
    EXPECT_THAT(ui_.dialogs.back().filter, HasSubstr("LFF Font (*.lff)|*.lff|"));
    EXPECT_THAT(ui_.dialogs.back().filter, testing::Not(HasSubstr("*.jhf")));
    const FontRead read = ReadFontFile(Path(name));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.set['A'].entities.size(), 2u);
    EXPECT_EQ(read.set['A'].entities[1].kind, EntityKind::kArcClockwise);
    EXPECT_THAT(ui_.panes[StatusPane::kMessage], HasSubstr("Exported 1 character to"));
  }
  EXPECT_TRUE(editor_.Changed());
  EXPECT_EQ(editor_.CurrentFile(), original_);
  // A format that cannot be written, and a folder that does not exist, are reported.
  for (const std::string name : {"font.jhf", "no/folder/font.lff"}) {
    ui_.messages.clear();
    ui_.fileNames = {Path(name)};
    editor_.ExportFont();
    ASSERT_EQ(ui_.messages.size(), 1u) << name;
    EXPECT_THAT(ui_.messages[0], HasSubstr("Could not export font!")) << name;
    EXPECT_FALSE(fs::exists(Path(name))) << name;
  }
  // A bare name is the first format the dialog offers.
  ui_.fileNames = {Path("bare")};
  editor_.ExportFont();
  EXPECT_TRUE(ReadFontFile(Path("bare.lff")).ok);
}

}  // namespace
}  // namespace quillane
