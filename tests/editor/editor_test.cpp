// The editor's state moves, driven through a recording window.
#include "editor/editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/fake_ui.h"
#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

Entity Stroke(double x, int chain = 1) {
  return MakeLine({x, 0}, {x, 21}, chain);
}

class EditorTest : public testing::Test {
 protected:
  EditorTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    folder_ = fs::temp_directory_path() / ("quillane-editor-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    editor_.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor_.Start();
  }
  ~EditorTest() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string WriteSet(const std::string& name, const CharacterSet& set) {
    const std::string path = Path(name);
    EXPECT_TRUE(WriteCharacterFile(path, set));
    return path;
  }
  // Draws on the working list the way a command does.
  void Draw(const Entity& e) {
    editor_.MutableActiveEntities().push_back(e);
    editor_.SetEditFlag();
  }

  FakeUi ui_;
  Editor editor_;
  fs::path folder_;
};

TEST_F(EditorTest, StartsUntitledOnCharacter65WithTheSnapPanes) {
  EXPECT_TRUE(editor_.Started());
  EXPECT_EQ(ui_.title, "Quillane Editor v1.00 - Untitled");
  EXPECT_EQ(ui_.shownCharacter, 65);
  EXPECT_EQ(ui_.widthText, "0");
  EXPECT_EQ(ui_.panes[StatusPane::kGridSnap], "Grid Snap ON");
  EXPECT_EQ(ui_.panes[StatusPane::kObjectSnap], "Object Snap ON");
  EXPECT_EQ(ui_.panes[StatusPane::kPoints], "Show Points OFF");
  EXPECT_EQ(ui_.panes[StatusPane::kEdit], "");
  EXPECT_EQ(ui_.undoCaption, "Can't Undo");
  EXPECT_TRUE(ui_.checked["miGridOn"]);
  // A 20-unit-wide window centred on the origin.
  View& view = editor_.ViewOf(Tab::kCharacterEditor);
  EXPECT_FLOAT_EQ(view.Width(), 20.0f);
  EXPECT_NEAR(view.ViewCenter().x, 0.0, 1e-6);
  EXPECT_NEAR(view.ViewCenter().y, 0.0, 1e-6);
}

TEST(CharacterComboTest, ItemsShowTheGlyphHexAndDecimal) {
  EXPECT_EQ(CharacterComboItem(65), "A 0x41 65");
  EXPECT_EQ(CharacterComboItem(10), "  0x0A 10");
  EXPECT_EQ(CharacterComboItem(32), "  0x20 32");
  EXPECT_EQ(CharacterComboItem(127), "\x7f 0x7F 127");
  EXPECT_EQ(CharacterComboItem(160), "  0xA0 160");
  EXPECT_EQ(CharacterComboItem(255), "\xff 0xFF 255");
}

TEST_F(EditorTest, SwitchingCharactersKeepsEditsWithNothingSelected) {
  Entity e = Stroke(1);
  e.selected = true;
  Draw(e);
  editor_.SwitchChar(66);
  EXPECT_TRUE(editor_.ActiveEntities().empty());
  EXPECT_EQ(editor_.CurrentCharacter(), 66);
  Draw(Stroke(2));
  editor_.SwitchChar(65);
  ASSERT_EQ(editor_.ActiveEntities().size(), 1u);
  EXPECT_FALSE(editor_.ActiveEntities()[0].selected);
  EXPECT_EQ(editor_.ActiveEntities()[0].start.x, 1.0);
  EXPECT_EQ(editor_.Set()[66].entities, EntityList{Stroke(2)});
  EXPECT_EQ(editor_.History().Position(), 1u);  // a switch starts a fresh history
}

