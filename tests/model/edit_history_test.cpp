// The edit history: depth, redo loss, change detection, set-wide and import steps, and the
// Undo / Redo captions with the command names.
#include "model/edit_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/command_names.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// This is the key that SetWithA fills below, next to 'B', and it is passed as the character on
// every step.
constexpr int kCharacterA = 65;

// This builds counter-clockwise arcs; the tests use it for full circles whose start and end points
// coincide.
Entity Arc(Point start, Point end, Point center, int chain = 1) {
  return MakeArc(EntityKind::kArcCounterClockwise, start, end, center, chain);
}

// A history on tab 0 whose starting state is `start`.
EditHistory StartedOn(const EntityList& start, double width = 10.0) {
  // The first step is recorded with code 0, which has no command name. Undoing back to it
  // therefore leaves UndoCode empty, as the redo-loss test checks.
  EditHistory history;
  history.Reset();
  history.RecordStep(kHistoryCharacterTab, 0, kCharacterA, start, width, CharacterSet{});
  return history;
}

// Twenty-five edits plus the start make 26 states. Only 20 undos succeed, and the oldest kept
// state is the one after edit 5, so the history holds 21 states. Size equals kHistoryDepth at that
// point.
TEST(EditHistoryTest, TwentyFiveEditsLeaveTwentyUndos) {
  EntityList list;
  EditHistory history = StartedOn(list);
  for (int i = 1; i <= 25; ++i) {
    list.push_back(MakeLine({0, 0}, {double(i), 0}, i));
    ASSERT_TRUE(history.ActiveEntitiesChanged(kHistoryCharacterTab, list));
    // The width 10 + i tags each step, so undo number k must restore the width 10 + 25 - k and the
    // list of 25 - k lines.
    history.RecordStep(kHistoryCharacterTab, 10, kCharacterA, list, 10.0 + i, CharacterSet{});
  }
  EXPECT_EQ(history.Size(), kHistoryDepth);
  for (int undo = 1; undo <= 20; ++undo) {
    const auto state = history.Undo();
    ASSERT_TRUE(state.has_value()) << "undo " << undo;
    EXPECT_EQ(state->entities.size(), 25u - undo);
    EXPECT_EQ(state->width, 10.0 + 25 - undo);
    EXPECT_EQ(state->character, kCharacterA);
  }
  // The oldest kept state is that after edit 5, not the empty start: it was pushed out.
  EXPECT_EQ(history.Current()->entities.size(), 5u);
  // At the oldest kept state there is no undo code, Undo returns nothing, and Position reads 1.
  EXPECT_FALSE(history.UndoCode().has_value());
  EXPECT_FALSE(history.Undo().has_value());
  EXPECT_EQ(history.Position(), 1u);
  const HistoryButtonStates states = UndoRedoButtonStates(history);
  EXPECT_EQ(states.undoCaption, "Can't Undo");
  EXPECT_FALSE(states.undoEnabled);
  // The redo caption names the code of the step that would be redone, here 10, named "Line".
  EXPECT_EQ(states.redoCaption, "Redo Line");
  EXPECT_TRUE(states.redoEnabled);
}

// After the steps with codes 10, 51 and 52 and then two undos, the current state is the one after
// code 10. RedoCode gives 51, the next step forward. Recording code 13 from there drops both redo
// steps, which leaves the start, code 10 and code 13, so Size is 3.
TEST(EditHistoryTest, AnEditAfterTwoUndosDropsBothRedos) {
  EntityList list;
  EditHistory history = StartedOn(list);
  for (int code : {10, 51, 52}) {
    list.push_back(MakeLine({0, 0}, {1, double(code)}, code));
    history.RecordStep(kHistoryCharacterTab, code, kCharacterA, list, 10, CharacterSet{});
  }
  ASSERT_TRUE(history.Undo());
  const auto state = history.Undo();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->entities.size(), 1u);
  EXPECT_EQ(history.RedoCode(), 51);

  EntityList edited = state->entities;
  edited.push_back(MakeLine({5, 5}, {6, 6}, 9));
  history.RecordStep(kHistoryCharacterTab, 13, kCharacterA, edited, 10, CharacterSet{});
  EXPECT_FALSE(history.RedoCode().has_value());
  EXPECT_FALSE(history.Redo().has_value());
  EXPECT_EQ(history.UndoCode(), 13);
  EXPECT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.Undo()->entities.size(), 1u);
  EXPECT_EQ(history.UndoCode(), 10);
  EXPECT_EQ(history.Undo()->entities.size(), 0u);
  EXPECT_FALSE(history.UndoCode().has_value());
}

