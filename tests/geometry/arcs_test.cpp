// Sweeps, membership, three-point arcs, centres from a radius and extents of arcs.
#include "geometry/arcs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/list_queries.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Shorthands for the two arc kinds, which fill most rows of the tables below.
constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

// Each axis is checked on its own, so a point 1e-9 off in both x and y still passes with the
// default tolerance.
void ExpectNear(Point actual, Point expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// One table row: the arc kind, its two ends on the unit circle about the origin, and the sweep in
// radians it should report.
struct SweepCase {
  EntityKind kind;
  Point start, end;
  double sweep;
};

class ArcSweepTest : public testing::TestWithParam<SweepCase> {};

// All arcs about the origin with radius 1.
TEST_P(ArcSweepTest, FollowsTheArcsOwnDirection) {
  const SweepCase& c = GetParam();
  // Every row shares the centre (0,0), so only the kind and the ends pick the sweep.
  EXPECT_NEAR(ArcSweep(MakeArc(c.kind, c.start, c.end, {0, 0})), c.sweep, 1e-12);
}

// Worked rows: clockwise from (1,0) to (0,1) passes (0,-1) and (-1,0), which is three quarter
// turns, while counter-clockwise between the same ends is one quarter turn; equal ends give a
// whole turn; a line kind gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcSweepTest,
    testing::Values(SweepCase{kCw, {1, 0}, {0, 1}, 3 * kQuarterTurn},  // clockwise the long way
                    SweepCase{kCcw, {1, 0}, {0, 1}, kQuarterTurn},
                    SweepCase{kCw, {0, 1}, {1, 0}, kQuarterTurn},
                    SweepCase{kCcw, {0, 1}, {1, 0}, 3 * kQuarterTurn},
                    SweepCase{kCw, {1, 0}, {1, 0}, kFullTurn},  // start = end: full circle
                    SweepCase{kCcw, {0, -1}, {0, -1}, kFullTurn},
                    SweepCase{kCcw, {-1, 0}, {1, 0}, kHalfTurn},
                    SweepCase{EntityKind::kLine, {1, 0}, {0, 1}, 0}));

// SweepTo measures from the start in the arc's own direction: on the clockwise circle from (1,0),
// the point (0,-1) is a quarter turn on, and the start itself counts as a whole turn, not 0;
// (-5,0) shows that only the direction from the centre matters, not the distance.
TEST(ArcSweepTest, SweepToFollowsTheDirectionAndTheStartIsAWholeTurn) {
  const ArcRecord cw = ToArcRecord(MakeArc(kCw, {1, 0}, {1, 0}, {0, 0}));
  EXPECT_DOUBLE_EQ(SweepTo(cw, {1, 0}), kFullTurn);
  EXPECT_NEAR(SweepTo(cw, {0, -1}), kQuarterTurn, 1e-12);
  const ArcRecord ccw = ToArcRecord(MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0}));
  EXPECT_NEAR(SweepTo(ccw, {0, -1}), 3 * kQuarterTurn, 1e-12);
  EXPECT_NEAR(SweepTo(ccw, {-5, 0}), kHalfTurn, 1e-12);
}

// One row: the arc, an angle in radians about the centre, and whether IsAngleInSweep should accept
// it.
struct InSweepCase {
  EntityKind kind;
  Point start, end;
  double angle;
  bool inside;
};

class InSweepTest : public testing::TestWithParam<InSweepCase> {};

TEST_P(InSweepTest, EndsAreIncludedAndTheZeroDirectionIsCrossed) {
  const InSweepCase& c = GetParam();
  const ArcRecord record = ToArcRecord(MakeArc(c.kind, c.start, c.end, {0, 0}));
  // Streaming the angle names the failing row in the output.
  EXPECT_EQ(IsAngleInSweep(record, c.angle), c.inside) << c.angle;
}

// Unit points at 45° and 315°, for arcs whose sweep crosses the zero direction.
const Point kAt45{std::sqrt(0.5), std::sqrt(0.5)};
const Point kAt315{std::sqrt(0.5), -std::sqrt(0.5)};