TEST_F(EditorTest, TabSwitchesMoveTheWorkingListAsTabulated) {
  editor_.MutableSet()['A'] = {21, {Stroke(3)}};
  editor_.LoadActive('A');
  Draw(Stroke(4));  // working list: the slot's stroke and a new one

  // 0 -> 2: the character is committed; the import list comes in.
  editor_.MutableImportEntities() = {Stroke(100, 7)};
  editor_.SwitchTab(Tab::kDrawingImport);
  EXPECT_EQ(editor_.Set()['A'].entities, (EntityList{Stroke(3), Stroke(4)}));
  EXPECT_EQ(editor_.ActiveEntities(), EntityList{Stroke(100, 7)});
  EXPECT_TRUE(editor_.OverviewMode());

  // Edits on the import tab survive a trip to the set sheet and back.
  Draw(Stroke(101, 8));
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  EXPECT_EQ(editor_.ImportEntities(), (EntityList{Stroke(100, 7), Stroke(101, 8)}));
  // The sheet: character A at 1/21 scale; the edits are not copied back from it.
  EXPECT_FALSE(editor_.ActiveEntities().empty());
  editor_.MutableActiveEntities().clear();
  editor_.SwitchTab(Tab::kDrawingImport);
  EXPECT_EQ(editor_.ActiveEntities().size(), 2u);

  // 2 -> 0: the character comes back with its edits.
  editor_.SwitchTab(Tab::kCharacterEditor);
  EXPECT_EQ(editor_.ActiveEntities(), (EntityList{Stroke(3), Stroke(4)}));
  EXPECT_FALSE(editor_.OverviewMode());
  EXPECT_EQ(editor_.ImportEntities().size(), 2u);

  // The tab already shown: nothing moves, and the character keeps its history.
  Draw(Stroke(5));
  editor_.EndEdit(10);
  EXPECT_EQ(editor_.History().Position(), 2u);
  editor_.SwitchTab(Tab::kCharacterEditor);
  EXPECT_EQ(editor_.ActiveEntities().size(), 3u);
  EXPECT_EQ(editor_.Set()['A'].entities.size(), 2u);
  EXPECT_EQ(editor_.History().Position(), 2u);
}

TEST_F(EditorTest, ClearSetKeepsTheImportOnlyOnItsTab) {
  Draw(Stroke(1));
  editor_.ClearSet();
  EXPECT_TRUE(editor_.ActiveEntities().empty());
  editor_.MutableImportEntities() = {Stroke(9)};
  editor_.SwitchTab(Tab::kDrawingImport);
  editor_.MutableSet()[70] = {5, {Stroke(1)}};
  editor_.ClearSet();
  EXPECT_EQ(editor_.ActiveEntities(), EntityList{Stroke(9)});
  EXPECT_EQ(editor_.Set(), CharacterSet{});
}

TEST_F(EditorTest, StatusPaneClicksToggleTheirSettings) {
  editor_.DispatchTool("sbarGSnap");
  EXPECT_EQ(ui_.panes[StatusPane::kGridSnap], "Grid Snap OFF");
  EXPECT_FALSE(editor_.CurrentSettings().general.snapOn);
  editor_.DispatchTool("sbarGSnap");
  EXPECT_EQ(ui_.panes[StatusPane::kGridSnap], "Grid Snap ON");
  editor_.DispatchTool("sbarPoints");
  EXPECT_EQ(ui_.panes[StatusPane::kPoints], "Show Points ON");
  editor_.DispatchTool("miGridOn");
  EXPECT_FALSE(ui_.checked["miGridOn"]);
  editor_.DispatchTool("tlDrawLine");
  EXPECT_EQ(editor_.Commands().State().lastToolId, "tlDrawLine");
  EXPECT_EQ(ui_.prompt, " Line start point:  ");
}

TEST_F(EditorTest, CloseWithChangesAsksAndCancelKeepsEverything) {
  Draw(Stroke(1));
  ui_.answers = {MessageAnswer::kCancel};
  EXPECT_FALSE(editor_.QueryClose());
  EXPECT_THAT(ui_.messages.back(), HasSubstr("The character set has changed!"));
  EXPECT_FALSE(editor_.Closing());

  // Yes, then cancelling Save As, keeps the window open too.
  ui_.answers = {MessageAnswer::kYes};
  EXPECT_FALSE(editor_.QueryClose());
  ASSERT_FALSE(ui_.dialogs.empty());
  EXPECT_EQ(ui_.dialogs.back().title, "Save Quillane Character Set");

  ui_.answers = {MessageAnswer::kNo};
  EXPECT_TRUE(editor_.QueryClose());
  EXPECT_TRUE(editor_.Closing());
}