// Stored entities never keep their selected flag, even when the recorded list had selected
// entities. Undo and redo each restore the width recorded with their own step: 12.5 at the start,
// 14.0 after the edit.
TEST(EditHistoryTest, RestoresWidthAndNeverASelection) {
  EntityList list = {MakeLine({0, 0}, {3, 4}, 1)};
  EditHistory history = StartedOn(list, 12.5);
  list[0].selected = true;
  list.push_back(MakeLine({3, 4}, {6, 0}, 1));
  list.back().selected = true;
  history.RecordStep(kHistoryCharacterTab, 10, kCharacterA, list, 14.0, CharacterSet{});
  for (const Entity& e : history.Current()->entities) EXPECT_FALSE(e.selected);
  const auto undone = history.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->tab, kHistoryCharacterTab);
  EXPECT_EQ(undone->width, 12.5);
  EXPECT_EQ(undone->entities, (EntityList{MakeLine({0, 0}, {3, 4}, 1)}));
  const auto redone = history.Redo();
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->width, 14.0);
  ASSERT_EQ(redone->entities.size(), 2u);
  EXPECT_FALSE(redone->entities[1].selected);
}

// A plain function pointer holds the captureless lambdas of the case table. changed is the
// expected answer for the edited copy.
struct ChangeCase {
  const char* name;
  void (*edit)(EntityList&);
  bool changed;
};

class ActiveEntitiesChangedTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ActiveEntitiesChangedTest, ComparesGeometryNotSelection) {
  // The kept list is a line on chain 1 and a full circle on chain 2, so the edits can reach both a
  // line and an arc.
  const EntityList kept = {MakeLine({0, 0}, {10, 21}, 1), Arc({7, 5}, {7, 5}, {5, 5}, 2)};
  const EditHistory history = StartedOn(kept);
  EntityList working = kept;
  GetParam().edit(working);
  // The edit is applied to a working copy, and the comparison is against the recorded starting
  // state. Selection and the radius field are ignored, while kind, order, chain and any coordinate
  // change, even one of 1e-12, count as a change.
  EXPECT_EQ(history.ActiveEntitiesChanged(kHistoryCharacterTab, working), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveEntitiesChangedTest,
    testing::Values(ChangeCase{"Unchanged", [](EntityList&) {}, false},
                    ChangeCase{"SelectedAll",
                               [](EntityList& l) {
                                 for (Entity& e : l) e.selected = true;
                               },
                               false},
                    // Offsetting fills the radius cache; it is not geometry.
                    ChangeCase{"RadiusCacheOnly", [](EntityList& l) { l[1].radius = 99; }, false},
                    ChangeCase{"Appended", [](EntityList& l) { l.push_back(l[0]); }, true},
                    ChangeCase{"Deleted", [](EntityList& l) { l.pop_back(); }, true},
                    ChangeCase{"Reordered", [](EntityList& l) { std::swap(l[0], l[1]); }, true},
                    ChangeCase{"KindZeroForOne",
                               [](EntityList& l) { l[0].kind = EntityKind::kSegmentLine; }, true},
                    ChangeCase{"ArcReversed",
                               [](EntityList& l) { l[1].kind = EntityKind::kArcClockwise; }, true},
                    ChangeCase{"StartMovedByATrillionth",
                               [](EntityList& l) { l[0].start.x += 1e-12; }, true},
                    ChangeCase{"EndMoved", [](EntityList& l) { l[0].end.y -= 0.001; }, true},
                    ChangeCase{"ChainRenumbered", [](EntityList& l) { l[0].chain = 5; }, true},
                    ChangeCase{"CentreMoved", [](EntityList& l) { l[1].center.y += 1e-9; }, true},
                    // The radius tolerance never hides a moved point: a circle grown by less than
                    // 0.0001 has moved start and end points, and one grown by more certainly has.
                    ChangeCase{"CircleGrownByLessThanTolerance",
                               [](EntityList& l) { l[1].start.x = l[1].end.x = 7.00005; }, true},
                    ChangeCase{"CircleGrownByMoreThanTolerance",
                               [](EntityList& l) { l[1].start.x = l[1].end.x = 7.0002; }, true}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A history that was never reset or given a step reports no change, has no codes and shows both
// captions as "Can't", with both buttons disabled.
TEST(EditHistoryTest, NothingChangedWithoutAHistory) {
  EditHistory history;
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistoryCharacterTab, {MakeLine({0, 0}, {1, 1})}));
  EXPECT_FALSE(history.UndoCode().has_value());
  EXPECT_FALSE(history.RedoCode().has_value());
  EXPECT_FALSE(history.Undo().has_value());
  const HistoryButtonStates states = UndoRedoButtonStates(history);
  EXPECT_EQ(states.undoCaption, "Can't Undo");
  EXPECT_EQ(states.redoCaption, "Can't Redo");
  EXPECT_FALSE(states.undoEnabled || states.redoEnabled);

  // Reset after recorded steps empties the history. Position and Size return to 0, and even an
  // empty list then compares as unchanged.
  EditHistory reset = StartedOn({MakeLine({0, 0}, {1, 1})});
  reset.RecordStep(kHistoryCharacterTab, 10, kCharacterA, {}, 10, CharacterSet{});
  reset.Reset();
  EXPECT_EQ(reset.Position(), 0u);
  EXPECT_EQ(reset.Size(), 0u);
  EXPECT_FALSE(reset.ActiveEntitiesChanged(kHistoryCharacterTab, {}));
}

// Sets built from different widths differ in both 'A' and 'B', so restoring one set in place of
// the other can be checked by equality.
CharacterSet SetWithA(double width) {
  CharacterSet set;
  set[kCharacterA].width = width;
  set[kCharacterA].entities = {MakeLine({0, 0}, {width, 21}, 1)};
  set['B'].width = width / 2;
  return set;
}

TEST(EditHistoryTest, SetWideStepsOnTheSetTabRestoreTheWholeSet) {
  const CharacterSet before = SetWithA(10);
  const CharacterSet after = SetWithA(20);
  const EntityList sampleSheet = {MakeLine({0, 0}, {1, 1}, 1)};
  EditHistory history;
  // The first set-tab step is given the sample sheet. Yet the state restored later carries the
  // whole set and an empty entity list, because the sheet is not kept.
  history.RecordStep(kHistorySetTab, 0, kCharacterA, sampleSheet, 0, before);
  // The sample sheet is rebuilt, never compared: set-wide tools record unconditionally.
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistorySetTab, {}));
  history.RecordStep(kHistorySetTab, 83, kCharacterA, {}, 0, after);
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistorySetTab, sampleSheet));
  // A step kept on the set tab is not compared from another tab either.
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistoryCharacterTab, sampleSheet));
  // Code 83 appears in the caption as "Scale".
  EXPECT_EQ(UndoRedoButtonStates(history).undoCaption, "Undo Scale");

  const auto undone = history.Undo();
  ASSERT_TRUE(undone && undone->set);
  EXPECT_EQ(undone->tab, kHistorySetTab);
  EXPECT_EQ(*undone->set, before);
  EXPECT_TRUE(undone->entities.empty());
  EXPECT_EQ(UndoRedoButtonStates(history).redoCaption, "Redo Scale");
  const auto redone = history.Redo();
  ASSERT_TRUE(redone && redone->set);
  EXPECT_EQ(*redone->set, after);
}

