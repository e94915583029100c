// Circle, Arc CW and Arc CCW: the circle form, typed radius and diameter, the centre mark, the
// arc directions, the ignored degenerate points and previews that agree with the click.
#include "draw_fixture.h"

namespace quillane {
namespace {

using CircleTest = DrawTest;

// After the centre and one radius point the command ends by itself, leaving one entity and one
// recorded history step.
TEST_F(CircleTest, ACenterAndAPointMakeOneCircleEntity) {
  engine.ExecuteTool("tlDrawCircle");
  EXPECT_EQ(host.prompt, " Circle center point ([m]ark center=no):  ");
  Type({"2,3"});
  EXPECT_EQ(host.prompt, " Point on radius, or enter [r]adius / [d]iameter ([m]ark center=no):  ");
  Type({"5,7"});
  ASSERT_EQ(host.entities.size(), 1u);
  // A circle is one clockwise arc whose start and end meet at the centre plus the radius along x.
  // Centre (2, 3) and point (5, 7) are 5 apart (legs 3 and 4), so both ends are (7, 3).
  EXPECT_EQ(host.entities[0], MakeArc(EntityKind::kArcClockwise, {7, 3}, {7, 3}, {2, 3}));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 14);
}

// Typing m flips the setting in host.settings.general, not in the running command, so a later Arc
// CW run already prompts with yes.
TEST_F(CircleTest, MarkCenterAddsTheCrossAndStaysSetForTheNextCircle) {
  engine.ExecuteTool("tlDrawCircle");
  Type({"m"});
  EXPECT_EQ(host.prompt, " Circle center point ([m]ark center=yes):  ");
  Type({"2,3", "5,7"});
  ASSERT_EQ(host.entities.size(), 3u);
  // The mark is two kind-0 lines of half-length 0.25 crossing at the centre, added after the
  // circle. The engine tests get the same 0.25 under a window fifty times wider.
  EXPECT_EQ(host.entities[1], MakeLine({1.75, 3}, {2.25, 3}, 0));
  EXPECT_EQ(host.entities[2], MakeLine({2, 2.75}, {2, 3.25}, 0));
  EXPECT_TRUE(host.settings.general.markCenterPoints);
  engine.ExecuteTool("tlDrawArcCW");
  EXPECT_EQ(host.prompt, " Arc center point ([m]ark center=yes):  ");
}

TEST_F(CircleTest, TypedRadiusAndDiameter) {
  struct Case {
    const char* option;
    double startX;
  };
  // The letter may be lower case and followed by a space, and D halves the value. A negative or
  // zero radius is taken as typed: R-2 puts the ends at (-2, 0), and R0 still makes an entity,
  // unlike a clicked point on the centre.
  for (const Case& c :
       {Case{"R3", 3}, Case{"r 1.5", 1.5}, Case{"D4", 2}, Case{"R-2", -2}, Case{"R0", 0}}) {
    // Each run appends to the list, so it is emptied to make index 0 this case's circle.
    host.entities.clear();
    engine.ExecuteTool("tlDrawCircle");
    Type({"0,0", c.option});
    ASSERT_EQ(host.entities.size(), 1u) << c.option;
    EXPECT_EQ(host.entities[0].start, (Point{c.startX, 0})) << c.option;
    EXPECT_EQ(host.entities[0].end, host.entities[0].start) << c.option;
    EXPECT_FALSE(engine.State().commandActive) << c.option;
  }
}

// A radius needs a centre. Before one is given, the option makes nothing and the command keeps
// waiting for the centre.
TEST_F(CircleTest, ARadiusOptionBeforeTheCenterIsIgnored) {
  engine.ExecuteTool("tlDrawCircle");
  Type({"R3"});
  EXPECT_TRUE(host.entities.empty());
  EXPECT_TRUE(engine.State().commandActive);
}

// A radius point on the centre ends the command with nothing made. The list is unchanged, so no
// step is recorded.
TEST_F(CircleTest, AZeroRadiusPointEndsWithNothing) {
  engine.ExecuteTool("tlDrawCircle");
  Type({"1,1", "1,1"});
  EXPECT_TRUE(host.entities.empty());
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(CircleTest, PreviewIsTheCircleTheClickMakes) {
  engine.ExecuteTool("tlDrawCircle");
  Type({"0,0"});
  // With Shift the ortho turns the radius point onto the x axis.
  const Overlay previewed = PreviewThenClick({3, 4}, kShiftKey);
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_EQ(host.entities[0].start, (Point{5, 0}));
  ExpectPreviewMatches(previewed, host.entities[0]);
  // While the radius is being set, the delta box is captioned Radius and shows the length to three
  // decimals.
  EXPECT_EQ(host.deltaCaption, "Radius");
  EXPECT_EQ(host.info[InfoBox::kDelta], "5.000");
}

using ArcTest = DrawTest;

// Centre (0, 0), start (1, 0), end (0, 5): the end is taken along the clicked direction onto the
// start's circle, giving (0, 1) to within rounding. The two tools differ only in the kind they
// store.
TEST_F(ArcTest, BothDirectionsFromTheSameClicks) {
  struct Case {
    const char* tool;
    EntityKind kind;
  };
  for (const Case& c : {Case{"tlDrawArcCW", EntityKind::kArcClockwise},
                        Case{"miDrawArcCCW", EntityKind::kArcCounterClockwise}}) {
    host.entities.clear();
    engine.ExecuteTool(c.tool);
    Type({"0,0"});
    EXPECT_EQ(host.prompt, " Arc start point ([m]ark center=no):  ");
    Type({"1,0"});
    EXPECT_EQ(host.prompt, " Arc end point ([m]ark center=no):  ");
    Type({"0,5"});
    ASSERT_EQ(host.entities.size(), 1u) << c.tool;
    const Entity& arc = host.entities[0];
    EXPECT_EQ(arc.kind, c.kind) << c.tool;
    EXPECT_EQ(arc.start, (Point{1, 0}));
    ExpectNear(arc.end, {0, 1});
    EXPECT_EQ(arc.center, (Point{0, 0}));
  }
}

// The start step is index 1, after the centre at 0. A start on the centre gives no radius, so the
// step and the prompt stay.
TEST_F(ArcTest, AStartOnTheCenterIsIgnored) {
  engine.ExecuteTool("tlDrawArcCCW");
  Type({"2,2", "2,2"});
  EXPECT_EQ(engine.State().commandStep, 1);
  EXPECT_EQ(host.prompt, " Arc start point ([m]ark center=no):  ");
}

// (7, 0) lies on the ray from the centre through the start (2, 0). The end therefore falls on the
// start, and the arc closes into a full circle.
TEST_F(ArcTest, AnEndOnTheStartDirectionGivesAFullCircle) {
  engine.ExecuteTool("tlDrawArcCW");
  Type({"0,0", "2,0", "7,0"});
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_EQ(host.entities[0].start, host.entities[0].end);
}

// Radius 3 about the origin. Pointer (0, 6) lies outside, so the guide from the centre runs to it;
// (-1, 0) lies inside, so the guide stops at (-3, 0).
TEST_F(ArcTest, PreviewShowsTheArcAndAGuideLine) {
  struct Case {
    Point pointer;
    Point guideEnd;
  };
  // Outside the circle the guide reaches the pointer; inside it stops on the circle.
  for (const Case& c : {Case{{0, 6}, {0, 6}}, Case{{-1, 0}, {-3, 0}}}) {
    host.entities.clear();
    engine.ExecuteTool("tlDrawArcCCW");
    Type({"0,0", "3,0"});
    const Overlay previewed = PreviewThenClick(c.pointer);
    ASSERT_EQ(host.entities.size(), 1u);
    ExpectPreviewMatches(previewed, host.entities[0]);
    ASSERT_EQ(previewed.lines.size(), 1u);
    EXPECT_EQ(previewed.lines[0].from, (Point{0, 0}));
    ExpectNear(previewed.lines[0].to, c.guideEnd);
  }
}

// Before any start point, the preview is the whole circle through the pointer: (0, 2) gives radius
// 2 about the centre.
TEST_F(ArcTest, PreviewAtTheStartStepIsTheCircleThroughThePointer) {
  engine.ExecuteTool("tlDrawArcCW");
  Type({"0,0"});
  // Buttons 0 makes a plain move with no button held.
  engine.MouseMove(At(host, {0, 2}, 0));
  ASSERT_EQ(host.overlay.arcs.size(), 1u);
  EXPECT_EQ(host.overlay.arcs[0].arc.center, (Point{0, 0}));
  EXPECT_DOUBLE_EQ(host.overlay.arcs[0].arc.radius, 2.0);
}

}  // namespace
}  // namespace quillane
