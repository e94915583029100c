// Each editing command's run is one history step with its label; Undo gives back the working list
// exactly as it was (the history keeps geometry, not the selection) and Redo the edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_engine.h"
#include "editor/editor.h"
#include "editor/fake_ui.h"

namespace quillane {
namespace {

// Returns a copy marked selected, for the tools that act on the selection (Split, Break, Break
// Arcs).
Entity Selected(Entity e) {
  e.selected = true;
  return e;
}

// Clears the selection on a copy so that lists are compared by geometry alone, because an undo
// gives back no selection.
EntityList Unselected(EntityList list) {
  for (Entity& e : list) e.selected = false;
  return list;
}

struct UndoCase {
  const char* tool;
  EntityList list;
  std::vector<const char*> typed;  // points and options, as typed into the command line
  // The text the undo caption shows after "Undo ".
  const char* label;
};

class EditingUndoTest : public testing::TestWithParam<UndoCase> {
 protected:
  EditingUndoTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    editor_.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor_.Start();
  }

  // Feeds each character as its own key and then Enter, as a user types into the command line.
  void Type(const char* text) {
    CommandEngine& engine = editor_.Commands();
    for (const char* c = text; *c != '\0'; ++c) {
      engine.CommandLineKey(LineKey::kCharacter, std::string_view(c, 1));
    }
    engine.CommandLineKey(LineKey::kEnter, "");
  }

  FakeUi ui_;
  Editor editor_;
};

TEST_P(EditingUndoTest, OneStepWithItsLabelThatUndoRestoresExactly) {
  const UndoCase& c = GetParam();
  editor_.MutableActiveEntities() = c.list;
  // Records the starting list as a step, so the position read next is the baseline for exactly one
  // more step.
  editor_.EndEdit(10);
  const std::size_t position = editor_.History().Position();
  editor_.DispatchTool(c.tool);
  for (const char* text : c.typed) Type(text);
  if (editor_.Commands().State().commandActive) editor_.Commands().EscapePressed();  // Trim
  const EntityList edited = editor_.ActiveEntities();
  // Requires the command to have changed the geometry; otherwise the undo and redo checks would
  // pass without testing anything.
  ASSERT_NE(Unselected(edited), Unselected(c.list));
  EXPECT_EQ(editor_.History().Position(), position + 1);
  EXPECT_EQ(ui_.undoCaption, std::string("Undo ") + c.label);

  editor_.Undo();
  EXPECT_EQ(Unselected(editor_.ActiveEntities()), Unselected(c.list));
  editor_.Redo();
  EXPECT_EQ(Unselected(editor_.ActiveEntities()), Unselected(edited));
}

// Both lines start at the origin and belong to chains 1 and 2, so Extend and Fillet cases work on
// a corner.
const Entity kAcross = MakeLine({0, 0}, {10, 0}, 1);
const Entity kUpright = MakeLine({0, 0}, {0, 10}, 2);

// The two Fillet cases differ only in their third entry, a point "1,3" in one and "R2" in the
// other.
INSTANTIATE_TEST_SUITE_P(
    Table, EditingUndoTest,
    testing::Values(
        UndoCase{"tlToolsTrim", {MakeLine({5, -5}, {5, 5}), kAcross}, {"5,-4", "8,0"}, "Trim"},
        UndoCase{"tlToolsExtend", {kAcross, kUpright}, {"9,0", "12,1"}, "Extend"},
        UndoCase{"tlToolsJoin", {kAcross, MakeLine({5, -5}, {5, 5})}, {"2,0", "5,4"}, "Join"},
        UndoCase{"tlToolsFillet", {kAcross, kUpright}, {"9,0", "0,9", "1,3"}, "Fillet"},
        UndoCase{"tlToolsFillet", {kAcross, kUpright}, {"9,0", "0,9", "R2"}, "Fillet"},
        UndoCase{"tlToolsSplit", {Selected(kAcross), kUpright}, {"4,3"}, "Split"},
        UndoCase{"tlToolsBreak", {Selected(kAcross), Selected(kUpright)}, {}, "Break"},
        UndoCase{"tlToolsBreakArc",
                 {kAcross, Selected(MakeArc(EntityKind::kArcClockwise, {5, 0}, {5, 0}, {0, 0}))},
                 {},
                 "Break Arcs"}));

}  // namespace
}  // namespace quillane