TEST_F(EditorTest, OpenAndSaveKeepTitleRecentFilesAndTheChangedFlag) {
  CharacterSet set;
  set['A'] = {12, {Stroke(1)}};
  const std::string path = WriteSet("a.chr", set);
  ui_.fileNames = {path};
  editor_.Open();
  EXPECT_EQ(ui_.dialogs.back().title, "Open Quillane Character Set");
  EXPECT_EQ(editor_.ActiveEntities(), EntityList{Stroke(1)});
  EXPECT_EQ(ui_.widthText, "12.0");
  EXPECT_EQ(ui_.title, "Quillane Editor v1.00 - " + path);
  EXPECT_THAT(ui_.recentFiles, ElementsAre(path));

  Draw(Stroke(2));
  EXPECT_EQ(ui_.panes[StatusPane::kEdit], "EDIT");
  EXPECT_TRUE(editor_.Save());
  EXPECT_FALSE(editor_.Changed());
  EXPECT_EQ(ui_.panes[StatusPane::kEdit], "");
  const SetBuild back = BuildCharacterSet(ReadCharacterFile(path).definitions);
  EXPECT_EQ(back.set['A'].entities.size(), 2u);
}

// The width box must never show a stale width: pressing Enter in it would write the stale value
// back into the slot.
TEST_F(EditorTest, TheWidthBoxFollowsEveryChangeOfTheWidth) {
  CharacterSet set;
  set['A'] = {10, {Stroke(8)}};
  set['B'] = {4, {Stroke(1)}};
  ui_.fileNames = {WriteSet("w.chr", set)};
  editor_.Open();
  EXPECT_EQ(ui_.widthText, "10.0");

  // Each edit on the set tab, then what the box shows; the history runs across them.
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  const struct {
    const char* what;
    std::function<void()> edit;
    const char* shown;
  } cases[] = {
      {"Scale All", [&] { editor_.ScaleAll("2"); }, "20.0"},
      {"Undo of it", [&] { editor_.Undo(); }, "10.0"},
      {"Redo of it", [&] { editor_.Redo(); }, "20.0"},
      {"Auto Size", [&] { editor_.AutoSize(); }, "19.0"},  // 2 * 8 + right padding 3
      {"Undo of it", [&] { editor_.Undo(); }, "20.0"},
  };
  for (const auto& c : cases) {
    c.edit();
    EXPECT_EQ(ui_.widthText, c.shown) << c.what;
  }
  editor_.SwitchTab(Tab::kCharacterEditor);
  EXPECT_EQ(ui_.widthText, "20.0");
  editor_.CommitWidthText();  // Enter in the box changes nothing
  EXPECT_EQ(editor_.Set()['A'].width, 20.0);
  EXPECT_FALSE(editor_.History().UndoCode().has_value());
  editor_.SwitchChar('B');
  EXPECT_EQ(ui_.widthText, "8.0");
}

