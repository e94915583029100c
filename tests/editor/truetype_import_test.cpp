// File > Convert True Type Font through a recording window: every way out of the dialogs leaves
// the set alone, and a finished conversion is a new untitled, changed set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "editor/editor.h"
#include "editor/fake_ui.h"
#include "model/character_file.h"
#include "model/numbers.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Only the family and style are set; every other field keeps its default.
FontChoice DejaVu() {
  FontChoice choice;
  choice.family = "DejaVu Sans";
  choice.style = "Book";
  return choice;
}

// Each test starts from a saved, unchanged file open in the editor, so an import that does nothing
// can be compared against it.
class TrueTypeImportTest : public testing::Test {
 protected:
  TrueTypeImportTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    editor_.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor_.ViewOf(Tab::kCharacterSetEditor).SetViewportSize(800, 600);
    editor_.Start();
    // A saved set with one stroke in B, open under its name and unchanged.
    path_ = (fs::temp_directory_path() / ("quillane-ttf-" + std::to_string(::getpid()) + ".chr"))
                .string();
    CharacterSet set;
    set['B'] = {9, {MakeLine({1, 0}, {1, 21}, 1)}};
    EXPECT_TRUE(WriteCharacterFile(path_, set));
    // The queued name answers the open dialog that Open() shows.
    ui_.fileNames.push_back(path_);
    editor_.Open();
    EXPECT_FALSE(editor_.Changed());
    // The set and title are copied before any import, for ExpectUntouched.
    original_ = editor_.Set();
    title_ = ui_.title;
  }
  // The temporary file is removed even when a test fails.
  ~TrueTypeImportTest() override { fs::remove(path_); }

  void ExpectUntouched() {
    EXPECT_TRUE(editor_.Set() == original_);
    EXPECT_EQ(editor_.CurrentFile(), path_);
    EXPECT_EQ(ui_.title, title_);
    EXPECT_FALSE(editor_.Changed());
  }

  FakeUi ui_;
  Editor editor_;
  std::string path_;
  CharacterSet original_;
  std::string title_;
};

