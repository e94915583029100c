// The transform commands: Move, Rotate, Mirror, Scale and Shear from clicks and typed options,
// copy mode, the width option, their refusals, and previews that never touch the working list.
#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.h"
#include "geometry/ellipse_check.h"
#include "geometry/primitives.h"
#include "model/command_names.h"

namespace quillane {
namespace {

// Fixture for the transform tests: copy mode and width scaling start off, and tests that need them
// switch them on themselves.
class TransformTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    host.settings.general.copyGeometry = false;
    host.settings.general.scaleCharacterWidth = false;
  }
  // One selected line (1, 0)–(2, 0) and one unselected line far away.
  void SelectedLineAndBystander() {
    Entity moved = MakeLine({1, 0}, {2, 0}, 1);
    moved.selected = true;
    host.entities = {moved, MakeLine({-5, -5}, {-4, -5}, 2)};
    host.lastRecorded = host.entities;
  }
  // Gives an empty string when no step was recorded, otherwise the command name of the newest
  // step.
  std::string LastStepName() const {
    return host.steps.empty() ? "" : std::string(CommandName(host.steps.back().first));
  }
};

TEST_F(TransformTest, MoveAddsTheDeltaInOneStep) {
  SelectedLineAndBystander();
  engine.ExecuteTool("tlTransMove");
  EXPECT_EQ(host.prompt, " Point to move from:  ");
  Type({"0,0"});
  EXPECT_EQ(host.prompt, " Point to move to:  ");
  // The delta (2, 3) − (0, 0) is added to both ends of the selected line only; the bystander is
  // untouched.
  Type({"2,3"});
  EXPECT_EQ(host.entities[0].start, (Point{3, 3}));
  EXPECT_EQ(host.entities[0].end, (Point{4, 3}));
  EXPECT_EQ(host.entities[1], MakeLine({-5, -5}, {-4, -5}, 2));
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(LastStepName(), "Move");
  EXPECT_FALSE(engine.State().commandActive);
}

// Case worked examples: references (1, 0) at 0 degrees and (0, 1) at 90 degrees turn (1, 0) into
// (0, 1). "a-45" gives (cos −45°, sin −45°). In copy mode the rotated copy is appended, making
// three entities. In the last case the reference on the centre counts as 0 degrees and (-1, 0) as
// 180, so (1, 0) goes to (-1, 0).
TEST_F(TransformTest, RotateByReferencePointsByATypedAngleAndInCopyMode) {
  const struct {
    bool copy;
    std::vector<const char*> typed;
    Point start;  // of the rotated (1, 0)
    std::size_t size;
  } cases[] = {
      {false, {"0,0", "1,0", "0,1"}, {0, 1}, 2},
      {false, {"0,0", "a-45"}, {std::sqrt(0.5), -std::sqrt(0.5)}, 2},
      {true, {"0,0", "1,0", "0,1"}, {0, 1}, 3},
      // A first reference on the centre has direction 0.
      {false, {"0,0", "0,0", "-1,0"}, {-1, 0}, 2},
  };
  for (const auto& c : cases) {
    // The list is rebuilt for each case, so a copy from an earlier case does not carry over.
    SelectedLineAndBystander();
    host.settings.general.copyGeometry = c.copy;
    engine.ExecuteTool("miTransRotate");
    for (const char* t : c.typed) TypeLine(engine, t);
    ASSERT_EQ(host.entities.size(), c.size);
    const Entity& rotated = c.copy ? host.entities.back() : host.entities[0];
    ExpectNear(rotated.start, c.start, 1e-9);
    if (c.copy) {
      EXPECT_EQ(host.entities[0].start, (Point{1, 0})) << "the source stays";
    }
    EXPECT_FALSE(engine.State().commandActive);
  }
  EXPECT_EQ(LastStepName(), "Rotate");
}

TEST_F(TransformTest, RotateIgnoresAZeroOrNonFiniteAngle) {
  SelectedLineAndBystander();
  const EntityList before = host.entities;
  engine.ExecuteTool("tlTransRotate");
  Type({"0,0", "a0"});
  EXPECT_EQ(host.entities, before);
  engine.ExecuteTool("tlTransRotate");
  // 400 nines overflow a double, so the angle is not finite and is ignored like "a0": the list is
  // unchanged and no step is recorded.
  const std::string huge = "a" + std::string(400, '9');  // beyond any double
  Type({"0,0", huge.c_str()});
  EXPECT_EQ(host.entities, before);
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(TransformTest, MirrorSwapsTheArcKindAndCopiesOnRequest) {
  Entity arc = ToEntity({{1, 0}, {0, 1}, {0, 0}, 1, EntityKind::kArcClockwise});
  arc.selected = true;
  arc.chain = 4;
  host.entities = {arc};
  engine.ExecuteTool("tlTransMirror");
  EXPECT_EQ(host.prompt, " Base point of the mirror axis ([c]opy=no ):  ");
  // "c" toggles copy mode, and the prompt shows the new state.
  Type({"c"});
  EXPECT_EQ(host.prompt, " Base point of the mirror axis ([c]opy=yes ):  ");
  Type({"0,0", "0,5"});
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.entities[0], arc);
  const Entity& mirrored = host.entities[1];
  // Mirroring in the axis x = 0 sends (1, 0) to (-1, 0) and keeps (0, 1). It reverses the turning
  // sense, so clockwise becomes counter-clockwise. The copy keeps chain 4 and the selected flag.
  EXPECT_EQ(mirrored.kind, EntityKind::kArcCounterClockwise);
  ExpectNear(mirrored.start, {-1, 0});
  ExpectNear(mirrored.end, {0, 1});
  EXPECT_EQ(mirrored.chain, 4);
  EXPECT_TRUE(mirrored.selected);
  EXPECT_EQ(LastStepName(), "Mirror");
}