TEST_F(EditorTest, ATypedWidthIsOneStepAndNeverLostBySaveCloseOrSwitch) {
  CharacterSet set;
  set['A'] = {10, {Stroke(1)}};
  const std::string path = WriteSet("t.chr", set);
  ui_.fileNames = {path};
  editor_.Open();

  // Typed, not committed (focus still in the box), then Save: the file gets the typed width.
  ui_.widthText = "12.5";
  EXPECT_TRUE(editor_.Save());
  EXPECT_EQ(BuildCharacterSet(ReadCharacterFile(path).definitions).set['A'].width, 12.5);
  EXPECT_EQ(ui_.widthText, "12.5");

  // Committed: one history step, labelled, and the changed flag.
  ui_.widthText = "14";
  editor_.CommitWidthText();
  EXPECT_TRUE(editor_.Changed());
  EXPECT_EQ(ui_.undoCaption, "Undo Character Width");
  EXPECT_EQ(ui_.widthText, "14.0");
  editor_.Undo();
  EXPECT_EQ(editor_.Set()['A'].width, 12.5);
  EXPECT_EQ(ui_.widthText, "12.5");
  editor_.Save();

  // Typed, then Close: the save prompt comes, and Cancel keeps the window and the width.
  ui_.widthText = "9";
  ui_.answers = {MessageAnswer::kCancel};
  EXPECT_FALSE(editor_.QueryClose());
  EXPECT_TRUE(editor_.Changed());
  EXPECT_EQ(editor_.Set()['A'].width, 9.0);
  editor_.Save();

  // Typed, then another character or another tab: committed first.
  ui_.widthText = "6";
  editor_.SwitchChar('B');
  EXPECT_EQ(editor_.Set()['A'].width, 6.0);
  EXPECT_EQ(ui_.widthText, "0");
  ui_.widthText = "3";
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  EXPECT_EQ(editor_.Set()['B'].width, 3.0);
}

TEST_F(EditorTest, AWidthBoxWithoutANumberShowsTheWidthInForce) {
  CharacterSet set;
  set['A'] = {10, {}};
  ui_.fileNames = {WriteSet("n.chr", set)};
  editor_.Open();
  for (const char* typed : {"abc", "", "12abc", "1.2.3", "-", "inf", "1e999"}) {
    ui_.widthText = typed;
    editor_.CommitWidthText();
    EXPECT_EQ(editor_.Set()['A'].width, 10.0) << typed;
    EXPECT_EQ(ui_.widthText, "10.0") << typed;
  }
  EXPECT_FALSE(editor_.Changed());
  EXPECT_EQ(ui_.undoCaption, "Can't Undo");
  for (const char* typed : {" 7.25 ", "+8", "-2"}) {
    ui_.widthText = typed;
    editor_.CommitWidthText();
    EXPECT_EQ(editor_.Set()['A'].width, std::stod(typed)) << typed;
  }
}

TEST_F(EditorTest, AFailedSaveIsReportedAndKeepsTheChangedFlag) {
  CharacterSet set;
  const std::string path = WriteSet("b.chr", set);
  ui_.fileNames = {path};
  editor_.Open();
  Draw(Stroke(1));
  fs::remove(path);
  fs::create_directories(path + "/blocker");  // a folder where the file was: the rename fails
  EXPECT_FALSE(editor_.Save());
  EXPECT_THAT(ui_.messages.back(), HasSubstr("Error writing file!"));
  EXPECT_TRUE(editor_.Changed());
}

TEST_F(EditorTest, AnUnreadableFileLeavesTheSetAsItWas) {
  Draw(Stroke(1));
  editor_.ClearEditFlag();
  fs::create_directories(Path("folder.chr"));  // exists but cannot be read as a file
  const std::pair<const char*, const char*> cases[] = {
      {"missing.chr", "Could not open character file!"},
      {"folder.chr", "it is a folder, not a file"},
  };
  for (const auto& [name, message] : cases) {
    editor_.OpenCharacterFile(Path(name));
    EXPECT_THAT(ui_.messages.back(), HasSubstr(message));
  }
  EXPECT_EQ(editor_.ActiveEntities().size(), 1u);
}