// Import-tab steps are compared like character-tab steps. Each one also stores the set, which is
// restored with the entities on undo and redo.
TEST(EditHistoryTest, ImportStepsRestoreTheImportedDrawing) {
  const CharacterSet set = SetWithA(10);
  EntityList imported = {MakeLine({0, 0}, {5, 0}, 1), MakeLine({5, 0}, {5, 0}, 1),
                         Arc({9, 0}, {9, 0}, {8, 0}, 2)};
  imported[2].selected = true;
  const EntityList original = imported;
  EditHistory history;
  history.RecordStep(kHistoryImportTab, 0, kCharacterA, imported, 0, set);

  // Cleanup drops the zero-length line; Delete removes the selected circle.
  EntityList cleaned = {original[0], original[2]};
  ASSERT_TRUE(history.ActiveEntitiesChanged(kHistoryImportTab, cleaned));
  history.RecordStep(kHistoryImportTab, 53, kCharacterA, cleaned, 0, set);
  const EntityList deleted = {original[0]};
  ASSERT_TRUE(history.ActiveEntitiesChanged(kHistoryImportTab, deleted));
  history.RecordStep(kHistoryImportTab, 51, kCharacterA, deleted, 0, set);
  // Deleting nothing more records nothing.
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistoryImportTab, deleted));

  // Stored states carry no selection, so the expected lists are deselected copies. The original's
  // selected circle would otherwise not compare equal.
  DeselectAll(cleaned);
  EntityList unselectedOriginal = original;
  DeselectAll(unselectedOriginal);
  auto state = history.Undo();
  ASSERT_TRUE(state && state->set);
  EXPECT_EQ(state->tab, kHistoryImportTab);
  EXPECT_EQ(state->entities, cleaned);
  EXPECT_EQ(*state->set, set);
  // Right after an undo, the restored list matches the current state, so nothing further would be
  // recorded.
  EXPECT_FALSE(history.ActiveEntitiesChanged(kHistoryImportTab, state->entities));
  state = history.Undo();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->entities, unselectedOriginal);
  state = history.Redo();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->entities, cleaned);
  // The set did not change on this tab, so the steps share one copy of it.
  const CharacterSet* shared = history.Current()->set.get();
  state = history.Redo();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->set.get(), shared);
}

struct CaptionCase {
  int code;
  const char* undo;
  const char* redo;
};

class CaptionTest : public testing::TestWithParam<CaptionCase> {};

// The caption is "Undo " or "Redo " followed by the command name. Codes without a name, such as 50
// and 999, leave just the word and a trailing space.
TEST_P(CaptionTest, NamesTheLabel) {
  EditHistory history = StartedOn({});
  history.RecordStep(kHistoryCharacterTab, GetParam().code, kCharacterA, {MakeLine({0, 0}, {1, 0})},
                     10, CharacterSet{});
  EXPECT_EQ(UndoRedoButtonStates(history).undoCaption, GetParam().undo);
  history.Undo();
  EXPECT_EQ(UndoRedoButtonStates(history).redoCaption, GetParam().redo);
}

INSTANTIATE_TEST_SUITE_P(Codes, CaptionTest,
                         testing::Values(CaptionCase{50, "Undo ", "Redo "},  // Cut
                                         CaptionCase{10, "Undo Line", "Redo Line"},
                                         CaptionCase{24, "Undo Circle Tangent, Tangent, Radius",
                                                     "Redo Circle Tangent, Tangent, Radius"},
                                         CaptionCase{86, "Undo Auto Size", "Redo Auto Size"},
                                         CaptionCase{999, "Undo ", "Redo "}));

// A naming function can be passed to replace CommandName, and the caption is built from whatever
// string it returns for the code.
TEST(EditHistoryTest, CaptionsUseTheGivenNames) {
  EditHistory history = StartedOn({});
  history.RecordStep(kHistoryCharacterTab, 52, kCharacterA, {}, 10, CharacterSet{});
  const auto states =
      UndoRedoButtonStates(history, [](int code) { return "#" + std::to_string(code); });
  EXPECT_EQ(states.undoCaption, "Undo #52");
}

// Codes missing from the table, including negative ones and gaps like 21, 58 and 71, map to the
// empty string.
TEST(CommandNameTest, TableOfCodes) {
  const std::vector<std::pair<int, const char*>> cases = {
      {10, "Line"},
      {16, "Ellipse From Center"},
      {20, "Arc CCW 3 Point"},
      {22, "Sketch"},
      {25, "Ellipse From Corner"},
      {51, "Delete"},
      {53, "Cleanup"},
      {56, "Reverse Chain"},
      {61, "Break Arcs"},
      {70, "Adjust Radius"},
      {80, "Move"},
      {86, "Auto Size"},
      {87, "Character Width"},  // a width typed into the width box
      {0, ""},
      {21, ""},
      {26, ""},
      {50, ""},
      {57, "Centre Lines"},
      {58, ""},
      {71, ""},
      {88, ""},
      {-10, ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(CommandName(code), name) << code;
  int named = 0;
  // Scanning -100 to 1000 counts every code that has a non-empty name, so any name added or
  // removed anywhere in that range changes the total of 41.
  for (int code = -100; code <= 1000; ++code) named += CommandName(code).empty() ? 0 : 1;
  EXPECT_EQ(named, 41);  // every code of the table but Cut's
}

}  // namespace
}  // namespace quillane