// Clockwise from (1,0) to (0,1) covers angle 2.0 and excludes 0.5, the opposite of the
// counter-clockwise arc between the same ends; both ends count as inside, and a full circle
// accepts any angle, such as 4.0.
INSTANTIATE_TEST_SUITE_P(
    Table, InSweepTest,
    testing::Values(InSweepCase{kCcw, {1, 0}, {0, 1}, 0.5, true},
                    InSweepCase{kCcw, {1, 0}, {0, 1}, 0.0, true},           // start end
                    InSweepCase{kCcw, {1, 0}, {0, 1}, kQuarterTurn, true},  // end end
                    InSweepCase{kCcw, {1, 0}, {0, 1}, 2.0, false},
                    InSweepCase{kCw, {1, 0}, {0, 1}, 2.0, true},
                    InSweepCase{kCw, {1, 0}, {0, 1}, 0.5, false},
                    // Clockwise from 45° down through 0 to 315°.
                    InSweepCase{kCw, kAt45, kAt315, 0.1, true},
                    InSweepCase{kCw, kAt45, kAt315, 6.0, true},
                    InSweepCase{kCw, kAt45, kAt315, kHalfTurn, false},
                    // Counter-clockwise from 315° up through 0 to 45°.
                    InSweepCase{kCcw, kAt315, kAt45, 0.1, true},
                    InSweepCase{kCcw, kAt315, kAt45, kHalfTurn, false},
                    InSweepCase{kCw, {0, 1}, {0, 1}, 4.0, true}));  // full circle

// One row: a point and whether IsOnArc should accept it.
struct OnArcCase {
  Point p;
  bool on;
};

class IsOnArcTest : public testing::TestWithParam<OnArcCase> {};

// Quarter arc of radius 10 counter-clockwise from (10,0) to (0,10).
TEST_P(IsOnArcTest, AcceptsWithinThePointToleranceInsideTheSweep) {
  // The centre is the origin and the radius is 10.
  const ArcRecord record = ToArcRecord(MakeArc(kCcw, {10, 0}, {0, 10}, {0, 0}));
  EXPECT_EQ(IsOnArc(record, GetParam().p), GetParam().on);
}

// Points 0.004 off the radius pass and 0.006 off fail, so the accepted band lies between the two;
// at radius exactly 10, angle 3.0 fails because it lies outside the sweep of 0 to π/2.
INSTANTIATE_TEST_SUITE_P(Table, IsOnArcTest,
                         testing::Values(OnArcCase{PolarPoint({0, 0}, 10.004, 0.7), true},
                                         OnArcCase{PolarPoint({0, 0}, 9.996, 0.7), true},
                                         OnArcCase{PolarPoint({0, 0}, 10.006, 0.7), false},
                                         OnArcCase{PolarPoint({0, 0}, 9.994, 0.7), false},
                                         OnArcCase{PolarPoint({0, 0}, 10, 3.0), false}));

TEST(IsOnArcTest, AnyDirectionOfAFullCircle) {
  // Centre (1,1), radius 2; every sampled direction must accept a point 0.004 beyond the radius,
  // since a full circle has no sweep to leave.
  const ArcRecord circle = ToArcRecord(CircleEntity({1, 1}, 2));
  for (double angle : {0.0, 1.0, 3.0, 5.0, 6.2}) {
    EXPECT_TRUE(IsOnArc(circle, PolarPoint({1, 1}, 2.004, angle))) << angle;
  }
}

// Tangent angles follow the direction of travel: counter-clockwise at (1,0) heads up (π/2) and at
// (0,1) heads left (π); clockwise at (1,0) heads down, reported in the range from 0 to a whole
// turn.
TEST(TangentAngleTest, DirectionOfTravelAtBothEnds) {
  const Entity ccw = MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0});
  EXPECT_NEAR(StartTangentAngle(ccw), kRightAngle, 1e-12);
  EXPECT_NEAR(EndTangentAngle(ccw), kHalfTurn, 1e-12);
  const Entity cw = MakeArc(kCw, {1, 0}, {0, 1}, {0, 0});
  EXPECT_NEAR(StartTangentAngle(cw), kFullTurn - kRightAngle, 1e-12);  // wrapped up from −π/2
  // −π/2 of the short right angle against the slightly longer quarter turn lands a hair below
  // 0 and wraps to just under a whole turn: the same direction.
  EXPECT_NEAR(std::remainder(EndTangentAngle(cw), 2 * M_PI), 0, 1e-12);
  // Counter-clockwise at 270° wraps down to 0 instead of reaching a whole turn.
  EXPECT_NEAR(StartTangentAngle(MakeArc(kCcw, {0, -1}, {1, 0}, {0, 0})), 0, 1e-12);
}

TEST(ArcFromAnglesTest, DegreesFromTheCentre) {
  // Angles here are in degrees: centre (1,1) and radius 2 put 90° at (1,3) and 180° at (-1,1).
  const ArcEnds ends = ArcFromAngles({1, 1}, 2, 90, 180);
  ExpectNear(ends.start, {1, 3});
  ExpectNear(ends.end, {-1, 1});
}