TEST_F(EditorTest, RecentFilesMoveToTheTopAndTheOldestDropsOut) {
  std::vector<std::string> paths;
  for (int i = 0; i < 22; ++i) paths.push_back(WriteSet("f" + std::to_string(i) + ".chr", {}));
  for (const std::string& p : paths) editor_.OpenCharacterFile(p);
  ASSERT_EQ(ui_.recentFiles.size(), 21u);
  EXPECT_EQ(ui_.recentFiles.front(), paths[21]);
  EXPECT_EQ(ui_.recentFiles.back(), paths[1]);  // the first file dropped out

  // Entry 3, named another way (through "..", through a link), moves to the top without a
  // duplicate.
  const std::string roundabout = (folder_ / "sub" / ".." / "f18.chr").string();
  fs::create_directories(folder_ / "sub");
  editor_.AddRecentFile(roundabout);
  EXPECT_EQ(ui_.recentFiles[0], roundabout);
  EXPECT_EQ(ui_.recentFiles[1], paths[21]);
  EXPECT_EQ(ui_.recentFiles[3], paths[19]);
  EXPECT_EQ(ui_.recentFiles.size(), 21u);
  fs::create_symlink(paths[18], Path("link.chr"));
  editor_.AddRecentFile(Path("link.chr"));
  EXPECT_EQ(ui_.recentFiles[0], Path("link.chr"));
  EXPECT_EQ(ui_.recentFiles[1], paths[21]);
  EXPECT_EQ(ui_.recentFiles.size(), 21u);

  // Names differ in case: two files on this file system, both kept.
  const std::string lower = WriteSet("font.chr", {});
  const std::string upper = WriteSet("Font.chr", {});
  editor_.AddRecentFile(lower);
  editor_.AddRecentFile(upper);
  EXPECT_EQ(ui_.recentFiles[0], upper);
  EXPECT_EQ(ui_.recentFiles[1], lower);
  editor_.RemoveRecentFile(upper);
  EXPECT_EQ(ui_.recentFiles[0], lower);

  // A recent file that vanished warns and disappears.
  ASSERT_EQ(ui_.recentFiles[2], paths[21]);
  const std::size_t before = ui_.recentFiles.size();
  fs::remove(paths[21]);
  editor_.DispatchTool("RF2");
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_THAT(ui_.messages.back(), HasSubstr(paths[21]));
  EXPECT_EQ(ui_.recentFiles.size(), before - 1);
  EXPECT_EQ(ui_.recentFiles[2], paths[20]);
}

