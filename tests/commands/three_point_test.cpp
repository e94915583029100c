// Circle 3 Point and the three-point arcs: circles through three points and on a diameter, arcs
// that pass their middle point in either click order, the typed radius and the degenerate points.
#include <cmath>

#include "draw_fixture.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

using Circle3PointTest = DrawTest;

TEST_F(Circle3PointTest, CircleThroughThreePoints) {
  engine.ExecuteTool("tlDrawCircle3Pt");
  EXPECT_EQ(host.prompt, " First point on circle ([m]ark center=no):  ");
  // Two points on the unit circle; the prompt after them asks for the third.
  Type({"1,0", "0,1"});
  EXPECT_EQ(host.prompt, " Third point on circle ([m]ark center=no):  ");
  Type({"-1,0"});
  ASSERT_EQ(host.entities.size(), 1u);
  const Entity& circle = host.entities[0];
  ExpectNear(circle.center, {0, 0});
  // The circle form: start = end on the right of the centre, clockwise.
  EXPECT_EQ(circle.start, circle.end);
  EXPECT_EQ(circle.kind, EntityKind::kArcClockwise);
  ExpectNear(circle.start, {circle.center.x + 1, circle.center.y});
  EXPECT_FALSE(engine.State().commandActive);
}

TEST_F(Circle3PointTest, ThirdPointOnEitherEarlierPointGivesTheDiameterCircle) {
  // A third point equal to either earlier point makes (0, 2)–(4, 2) a diameter: centre (2, 2),
  // radius 2.
  for (const char* third : {"4,2", "0,2"}) {
    host.entities.clear();
    engine.ExecuteTool("tlDrawCircle3Pt");
    Type({"0,2", "4,2", third});
    ASSERT_EQ(host.entities.size(), 1u) << third;
    EXPECT_EQ(host.entities[0], CircleEntity({2, 2}, 2)) << third;
  }
}

TEST_F(Circle3PointTest, ASecondPointOnTheFirstIsIgnored) {
  engine.ExecuteTool("tlDrawCircle3Pt");
  Type({"1,1", "1,1"});
  // The step stays at 1, so the repeated point was not taken as the second.
  EXPECT_EQ(engine.State().commandStep, 1);
}

TEST_F(Circle3PointTest, CollinearPointsGiveTheCappedRadius) {
  engine.ExecuteTool("tlDrawCircle3Pt");
  // Collinear points have no finite circle, so the radius is limited to kThreePointRadiusCap.
  Type({"0,0", "1,0", "2,0"});
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_NEAR(Distance(host.entities[0].center, host.entities[0].start), kThreePointRadiusCap,
              1e-9);
}

TEST_F(Circle3PointTest, PreviewsMatchTheClick) {
  engine.ExecuteTool("tlDrawCircle3Pt");
  Type({"0,0"});
  // With only one point fixed, the preview treats the pointer and the first point as a diameter,
  // giving centre (2, 0).
  engine.MouseMove(At(host, {4, 0}, 0));
  ASSERT_EQ(host.overlay.arcs.size(), 1u);
  EXPECT_EQ(host.overlay.arcs[0].arc.center, (Point{2, 0}));
  Type({"4,0"});
  const Overlay previewed = PreviewThenClick({2, 3});
  ASSERT_EQ(host.entities.size(), 1u);
  ExpectPreviewMatches(previewed, host.entities[0]);
}

using Arc3PointTest = DrawTest;

TEST_F(Arc3PointTest, TheArcPassesItsMiddlePointInEitherClickOrder) {
  // The middle point is typed either second or third. In both orders the arc runs from (1, 0) to
  // (-1, 0) through (0, 1).
  for (const char* middle : {"0,1", "-1,0"}) {
    host.entities.clear();
    engine.ExecuteTool("tlDrawArcCCW3Pt");
    Type({"1,0", middle});
    EXPECT_EQ(host.prompt, " Third point on arc or [r]adius ([m]ark center=no):  ");
    Type({std::string(middle) == "0,1" ? "-1,0" : "0,1"});
    ASSERT_EQ(host.entities.size(), 1u) << middle;
    const Entity& arc = host.entities[0];
    EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
    EXPECT_EQ(arc.start, (Point{1, 0}));
    EXPECT_EQ(arc.end, (Point{-1, 0}));
    ExpectNear(arc.center, {0, 0});
    EXPECT_TRUE(IsOnArc(ToArcRecord(arc), {0, 1})) << middle;
  }
}