// Each script stops the dialogs at a different step. The scripts run one after another on the same
// fixture, so every step must leave the opened file exactly as it was.
TEST_F(TrueTypeImportTest, EveryCancelLeavesTheSetTitleAndFlagAlone) {
  struct Way {
    const char* name;
    std::function<void(FakeUi&)> script;
  };
  const std::vector<Way> ways = {
      {"font dialog cancelled", [](FakeUi& ui) { ui.fonts.push_back(std::nullopt); }},
      {"no font name",
       [](FakeUi& ui) {
         FontChoice empty;
         empty.family.clear();
         ui.fonts.push_back(empty);
       }},
      {"resolution cancelled",
       [](FakeUi& ui) {
         ui.fonts.push_back(DejaVu());
         ui.resolutions.push_back(std::nullopt);
       }},
      {"progress cancelled",
       [](FakeUi& ui) {
         ui.fonts.push_back(DejaVu());
         ui.resolutions.push_back(50);
         // The fake progress window is scripted to cancel partway through, with its report count
         // restarted from zero.
         ui.progressReports = 0;
         ui.cancelAtProgress = 100;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.script(ui_);
    editor_.DispatchTool("miTTFontImport");
    ExpectUntouched();
    EXPECT_TRUE(ui_.messages.empty());
    // An empty progress action means the progress window was closed on the way out.
    EXPECT_TRUE(ui_.progressAction.empty());  // the progress window is gone
  }
}

TEST_F(TrueTypeImportTest, AConversionIsANewUntitledChangedSetWithOneHistoryStep) {
  ui_.fonts.push_back(DejaVu());
  ui_.resolutions.push_back(50);
  editor_.DispatchTool("miTTFontImport");
  // The resolution dialog was offered 50, and progress counts up to 255.
  EXPECT_EQ(ui_.resolutionPresets, std::vector<int>{50});
  EXPECT_EQ(ui_.progressMaximum, 255);
  const CharacterSet& set = editor_.Set();
  EXPECT_FALSE(set['O'].entities.empty());
  EXPECT_TRUE(set['!'].width > 1.0);
  EXPECT_EQ(set[' '].width, set['A'].width);
  EXPECT_TRUE(editor_.CurrentFile().empty());
  // The new set has no file, so the title reads Untitled even though it is changed.
  EXPECT_EQ(ui_.title, "Quillane Editor v1.00 - Untitled");
  EXPECT_TRUE(editor_.Changed());
  EXPECT_EQ(ui_.panes[StatusPane::kEdit], "EDIT");
  // The character shown (A) is in the working list, its width in the box; nothing to undo.
  EXPECT_EQ(editor_.ActiveEntities(), set['A'].entities);
  EXPECT_EQ(ui_.widthText, FormatNumber(set['A'].width, "##0.0##"));
  // The conversion is the only history entry and it cannot be undone.
  EXPECT_EQ(editor_.History().Size(), 1u);
  EXPECT_EQ(ui_.undoCaption, "Can't Undo");
  // The preview the dialog showed is the capital A at the chosen resolution, an O beside it.
  const EntityList& a = set['A'].entities;
  // The preview is A's entities followed by O's, shifted right by A's width; the last entry's end
  // x is O's plus A's width.
  ASSERT_EQ(ui_.resolutionPreview.size(), a.size() + set['O'].entities.size());
  EXPECT_TRUE(std::equal(a.begin(), a.end(), ui_.resolutionPreview.begin()));
  EXPECT_EQ(ui_.resolutionPreview.back().chain, 102);
  EXPECT_EQ(ui_.resolutionPreview.back().end.x, set['O'].entities.back().end.x + set['A'].width);
}

TEST_F(TrueTypeImportTest, CentreLinesKeepTheOutlinesWidths) {
  ui_.fonts.push_back(DejaVu());
  // The first import traces outlines; the second traces centre lines at the same resolution.
  ui_.resolutions.push_back(TraceChoice(50, false));
  editor_.DispatchTool("miTTFontImport");
  const CharacterSet outlines = editor_.Set();
  ui_.fonts.push_back(DejaVu());
  ui_.resolutions.push_back(TraceChoice(50, true));
  // The first import left the set changed, so the second asks to save, and No discards it.
  ui_.answers.push_back(MessageAnswer::kNo);  // do not save the outlines
  editor_.DispatchTool("miTTFontImport");
  const CharacterSet& centres = editor_.Set();
  int fewer = 0;
  // Codes 33 to 255 are compared, starting just after the space.
  for (int code = 33; code < 256; ++code) {
    EXPECT_EQ(centres[code].width, outlines[code].width) << code;
    EXPECT_EQ(centres[code].entities.empty(), outlines[code].entities.empty()) << code;
    if (centres[code].entities.size() < outlines[code].entities.size()) ++fewer;
  }
  EXPECT_GT(fewer, 150);
  // I is one stroke, the preview showed centre lines too.
  std::set<int> chains;
  for (const Entity& e : centres['I'].entities) chains.insert(e.chain);
  EXPECT_EQ(chains.size(), 1u);
  EXPECT_LT(ui_.resolutionPreview.size(), centres['A'].entities.size() + 100);
}

TEST_F(TrueTypeImportTest, TheFontDialogOpensOnTheFontChosenLast) {
  FontChoice bold = DejaVu();
  bold.style = "Bold";
  bold.bold = true;
  bold.pointSize = 12;
  ui_.fonts.push_back(bold);
  // The first run is cancelled at the resolution step, yet the font it chose must still be offered
  // next time.
  ui_.resolutions.push_back(std::nullopt);
  editor_.DispatchTool("miTTFontImport");
  editor_.DispatchTool("miTTFontImport");
  ASSERT_EQ(ui_.fontPresets.size(), 2u);
  // The first dialog opens on the default, Arial at 20.25 points.
  EXPECT_EQ(ui_.fontPresets[0].family, "Arial");
  EXPECT_EQ(ui_.fontPresets[0].pointSize, 20.25);
  EXPECT_EQ(ui_.fontPresets[1], bold);
}

TEST_F(TrueTypeImportTest, AFontThatIsNotInstalledIsExplainedAndChangesNothing) {
  FontChoice missing;
  missing.family = "No Such Family Quillane";
  ui_.fonts.push_back(missing);
  editor_.DispatchTool("miTTFontImport");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_THAT(ui_.messages[0], HasSubstr("No Such Family Quillane"));
  // No resolution dialog was shown, so the missing font stopped the import before any tracing.
  EXPECT_TRUE(ui_.resolutionPresets.empty());
  ExpectUntouched();
}

TEST_F(TrueTypeImportTest, TheSavePromptComesFirstAndItsCancelStopsEverything) {
  // With the flag set, the save prompt comes first; answering Cancel must end the import before
  // the font dialog, shown by its empty presets.
  editor_.SetEditFlag();
  ui_.answers.push_back(MessageAnswer::kCancel);
  editor_.DispatchTool("miTTFontImport");
  EXPECT_TRUE(ui_.fontPresets.empty());
  EXPECT_TRUE(editor_.Changed());
  EXPECT_TRUE(editor_.Set() == original_);
}

TEST_F(TrueTypeImportTest, OnTheSetTabTheSampleSheetShowsTheNewSet) {
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  const std::size_t before = editor_.ActiveEntities().size();
  ui_.fonts.push_back(DejaVu());
  // Resolution 0 is accepted. On the set tab the sample sheet grows by over 1000 entities once the
  // new set is shown.
  ui_.resolutions.push_back(0);
  editor_.DispatchTool("miTTFontImport");
  EXPECT_GT(editor_.ActiveEntities().size(), before + 1000);
  EXPECT_TRUE(editor_.Changed());
}

}  // namespace
}  // namespace quillane