TEST_F(EditorTest, NewAsksAndOpenOnTheImportTabKeepsTheImport) {
  Draw(Stroke(1));
  ui_.answers = {MessageAnswer::kCancel};
  editor_.New();
  EXPECT_EQ(editor_.ActiveEntities().size(), 1u);
  ui_.answers = {MessageAnswer::kNo};
  editor_.New();
  EXPECT_TRUE(editor_.ActiveEntities().empty());
  EXPECT_FALSE(editor_.Changed());

  editor_.MutableImportEntities() = {Stroke(50)};
  editor_.SwitchTab(Tab::kDrawingImport);
  CharacterSet set;
  set['A'] = {3, {Stroke(1)}};
  editor_.OpenCharacterFile(WriteSet("c.chr", set));
  EXPECT_EQ(editor_.ActiveEntities(), EntityList{Stroke(50)});
  editor_.SwitchTab(Tab::kCharacterEditor);
  EXPECT_EQ(editor_.ActiveEntities(), EntityList{Stroke(1)});
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

class EditorHistoryTest : public EditorTest {};

TEST_F(EditorHistoryTest, EditsAreStepsAndUndoRedoRestoreThem) {
  editor_.MutableActiveEntities().push_back(Stroke(1));
  editor_.EndEdit(10);
  EXPECT_EQ(ui_.undoCaption, "Undo Line");
  EXPECT_TRUE(editor_.Changed());
  // Selection alone is no edit.
  editor_.MutableActiveEntities()[0].selected = true;
  editor_.EndEdit(10);
  EXPECT_EQ(editor_.History().Position(), 2u);
  editor_.Cut();
  EXPECT_EQ(ui_.undoCaption, "Undo ");
  EXPECT_TRUE(editor_.ActiveEntities().empty());
  EXPECT_EQ(ui_.clipboard, "L1.000, 0.000, 1.000, 21.000\r\n");
  editor_.Delete();  // nothing selected: no step
  EXPECT_EQ(editor_.History().Position(), 3u);
  editor_.Undo();
  ASSERT_EQ(editor_.ActiveEntities().size(), 1u);
  EXPECT_FALSE(editor_.ActiveEntities()[0].selected);
  EXPECT_EQ(ui_.redoCaption, "Redo ");
  editor_.Redo();
  EXPECT_TRUE(editor_.ActiveEntities().empty());
}

TEST_F(EditorHistoryTest, PasteAppendsSelectedInANewChainAndReportsSkippedLines) {
  editor_.MutableActiveEntities() = {Stroke(1, 4)};
  ui_.clipboard = "AC7.000, 5.000, 7.000, 5.000, 5.000, 5.000\r\nnonsense\r\n";
  editor_.Paste();
  ASSERT_EQ(editor_.ActiveEntities().size(), 2u);
  const Entity& circle = editor_.ActiveEntities()[1];
  Entity expected = MakeArc(EntityKind::kArcClockwise, {7, 5}, {7, 5}, {5, 5}, 5);
  expected.selected = true;
  EXPECT_EQ(circle, expected);
  EXPECT_EQ(ui_.undoCaption, "Undo Paste");
  EXPECT_THAT(ui_.panes[StatusPane::kMessage], HasSubstr("1 line"));
  ui_.clipboard = "   ";
  editor_.Paste();
  EXPECT_EQ(editor_.ActiveEntities().size(), 2u);
}

TEST_F(EditorHistoryTest, SetWideStepsOnTheSetTabUndoAndRedo) {
  // A is the current character: its strokes are the working list, which the tab switch keeps.
  editor_.MutableSet()['A'].width = 10;
  editor_.MutableActiveEntities() = {Stroke(1)};
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  ASSERT_EQ(editor_.Set()['A'].entities.size(), 1u);
  editor_.ScaleAll("X2");
  EXPECT_EQ(editor_.Set()['A'].width, 20.0);
  EXPECT_EQ(ui_.undoCaption, "Undo Scale");
  editor_.ScaleAll("1");  // does nothing
  EXPECT_EQ(editor_.History().Position(), 2u);
  editor_.Undo();
  EXPECT_EQ(editor_.Set()['A'].width, 10.0);
  ASSERT_EQ(editor_.Set()['A'].entities.size(), 1u);
  EXPECT_EQ(editor_.Set()['A'].entities[0].start.x, 1.0);
  editor_.Redo();
  EXPECT_EQ(editor_.Set()['A'].width, 20.0);

  editor_.Cleanup();
  EXPECT_EQ(ui_.messages.back(), "Character set cleanup completed, \r\n0 entities were removed");
  EXPECT_EQ(ui_.progressAction, "");  // closed again
  EXPECT_EQ(ui_.undoCaption, "Undo Cleanup");
}

TEST_F(EditorHistoryTest, AutoShiftAndSizeOnTheCharacter) {
  editor_.MutableSettings().general.characterLeftPadding = 1.5;
  editor_.MutableSettings().general.characterRightPadding = 3;
  editor_.MutableActiveEntities() = {MakeLine({5, 0}, {9, 21}, 1)};
  editor_.AutoShift();
  EXPECT_EQ(editor_.ActiveEntities()[0].start.x, 2.0);
  EXPECT_EQ(ui_.undoCaption, "Undo Auto Shift");
  editor_.AutoSize();
  EXPECT_EQ(editor_.Set()['A'].width, 9.0);
  EXPECT_EQ(ui_.widthText, "9.0");
  EXPECT_EQ(ui_.undoCaption, "Undo Auto Size");
  editor_.AutoSize();  // the same width again: no step
  EXPECT_EQ(editor_.History().Position(), 3u);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST_F(EditorTest, ARunningCommandEndsBeforeTheWorkingListIsReplaced) {
  editor_.DispatchTool("tlDrawLine");
  ASSERT_TRUE(editor_.Commands().State().commandActive);
  editor_.SwitchChar(66);
  EXPECT_FALSE(editor_.Commands().State().commandActive);
  EXPECT_FALSE(ui_.commandRunning);

  editor_.DispatchTool("tlDrawRectangle");
  editor_.SwitchTab(Tab::kDrawingImport);
  EXPECT_FALSE(editor_.Commands().State().commandActive);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

EntityList SelectedBarOutline() {
  EntityList outline{MakeLine({9.25, 0}, {10.75, 0}, 1), MakeLine({10.75, 0}, {10.75, 12}, 1),
                     MakeLine({10.75, 12}, {9.25, 12}, 1), MakeLine({9.25, 12}, {9.25, 0}, 1)};
  for (Entity& e : outline) e.selected = true;
  return outline;
}

TEST_F(EditorHistoryTest, CentreLinesReplaceTheOutlineInOneStepOnBothDrawingTabs) {
  for (Tab tab : {Tab::kCharacterEditor, Tab::kDrawingImport}) {
    SCOPED_TRACE(static_cast<int>(tab));
    editor_.SwitchTab(tab);
    editor_.MutableActiveEntities() = SelectedBarOutline();
    editor_.EndEdit(10);
    const std::size_t steps = editor_.History().Position();
    editor_.DispatchTool("miToolsCentreLines");
    ASSERT_FALSE(editor_.ActiveEntities().empty());
    for (const Entity& e : editor_.ActiveEntities()) EXPECT_NEAR(e.start.x, 10.0, 0.05);
    EXPECT_EQ(ui_.undoCaption, "Undo Centre Lines");
    EXPECT_EQ(editor_.History().Position(), steps + 1);
    EXPECT_EQ(ui_.panes[StatusPane::kMessage], "Centre Lines: 1 closed outline became 1 stroke.");
    editor_.Undo();
    EntityList outline = SelectedBarOutline();
    for (Entity& e : outline) e.selected = false;  // the history keeps no selection
    EXPECT_EQ(editor_.ActiveEntities(), outline);

    // Nothing selected: a hint and no step.
    for (Entity& e : editor_.MutableActiveEntities()) e.selected = false;
    editor_.DispatchTool("tlToolsCentreLines");
    EXPECT_EQ(editor_.ActiveEntities().size(), 4u);
    EXPECT_EQ(ui_.panes[StatusPane::kMessage],
              "Centre Lines: select the closed outline to reduce to its centre lines first.");
  }
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// Each character's history lives for the session, but only while it still describes the
// character: a width typed, a whole-set edit meanwhile, or a new set.
TEST_F(EditorHistoryTest, CharacterHistoriesComeBackUntilTheCharacterOrTheSetChanges) {
  Draw(Stroke(1));
  editor_.EndEdit(10);
  ui_.widthText = "12";
  editor_.SwitchChar('B');  // takes the typed width first: a step of A's history
  EXPECT_EQ(editor_.KeptHistoryCount(), 1u);
  editor_.SwitchChar('A');
  EXPECT_EQ(editor_.History().Position(), 3u);
  EXPECT_EQ(ui_.undoCaption, "Undo Character Width");
  editor_.Undo();
  EXPECT_EQ(editor_.Set()['A'].width, 0.0);

  // A whole-set edit that changes A drops A's history; B was never edited and has none.
  editor_.SwitchTab(Tab::kCharacterSetEditor);
  editor_.ShearAll("0.5");
  editor_.SwitchTab(Tab::kCharacterEditor);
  EXPECT_EQ(editor_.History().Position(), 1u);
  EXPECT_EQ(editor_.KeptHistoryCount(), 0u);

  // Opening a file forgets every history.
  Draw(Stroke(2));
  editor_.EndEdit(10);
  editor_.SwitchChar('C');
  EXPECT_EQ(editor_.KeptHistoryCount(), 1u);
  ui_.fileNames = {WriteSet("h.chr", CharacterSet{})};
  ui_.answers = {MessageAnswer::kNo};
  editor_.Open();
  EXPECT_EQ(editor_.KeptHistoryCount(), 0u);
  EXPECT_EQ(editor_.History().Position(), 1u);
}

}  // namespace
}  // namespace quillane