TEST_F(Arc3PointTest, ClockwiseGoesTheOtherWayRound) {
  engine.ExecuteTool("tlDrawArcCW3Pt");
  // Clockwise from (1, 0) through (0, -1) to (-1, 0) is the lower half; (0, 1) is not on it.
  Type({"1,0", "0,-1", "-1,0"});
  ASSERT_EQ(host.entities.size(), 1u);
  const Entity& arc = host.entities[0];
  EXPECT_EQ(arc.kind, EntityKind::kArcClockwise);
  EXPECT_EQ(arc.end, (Point{-1, 0}));
  EXPECT_TRUE(IsOnArc(ToArcRecord(arc), {0, -1}));
  EXPECT_FALSE(IsOnArc(ToArcRecord(arc), {0, 1}));
}

TEST_F(Arc3PointTest, TypedRadiusRunsFromTheFirstToTheSecondPoint) {
  engine.ExecuteTool("tlDrawArcCW3Pt");
  // "R5" replaces the third point. The chord from (0, 0) to (4, 0) has half-length 2, so the
  // centre lies 3 from the midpoint (2, 0), at (2, ±3).
  Type({"0,0", "4,0", "R5"});
  ASSERT_EQ(host.entities.size(), 1u);
  const Entity& arc = host.entities[0];
  EXPECT_EQ(arc.start, (Point{0, 0}));
  EXPECT_EQ(arc.end, (Point{4, 0}));
  EXPECT_NEAR(Distance(arc.center, arc.start), 5.0, 1e-9);
  EXPECT_NEAR(Distance(arc.center, arc.end), 5.0, 1e-9);
  EXPECT_EQ(arc.kind, EntityKind::kArcClockwise);
}

TEST_F(Arc3PointTest, ARadiusTooSmallMakesAHalfCircle) {
  engine.ExecuteTool("tlDrawArcCCW3Pt");
  // A radius of 1 is below the half-chord of 2, so the centre falls on the midpoint (2, 0) and the
  // radius becomes 2.
  Type({"0,0", "4,0", "R1"});
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_EQ(host.entities[0].center, (Point{2, 0}));
}

TEST_F(Arc3PointTest, ARadiusAfterCoincidingPointsIsIgnored) {
  engine.ExecuteTool("tlDrawArcCCW3Pt");
  // Coinciding points give no chord, so the radius is refused and the command keeps waiting.
  Type({"1,1", "1,1", "R2"});
  EXPECT_TRUE(host.entities.empty());
  EXPECT_TRUE(engine.State().commandActive);
}

TEST_F(Arc3PointTest, CoincidingFirstPointsGiveTheCircleBackToTheStart) {
  engine.ExecuteTool("tlDrawArcCCW3Pt");
  Type({"1,1", "1,1", "1,1"});
  EXPECT_TRUE(host.entities.empty());
  EXPECT_TRUE(engine.State().commandActive);
  // After erasing the third (1, 1), the point (1, 5) makes (1, 1)–(1, 5) a diameter: a full circle
  // about (1, 3) starting and ending at (1, 1).
  EraseTyped();
  Type({"1,5"});
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_EQ(host.entities[0], MakeArc(EntityKind::kArcCounterClockwise, {1, 1}, {1, 1}, {1, 3}));
}

TEST_F(Arc3PointTest, PreviewMatchesTheClick) {
  // One third point lies above the chord and one below, so the check covers both sweeps.
  for (Point third : {Point{0, 3}, Point{-2, -1}}) {
    host.entities.clear();
    engine.ExecuteTool("tlDrawArcCW3Pt");
    Type({"3,0", "-3,0"});
    const Overlay previewed = PreviewThenClick(third);
    ASSERT_EQ(host.entities.size(), 1u);
    ExpectPreviewMatches(previewed, host.entities[0]);
  }
}

}  // namespace
}  // namespace quillane
