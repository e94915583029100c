// Line and Rectangle: runs of segments with their typed length and angle, ortho steps, the
// rectangle's four sides, and previews that agree with the click.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_helpers.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Each test owns a fresh host and an engine bound to it, so no drawing or lock carries over
// between tests.
class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0.2 units per pixel: every whole-unit point sits on a pixel.
    host.SetWindow(-20, -20, 40, 40);
  }

  // Ends found by trigonometry are compared within 1e-5; whole-unit ends pass a tolerance of 0 and
  // so must match exactly. Every segment must also be a plain line and unselected.
  void ExpectSegment(std::size_t index, Point start, Point end, double tolerance = 1e-5) {
    ASSERT_LT(index, host.entities.size());
    const Entity& e = host.entities[index];
    EXPECT_NEAR(e.start.x, start.x, tolerance);
    EXPECT_NEAR(e.start.y, start.y, tolerance);
    EXPECT_NEAR(e.end.x, end.x, tolerance);
    EXPECT_NEAR(e.end.y, end.y, tolerance);
    EXPECT_EQ(e.kind, EntityKind::kLine);
    EXPECT_FALSE(e.selected);
  }

  FakeHost host;
  // Declared after host so the host is built before the engine takes a reference to it.
  CommandEngine engine{host};
};

// Three clicks make two segments. Escape ends the run, which gives a single recorded step with
// code 10. Both new segments take chain 8, one above the existing 7.
TEST_F(LineTest, ClicksMakeConnectedSegmentsOfOneNewChain) {
  host.entities = {MakeLine({-5, -5}, {-4, -5}, 7)};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("tlDrawLine");
  for (Point p : {Point{0, 0}, Point{10, 0}, Point{10, 10}}) Click(engine, host, p);
  engine.EscapePressed();
  ASSERT_EQ(host.entities.size(), 3u);
  ExpectSegment(1, {0, 0}, {10, 0}, 0);
  ExpectSegment(2, {10, 0}, {10, 10}, 0);
  EXPECT_EQ(host.entities[1].chain, 8);
  EXPECT_EQ(host.entities[2].chain, 8);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 10);
}

// With the angle locked at 30°, typing the length finishes the segment at once: (10·cos 30°,
// 10·sin 30°) = (8.660, 5). Both locks then clear for the next segment.
TEST_F(LineTest, AngleThenLengthCreatesTheSegmentAtOnce) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  EXPECT_EQ(host.prompt, " Line end point ([l]ength, [a]ngle):  ");
  TypeLine(engine, "a30");
  EXPECT_EQ(host.prompt, " Line end point ([l]ength, [a]ngle=30.0):  ");
  EXPECT_TRUE(host.entities.empty());
  TypeLine(engine, "l10");
  ExpectSegment(0, {0, 0}, {10 * std::cos(kDegree * 30), 5});
  EXPECT_EQ(host.prompt, " Line end point ([l]ength, [a]ngle):  ");
  // The next segment starts where this one ended.
  EXPECT_EQ(engine.State().commandPoints[0], host.entities[0].end);
  EXPECT_FALSE(engine.State().lineLengthLock.set);
  EXPECT_FALSE(engine.State().lineAngleLock.set);
}

// The length 5 from (1, 1) at 90° ends at (1, 6).
TEST_F(LineTest, LengthThenAngleNinetyGoesStraightUp) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "1,1");
  TypeLine(engine, "L5");
  EXPECT_EQ(host.prompt, " Line end point ([l]ength=5.0, [a]ngle):  ");
  TypeLine(engine, "A90");
  ExpectSegment(0, {1, 1}, {1, 6}, 0);
}

// The pointer (4, 4) sets the direction, 45°, and the locked length 5 sets the distance: 5/√2 =
// 3.5355339 on each axis. The information band still shows √32 = 5.657, the unlocked distance to
// the pointer.
TEST_F(LineTest, ALockedLengthKeepsTheClickDirection) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  TypeLine(engine, "L5");
  engine.MouseMove(At(host, {4, 4}, 0));
  ASSERT_EQ(host.overlay.lines.size(), 1u);
  const Point previewed = host.overlay.lines[0].to;
  Click(engine, host, {4, 4});
  ExpectSegment(0, {0, 0}, {3.5355339, 3.5355339});
  EXPECT_EQ(host.entities[0].end, previewed);
  // The information band shows the unlocked line to the pointer.
  EXPECT_EQ(host.info[InfoBox::kLength], "5.657");
}