TEST_F(TransformTest, MirrorWithoutSelectionOrAxisChangesNothing) {
  host.entities = {MakeLine({1, 0}, {2, 0}, 1)};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("tlTransMirror");
  EXPECT_TRUE(engine.State().commandActive) << "Mirror starts without a selection";
  Type({"0,0", "0,5"});
  host.entities[0].selected = true;
  engine.ExecuteTool("tlTransMirror");
  // An axis through two equal points has no direction, so nothing changes; with the run above, no
  // step is recorded at all.
  Type({"3,3", "3,3"});
  EXPECT_EQ(host.entities[0].start, (Point{1, 0}));
  EXPECT_TRUE(host.steps.empty());
}

// Worked cases: references (1, 0) to (3, 0) give a factor of 3, so (2, 0) becomes (6, 0) and the
// width 10 becomes 30. "y2" leaves a line on y = 0 and the width unchanged, while "x3" triples the
// width. So the width follows the x factor, rounded (10.5 becomes 11).
TEST_F(TransformTest, ScaleByPointsAndFactorsWithTheWidth) {
  const struct {
    std::vector<const char*> typed;
    double widthBefore;
    Point end;  // of the scaled (2, 0)
    double widthAfter;
  } cases[] = {
      {{"0,0", "1,0", "3,0"}, 10, {6, 0}, 30},
      {{"0,0", "s1.05"}, 10, {2.1, 0}, 11},  // 10.5 rounded up
      {{"0,0", "1,0", "y2"}, 10, {2, 0}, 10},
      {{"0,0", "x3"}, 7, {6, 0}, 21},
  };
  for (const auto& c : cases) {
    SelectedLineAndBystander();
    host.settings.general.scaleCharacterWidth = true;
    host.width = c.widthBefore;
    engine.ExecuteTool("tlTransScale");
    for (const char* t : c.typed) TypeLine(engine, t);
    ExpectNear(host.entities[0].end, c.end);
    EXPECT_EQ(host.width, c.widthAfter) << c.typed.back();
    EXPECT_FALSE(engine.State().commandActive);
  }
  EXPECT_EQ(LastStepName(), "Scale");
}

TEST_F(TransformTest, ScaleX2TurnsAnOIntoAnEllipseInOneStroke) {
  // Two half circles form one circle of radius 10.5 about (5, 10.5). Doubling x about the origin
  // gives an ellipse centred at (10, 10.5) with half-axes 21 and 10.5.
  host.entities = {ToEntity({{5, 0}, {5, 21}, {5, 10.5}, 10.5, EntityKind::kArcCounterClockwise}),
                   ToEntity({{5, 21}, {5, 0}, {5, 10.5}, 10.5, EntityKind::kArcCounterClockwise})};
  for (Entity& e : host.entities) {
    e.chain = 1;
    e.selected = true;
  }
  engine.ExecuteTool("tlTransScale");
  Type({"0,0", "x2"});
  EXPECT_LE(LargestStray(host.entities, {{10, 10.5}, 21, 10.5}), 0.01 + 0.005);
  EXPECT_TRUE(IsOneClosedStroke(host.entities));
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(LastStepName(), "Scale");
}

TEST_F(TransformTest, ScaleIgnoresAFirstReferenceOnTheBaseAndEndsOnASecond) {
  SelectedLineAndBystander();
  engine.ExecuteTool("tlTransScale");
  Type({"0,0", "0,0"});
  // A first reference on the base point is ignored, and the step stays at 1.
  EXPECT_EQ(engine.State().commandStep, 1);
  // A second reference on the base point ends the command without scaling: (2, 0) stays and the
  // prompt is cleared.
  Type({"1,0", "0,0"});
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_EQ(host.entities[0].end, (Point{2, 0}));
  EXPECT_EQ(host.prompt, "");
}