TEST(ArcThroughPointsTest, CircleThroughThreePointsLeavesTheKindOpen) {
  // Three points on the unit circle give centre (0,0) and radius 1; start and end are the first
  // and third points exactly, and the kind stays kSegmentLine so the caller picks the direction.
  const ArcRecord record = ArcThroughPoints({1, 0}, {0, 1}, {-1, 0});
  ExpectNear(record.center, {0, 0});
  EXPECT_NEAR(record.radius, 1, 1e-12);
  EXPECT_EQ(record.start, (Point{1, 0}));
  EXPECT_EQ(record.end, (Point{-1, 0}));
  EXPECT_EQ(record.kind, EntityKind::kSegmentLine);
}

// Three points that are collinear or very nearly so, in the order start, through, end.
struct CapCase {
  Point start, through, end;
};

class RadiusCapTest : public testing::TestWithParam<CapCase> {};

// Collinear or nearly collinear points: radius 500, centre left of start→end.
TEST_P(RadiusCapTest, CapsTheRadiusAndPutsTheCentreLeft) {
  const CapCase& c = GetParam();
  const ArcRecord record = ArcThroughPoints(c.start, c.through, c.end);
  // The radius must equal the cap exactly; the distance checks below take that cap to be 500.
  EXPECT_DOUBLE_EQ(record.radius, kThreePointRadiusCap);
  EXPECT_NEAR(Distance(record.center, c.start), 500, 1e-9);
  EXPECT_NEAR(Distance(record.center, c.end), 500, 1e-9);
  // The centre sits left of start→end whichever way the middle point bulges: the second row bulges
  // right and the third runs the other way.
  EXPECT_TRUE(TurnsLeft(c.start, c.end, record.center));
}

INSTANTIATE_TEST_SUITE_P(Table, RadiusCapTest,
                         testing::Values(CapCase{{0, 0}, {1, 0}, {2, 0}},        // parallel
                                         CapCase{{0, 0}, {1, -0.0001}, {2, 0}},  // bulges right
                                         CapCase{{2, 0}, {1, 0.0001}, {0, 0}}));

TEST(RadiusCapTest, CollinearPointsGiveTheCentreStraightAboveTheMiddle) {
  const ArcRecord record = ArcThroughPoints({0, 0}, {1, 0}, {2, 0});
  // The chord (0,0)→(2,0) has half-length 1, so the centre lies on x = 1 at height √(500² − 1²) by
  // Pythagoras.
  ExpectNear(record.center, {1, std::sqrt(500.0 * 500.0 - 1)});
}

// One row: kind, signed radius, expected centre and return value for the chord (−1,0)→(1,0).
struct CenterCase {
  EntityKind kind;
  double radius;
  Point center;
  bool result;
};

class CenterFromRadiusTest : public testing::TestWithParam<CenterCase> {};

// Chord (−1,0)→(1,0).
TEST_P(CenterFromRadiusTest, SideFollowsKindAndSign) {
  const CenterCase& c = GetParam();
  // Only start, end, radius and kind are set; the centre is left for CenterFromRadius to write.
  ArcRecord record;
  record.start = {-1, 0};
  record.end = {1, 0};
  record.radius = c.radius;
  record.kind = c.kind;
  EXPECT_EQ(CenterFromRadius(record), c.result);
  ExpectNear(record.center, c.center);
  // The stored radius is the absolute value of the one given.
  EXPECT_DOUBLE_EQ(record.radius, std::fabs(c.radius));

  // The entity starts with centre (9,9), so the check proves the overload overwrites it.
  Entity entity = MakeArc(c.kind, {-1, 0}, {1, 0}, {9, 9});
  EXPECT_EQ(CenterFromRadius(entity, c.radius), c.result);
  ExpectNear(entity.center, c.center);
}

// Half-chord 1 and radius 2 put the centre √(4 − 1) = √3 from the chord's midpoint.
const double kRoot3 = std::sqrt(3.0);

// A positive radius puts the centre below for clockwise and above for counter-clockwise, and a
// negative radius swaps the side; non-arc kinds go above with either sign; a radius of 0.5,
// shorter than the half-chord, still returns true, and the centre falls on the midpoint.
INSTANTIATE_TEST_SUITE_P(
    Table, CenterFromRadiusTest,
    testing::Values(CenterCase{kCw, 2, {0, -kRoot3}, true}, CenterCase{kCcw, 2, {0, kRoot3}, true},
                    CenterCase{kCw, -2, {0, kRoot3}, true},
                    CenterCase{kCcw, -2, {0, -kRoot3}, true},
                    CenterCase{EntityKind::kSegmentLine, 2, {0, kRoot3}, true},  // left side
                    CenterCase{EntityKind::kLine, -2, {0, kRoot3}, true},
                    CenterCase{kCw, 0.5, {0, 0}, true},   // too small: chord midpoint
                    CenterCase{kCcw, 1, {0, 0}, true}));  // exactly a half circle