// The click (3, 4) is 5 from the start, and the 90° lock turns that distance straight up to (0,
// 5).
TEST_F(LineTest, ALockedAngleKeepsTheClickDistance) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  TypeLine(engine, "A 90");
  TypeLine(engine, "3,4");
  ExpectSegment(0, {0, 0}, {0, 5});
}

// Zero, negative and non-numeric lengths leave no lock. The backspace loop relies on the key no
// longer passing once only the prompt is left on the line.
TEST_F(LineTest, ALengthOfZeroOrLessIsNotLocked) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  for (const char* option : {"L0", "L-3", "LX"}) {
    TypeLine(engine, option);
    EXPECT_FALSE(engine.State().lineLengthLock.set) << option;
    // Erase the refused option down to the prompt.
    while (engine.CommandLineKey(LineKey::kBackspace, "").passed) {
    }
  }
  EXPECT_EQ(engine.CommandLineModel().Text(), " Line end point ([l]ength, [a]ngle):  ");
}

TEST_F(LineTest, OptionsAreRefusedBeforeTheStartPoint) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "L5");
  EXPECT_FALSE(engine.State().lineLengthLock.set);
}

// Typing the start again as the end makes no entity, yet the command stays at step 1 and the next
// point still starts from (2, 2).
TEST_F(LineTest, AZeroLengthSegmentIsSkippedButTheRunGoesOn) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "2,2");
  TypeLine(engine, "2,2");
  EXPECT_TRUE(host.entities.empty());
  EXPECT_EQ(engine.State().commandStep, 1);
  TypeLine(engine, "3,2");
  ExpectSegment(0, {2, 2}, {3, 2}, 0);
}

TEST_F(LineTest, StartingLineAgainClearsTheLocks) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  TypeLine(engine, "L5");
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  EXPECT_EQ(host.prompt, " Line end point ([l]ength, [a]ngle):  ");
}

// Ortho keeps the pointer's distance and turns it onto an axis: (10, 4) gives (√116, 0); (4, 4) is
// a tie between the axes and goes to x; (−3, 9) goes onto y as (0, √90). The click must land on
// the point the preview showed.
TEST_F(LineTest, OrthoWithShiftPreviewsAndCreatesTheSamePoint) {
  struct Case {
    Point pointer;
    Point expected;
  };
  for (const Case& c : {Case{{10, 4}, {std::hypot(10, 4), 0}}, Case{{4, 4}, {std::hypot(4, 4), 0}},
                        Case{{-3, 9}, {0, std::hypot(3, 9)}}}) {
    host.entities.clear();
    engine.ExecuteTool("tlDrawLine");
    TypeLine(engine, "0,0");
    engine.MouseMove(At(host, c.pointer, 0, kShiftKey));
    ASSERT_EQ(host.overlay.lines.size(), 1u);
    EXPECT_NEAR(host.overlay.lines[0].to.x, c.expected.x, 1e-6);
    EXPECT_NEAR(host.overlay.lines[0].to.y, c.expected.y, 1e-6);
    Click(engine, host, c.pointer, kLeftButton, kShiftKey);
    ASSERT_EQ(host.entities.size(), 1u);
    EXPECT_EQ(host.entities[0].end, host.overlay.lines[0].to);
    engine.EscapePressed();
  }
}

TEST_F(LineTest, WithoutShiftThereIsNoOrtho) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  Click(engine, host, {10, 4});
  ExpectSegment(0, {0, 0}, {10, 4}, 0);
}

// The pointer near the end (10, 4) of the existing line snaps there, and the snapped point is used
// without ortho turning it onto an axis.
TEST_F(LineTest, AnObjectSnapIsUsedAsItIsEvenWithShift) {
  host.entities = {MakeLine({10, 4}, {12, 8})};
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  engine.MouseMove(At(host, {10.2, 4.2}, 0, kShiftKey));
  ASSERT_EQ(host.overlay.markers.size(), 1u);
  EXPECT_TRUE(host.overlay.markers[0].snapped);
  EXPECT_EQ(host.overlay.markers[0].tag, "End");
  EXPECT_EQ(host.overlay.markers[0].at, (Point{10, 4}));
  Click(engine, host, {10.2, 4.2}, kLeftButton, kShiftKey);
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.entities[1].end, (Point{10, 4}));
}