// Worked cases: a reference moved 2 at height 10 is a factor of 0.2, so (0, 5) shifts by 1. "s5"
// is limited to 3, giving 15. A first reference at y 0.3 is too near the baseline and is skipped.
TEST_F(TransformTest, ShearByPointsByAClampedValueAndRefusals) {
  const struct {
    std::vector<const char*> typed;
    Point start;  // of the sheared (0, 5)–(0, 6) line
  } cases[] = {
      {{"0,10", "2,10"}, {1, 5}},           // 0.2
      {{"s5"}, {15, 5}},                    // limited to 3
      {{"0,0.3", "0,10", "2,10"}, {1, 5}},  // a reference near the baseline is ignored
  };
  for (const auto& c : cases) {
    Entity line = MakeLine({0, 5}, {0, 6}, 1);
    line.selected = true;
    host.entities = {line};
    engine.ExecuteTool("tlTransShear");
    for (const char* t : c.typed) TypeLine(engine, t);
    ExpectNear(host.entities[0].start, c.start);
    EXPECT_FALSE(engine.State().commandActive) << c.typed.back();
  }
  EXPECT_EQ(LastStepName(), "Shear");
}

TEST_F(TransformTest, AShearReferenceSnappedOntoTheBaselineIsIgnored) {
  Entity line = MakeLine({0, 5}, {0, 6}, 1);
  line.selected = true;
  host.entities = {line};
  host.settings.general.snapOn = true;
  host.settings.general.objectSnapOn = false;
  host.settings.general.gridX = host.settings.general.gridY = 1;
  engine.ExecuteTool("tlTransShear");
  Click(engine, host, {3, 0.5});  // raw y 0.5 snaps to 0
  // The step stays at 0, so the snapped reference on the baseline was not taken.
  EXPECT_EQ(engine.State().commandStep, 0);
}

TEST_F(TransformTest, AShearedArcIsReplacedAtItsPlace) {
  Entity arc = ToEntity({{5, 5}, {-5, 5}, {0, 5}, 5, EntityKind::kArcCounterClockwise});
  arc.selected = true;
  host.entities = {MakeLine({-9, 0}, {-8, 0}, 1), arc, MakeLine({8, 0}, {9, 0}, 3)};
  engine.ExecuteTool("tlTransShear");
  // At height 5 the factor 0.5 shifts x by 2.5: (5, 5) goes to (7.5, 5) and (-5, 5) goes to (-2.5,
  // 5). The arc becomes one or more pieces placed between its neighbours, whose order is kept.
  Type({"s0.5"});
  ASSERT_GE(host.entities.size(), 3u);
  EXPECT_EQ(host.entities.front(), MakeLine({-9, 0}, {-8, 0}, 1));
  EXPECT_EQ(host.entities.back(), MakeLine({8, 0}, {9, 0}, 3));
  // The pieces in between run from the sheared start to the sheared end.
  ExpectNear(host.entities[1].start, {7.5, 5}, 1e-9);
  ExpectNear(host.entities[host.entities.size() - 2].end, {-2.5, 5}, 1e-9);
}

TEST_F(TransformTest, TheTransformsRefuseAnEmptySelectionExceptMirror) {
  host.entities = {MakeLine({1, 0}, {2, 0}, 1)};
  // Mirror is left out because it starts without a selection, as tested above.
  for (const char* tool : {"tlTransMove", "tlTransRotate", "tlTransScale", "tlTransShear"}) {
    host.message.clear();
    engine.ExecuteTool(tool);
    EXPECT_FALSE(engine.State().commandActive) << tool;
    EXPECT_EQ(host.message, "Nothing is selected!") << tool;
  }
}

// Worked cases for (1, 0): a move by (2, 3) gives (3, 3); a rotation by 90 degrees gives (0, 1);
// the axis (0, 0)–(0, 4) gives (-1, 0); a factor of 2 gives (2, 0). For shear, the pointer at (1,
// 2) against a reference at height 2 gives a factor of 0.5, and y 0 leaves (1, 0) in place.
TEST_F(TransformTest, PreviewsDrawATransformedCopyAndLeaveTheListAlone) {
  const struct {
    const char* tool;
    std::vector<const char*> typed;
    Point pointer;
    Point previewedStart;  // of the selected (1, 0)–(2, 0)
  } cases[] = {
      {"tlTransMove", {"0,0"}, {2, 3}, {3, 3}},
      {"tlTransRotate", {"0,0", "1,0"}, {0, 4}, {0, 1}},
      {"tlTransMirror", {"0,0"}, {0, 4}, {-1, 0}},
      {"tlTransScale", {"0,0", "1,0"}, {2, 0}, {2, 0}},
      {"tlTransShear", {"0,2"}, {1, 2}, {1, 0}},
  };
  for (const auto& c : cases) {
    SelectedLineAndBystander();
    const EntityList before = host.entities;
    engine.ExecuteTool(c.tool);
    for (const char* t : c.typed) TypeLine(engine, t);
    engine.MouseMove(At(host, c.pointer, 0));
    EXPECT_EQ(host.entities, before) << c.tool;
    bool found = false;
    // Looks for a text-coloured preview line that starts within 1e-9 of the expected transformed
    // start.
    for (const OverlayLine& line : host.overlay.lines)
      if (Distance(line.from, c.previewedStart) < 1e-9 && line.color == OverlayColor::kText)
        found = true;
    EXPECT_TRUE(found) << c.tool;
    // The click does what the preview showed.
    Click(engine, host, c.pointer);
    ExpectNear(host.entities[0].start, c.previewedStart);
  }
}

}  // namespace
}  // namespace quillane