// Equal ends give no chord to place a centre on, so the call fails, the centre becomes the start
// and the radius is still made positive.
TEST(CenterFromRadiusTest, CoincidingEndsPutTheCentreOnTheStartAndFail) {
  ArcRecord record;
  record.start = record.end = {2, 3};
  record.radius = -4;
  record.kind = kCw;
  EXPECT_FALSE(CenterFromRadius(record));
  EXPECT_EQ(record.center, (Point{2, 3}));
  EXPECT_DOUBLE_EQ(record.radius, 4);
}

// One row: a unit or radius-2 arc about the origin and its expected bounding box.
struct ExtentsCase {
  EntityKind kind;
  Point start, end;
  Box box;
};

class ArcExtentsTest : public testing::TestWithParam<ExtentsCase> {};

TEST_P(ArcExtentsTest, TakesInTheAxisPointsOfTheSweep) {
  const ExtentsCase& c = GetParam();
  const Box box = ArcExtents(MakeArc(c.kind, c.start, c.end, {0, 0}));
  ExpectNear(box.min, c.box.min);
  ExpectNear(box.max, c.box.max);
}

// Worked rows: the counter-clockwise quarter's box comes from its ends alone, (0,0)–(1,1); the
// clockwise three-quarter arc crosses (0,-1) and (-1,0), which fills the whole box; 315° to 45°
// crosses (1,0), so x reaches 1.
INSTANTIATE_TEST_SUITE_P(Table, ArcExtentsTest,
                         testing::Values(ExtentsCase{kCcw, {1, 0}, {0, 1}, {{0, 0}, {1, 1}}},
                                         ExtentsCase{kCw, {1, 0}, {0, 1}, {{-1, -1}, {1, 1}}},
                                         ExtentsCase{kCw, {2, 0}, {2, 0}, {{-2, -2}, {2, 2}}},
                                         ExtentsCase{kCcw,
                                                     kAt315,
                                                     kAt45,
                                                     {{std::sqrt(0.5), -std::sqrt(0.5)},
                                                      {1, std::sqrt(0.5)}}}));

TEST(DistanceToArcTest, RadialInsideTheSweepAndToTheEndsOutside) {
  // Quarter arc of radius 1 about the origin from (1,0) to (0,1): (2,2) lies in the sweep, so its
  // distance is radial, 2√2 − 1; the centre is 1 away.
  const Entity arc = MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0});
  EXPECT_NEAR(DistanceToArc(arc, {2, 2}), 2 * std::sqrt(2.0) - 1, 1e-12);
  EXPECT_NEAR(DistanceToArc(arc, {0, 0}), 1, 1e-12);
  EXPECT_NEAR(DistanceToArc(arc, {-3, 1}), 3, 1e-12);  // nearer to the end (0,1)
  EXPECT_NEAR(DistanceToArc(arc, {1, -2}), 2, 1e-12);  // nearer to the start (1,0)
  EXPECT_NEAR(DistanceToArc(CircleEntity({0, 0}, 1), {0, -3}), 2, 1e-12);
}

// An empty list gives the zero box; the lines add (5,5), (6,7), (7,5) and (6,5), and the arc adds
// (0,0)–(1,1), which gives (0,0)–(7,7).
TEST(ListExtentsTest, LinesByTheirEndsArcsByTheirExtents) {
  EXPECT_EQ(ListExtents({}), (Box{{0, 0}, {0, 0}}));
  const EntityList list = {MakeLine({5, 5}, {6, 7}), MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0}),
                           MakeLine({7, 5}, {6, 5})};
  EXPECT_EQ(ListExtents(list), (Box{{0, 0}, {7, 7}}));
}

// Positions count from 1: the expected 4 is list[3].
TEST(NearestSelectedTest, OnlySelectedEntriesAndTheLaterWinsTies) {
  EntityList list = {MakeLine({0, 0}, {10, 0}), MakeLine({0, 2}, {10, 2}),
                     MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0}), MakeLine({0, 4}, {10, 4})};
  // No entry is selected yet, so there is no result.
  EXPECT_FALSE(NearestSelected(list, {5, 1}).has_value());

  list[1].selected = true;
  list[3].selected = true;
  auto nearest = NearestSelected(list, {5, 3});  // equally near to entries 2 and 4
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->position, 4);
  EXPECT_NEAR(nearest->distance, 1, 1e-12);

  list[2].selected = true;
  nearest = NearestSelected(list, {0.1, 0.1});  // entry 1 is nearer but not selected
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->position, 3);
  // The arc's radius is 1 and the point lies √0.02 from its centre, inside the circle, so the
  // distance is 1 − √0.02.
  EXPECT_NEAR(nearest->distance, 1 - std::sqrt(0.02), 1e-12);
}

}  // namespace
}  // namespace quillane