// With object snap off, clicks round to whole units: (2.4, −2.6) becomes (2, −3) and (5.6, 1.2)
// becomes (6, 1). The band shows both points to three decimals.
TEST_F(LineTest, MousePointsSnapToTheGrid) {
  host.settings.general.objectSnapOn = false;
  engine.ExecuteTool("tlDrawLine");
  Click(engine, host, {2.4, -2.6});
  EXPECT_EQ(engine.State().commandPoints[0], (Point{2, -3}));
  engine.MouseMove(At(host, {5.6, 1.2}, 0));
  ASSERT_EQ(host.overlay.markers.size(), 1u);
  EXPECT_FALSE(host.overlay.markers[0].snapped);
  EXPECT_EQ(host.overlay.markers[0].at, (Point{6, 1}));
  EXPECT_EQ(host.info[InfoBox::kStart], "2.000, -3.000");
  EXPECT_EQ(host.info[InfoBox::kEnd], "6.000, 1.000");
}

TEST_F(LineTest, AtTheStartOnlyTheMarkerIsDrawn) {
  engine.ExecuteTool("tlDrawLine");
  engine.MouseMove(At(host, {3, 3}, 0));
  EXPECT_TRUE(host.overlay.lines.empty());
  EXPECT_EQ(host.overlay.markers.size(), 1u);
}

// Starting from the first corner, the sides run up, across, down and back, in that order, and the
// four preview lines come in the same order. All four take chain 3, one above the existing 2, and
// the rectangle is recorded as a single step with code 13.
TEST_F(LineTest, RectangleMakesFourSidesOfOneChainFromTheFirstCorner) {
  host.entities = {MakeLine({-5, -5}, {-4, -5}, 2)};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("tlDrawRectangle");
  TypeLine(engine, "0,0");
  EXPECT_EQ(host.prompt, " Opposite corner:  ");
  engine.MouseMove(At(host, {4, 2}, 0));
  const std::vector<OverlayLine> preview = host.overlay.lines;
  EXPECT_EQ(host.info[InfoBox::kDelta], "4.000, 2.000");
  Click(engine, host, {4, 2});
  ASSERT_EQ(host.entities.size(), 5u);
  ExpectSegment(1, {0, 0}, {0, 2}, 0);
  ExpectSegment(2, {0, 2}, {4, 2}, 0);
  ExpectSegment(3, {4, 2}, {4, 0}, 0);
  ExpectSegment(4, {4, 0}, {0, 0}, 0);
  ASSERT_EQ(preview.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(host.entities[i + 1].chain, 3);
    EXPECT_EQ(preview[i].from, host.entities[i + 1].start);
    EXPECT_EQ(preview[i].to, host.entities[i + 1].end);
  }
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 13);
}

// Corners that coincide end the command with no sides and no step.
TEST_F(LineTest, ARectangleOfNoSizeEndsWithoutAnything) {
  engine.ExecuteTool("tlDrawRectangle");
  TypeLine(engine, "1,1");
  TypeLine(engine, "1,1");
  EXPECT_TRUE(host.entities.empty());
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(LineTest, RectangleOppositeCornerTakesOrtho) {
  engine.ExecuteTool("tlDrawRectangle");
  TypeLine(engine, "0,0");
  Click(engine, host, {10, 4}, kLeftButton, kShiftKey);
  // The corner turned onto the x axis: two sides of zero length, as drawn.
  ASSERT_EQ(host.entities.size(), 4u);
  // With no earlier entities, index 1 is the second side, which runs along the x axis to the
  // turned corner.
  EXPECT_NEAR(host.entities[1].end.x, std::hypot(10, 4), 1e-6);
  EXPECT_NEAR(host.entities[1].end.y, 0, 1e-9);
}

}  // namespace
}  // namespace quillane
