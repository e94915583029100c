// Angle conventions, point operations and the number helpers of the geometry kernel.
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Absolute tolerance for the angle and polar-point checks. It is three orders tighter than the
// 1e-9 used for the degree-valued turn checks.
constexpr double kEps = 1e-12;

// One direction (dx, dy) taken from the origin, and the angle in radians that PointAngle must
// return for it.
struct AngleCase {
  double dx;
  double dy;
  double expected;
};

class DirectionAngleTest : public testing::TestWithParam<AngleCase> {};

// Axis directions must come back as the kernel's own constants, bit for bit.
TEST_P(DirectionAngleTest, AnswersEveryDirectionInTheFullTurn) {
  const AngleCase& c = GetParam();
  // The angle runs from the first point towards the second. The zero vector row expects 0 rather
  // than an undefined result.
  const double angle = PointAngle(Point{0, 0}, Point{c.dx, c.dy});
  EXPECT_NEAR(angle, c.expected, kEps) << c.dx << "," << c.dy;
  // Every answer must fall in [0, kFullTurn). The row (1, -1e-9) checks that a direction just
  // below the +x axis wraps to just under a full turn instead of going negative.
  EXPECT_GE(angle, 0.0);
  EXPECT_LT(angle, kFullTurn);
}

// Each quadrant is covered, for example (1, 1) gives π/4 and (1, -1) gives kFullTurn − π/4.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectionAngleTest,
    testing::Values(AngleCase{0, 0, 0.0}, AngleCase{3, 0, 0.0}, AngleCase{0, 2, kQuarterTurn},
                    AngleCase{-2, 0, 3.141592653589795}, AngleCase{0, -3, 4.712388980384692},
                    AngleCase{1, 1, M_PI / 4}, AngleCase{-1, 1, 3 * M_PI / 4},
                    AngleCase{-1, -1, 5 * M_PI / 4}, AngleCase{1, -1, kFullTurn - M_PI / 4},
                    AngleCase{1, -1e-9, kFullTurn - 1e-9}));

// These use EXPECT_EQ, not NEAR. DirectionAngle takes the components directly, and the axis cases
// must equal the named constants exactly.
TEST(DirectionAngleTest, AxisDirectionsAreTheExactConstants) {
  EXPECT_EQ(DirectionAngle(0, 5), kQuarterTurn);
  EXPECT_EQ(DirectionAngle(-5, 0), kHalfTurn);
  EXPECT_EQ(DirectionAngle(0, -5), kThreeQuarterTurn);
}

// A path a → b → c, with the counter-clockwise bend at b in degrees and the expected TurnsLeft
// answer.
struct TurnCase {
  Point a, b, c;
  double degrees;
  bool left;
};

class TurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, MeasuresTheBendCounterClockwise) {
  const TurnCase& t = GetParam();
  // The table shows the scale of the measure: straight on gives 180, a left bend gives more (270),
  // a right bend gives less (90), and doubling back along a → b gives 0.
  EXPECT_NEAR(TurnAngleDegrees(t.a, t.b, t.c), t.degrees, 1e-9);
  EXPECT_EQ(TurnsLeft(t.a, t.b, t.c), t.left);
  // The Segment overload must agree with the three-point form.
  EXPECT_EQ(TurnsLeft(Segment{t.a, t.b}, t.c), t.left);
}

// In the last two rows, dipping 1e-7 below straight still counts as a left turn while dipping 1e-4
// does not. This shows TurnsLeft accepts nearly straight paths.
INSTANTIATE_TEST_SUITE_P(
    Table, TurnTest,
    testing::Values(TurnCase{{-1, 0}, {0, 0}, {1, 0}, 180, true},   // straight on
                    TurnCase{{-1, 0}, {0, 0}, {0, 1}, 270, true},   // bends left
                    TurnCase{{-1, 0}, {0, 0}, {0, -1}, 90, false},  // bends right
                    TurnCase{{0, 0}, {1, 0}, {0.5, 0}, 0, false},   // back between a and b
                    TurnCase{{-1, 0}, {0, 0}, {1, -1e-7}, 180 - 1e-7 / kDegree, true},
                    TurnCase{{-1, 0}, {0, 0}, {1, -1e-4}, 180 - 1e-4 / kDegree, false}));

TEST(PointOperationsTest, PolarRotateScaleAndTowards) {
  // PolarPoint(centre, radius, angle): from (1, 1), a length of 2 at a quarter turn lands at (1,
  // 3).
  const Point p = PolarPoint({1, 1}, 2, kQuarterTurn);
  EXPECT_NEAR(p.x, 1, kEps);
  EXPECT_NEAR(p.y, 3, kEps);

  // PolarSegment takes the angle before the length: from (1, 1), a half turn of length 3 ends at x
  // = 1 − 3 = −2.
  const Segment s = PolarSegment({1, 1}, kHalfTurn, 3);
  EXPECT_EQ(s.start, (Point{1, 1}));
  EXPECT_NEAR(s.end.x, -2, kEps);

  // Positive degrees turn counter-clockwise; a negative turn wraps into [0, 2π).
  const Point r = RotatePoint({1, 0}, {2, 0}, 90);
  // RotatePoint(centre, point, degrees): (2, 0) turned 90° about (1, 0) goes to (1, 1).
  EXPECT_NEAR(r.x, 1, 1e-12);
  EXPECT_NEAR(r.y, 1, 1e-12);
  const Point back = RotatePoint({0, 0}, {1, 0}, -90);
  EXPECT_NEAR(back.x, 0, 1e-12);
  EXPECT_NEAR(back.y, -1, 1e-12);

  // ScalePoint(centre, point, factor): (1, 1) + 2·((3, 2) − (1, 1)) = (5, 3).
  EXPECT_EQ(ScalePoint({1, 1}, {3, 2}, 2), (Point{5, 3}));
  // PointTowards moves a distance from the first point towards the second. A negative distance
  // moves away from it, and coincident points return the first point unchanged.
  EXPECT_EQ(PointTowards({0, 0}, {0, 4}, 1), (Point{0, 1}));
  EXPECT_EQ(PointTowards({0, 0}, {0, 4}, -1), (Point{0, -1}));
  EXPECT_EQ(PointTowards({2, 3}, {2, 3}, 5), (Point{2, 3}));
  EXPECT_DOUBLE_EQ(Distance({0, 0}, {3, 4}), 5);
}

TEST(PointOperationsTest, OffsetGoesLeftOfTheDirectionForPositiveDistances) {
  // For start → end along +x, the left side is +y. The whole segment shifts, and x is kept.
  const Segment left = OffsetSegment({{0, 0}, {2, 0}}, 1);
  EXPECT_NEAR(left.start.y, 1, 1e-12);
  EXPECT_NEAR(left.end.y, 1, 1e-12);
  EXPECT_NEAR(left.end.x, 2, 1e-12);
  // A negative distance goes right: for a segment heading +y, that is +x.
  const Segment right = OffsetSegment({{0, 0}, {0, 2}}, -1);
  EXPECT_NEAR(right.start.x, 1, 1e-12);
  EXPECT_NEAR(right.end.y, 2, 1e-12);
}

TEST(SegmentTest, FootLiesOnTheInfiniteLineAndZeroLengthGivesTheStart) {
  // Dropping (2, 0) onto the line y = x gives (1, 1).
  const Point foot = PerpendicularFoot({{0, 0}, {2, 2}}, {2, 0});
  EXPECT_NEAR(foot.x, 1, 1e-12);
  EXPECT_NEAR(foot.y, 1, 1e-12);
  // The foot is not clamped to the segment, so (5, 3) projects to (5, 0), past the end at (1, 0).
  const Point beyond = PerpendicularFoot({{0, 0}, {1, 0}}, {5, 3});
  EXPECT_NEAR(beyond.x, 5, 1e-12);
  EXPECT_NEAR(beyond.y, 0, 1e-12);
  EXPECT_EQ(PerpendicularFoot({{3, 4}, {3, 4}}, {9, 9}), (Point{3, 4}));
}

struct OnSegmentCase {
  Point p;
  bool on;
  double distance;
};

class SegmentDistanceTest : public testing::TestWithParam<OnSegmentCase> {};

// Segment (0,0)–(10,0). The ellipse test lets points near the middle stray further than points
// beyond the ends.
TEST_P(SegmentDistanceTest, UsesTheEllipseTestAndFallsBackToTheEnds) {
  const Segment s{{0, 0}, {10, 0}};
  const OnSegmentCase& c = GetParam();
  // For the segment (0, 0)–(10, 0), a point 0.1 off the middle counts as on but 0.2 does not. Past
  // an end, 0.002 counts as on but 0.003 does not.
  EXPECT_EQ(IsOnSegment(s, c.p), c.on) << c.p.x << "," << c.p.y;
  // The distance is clamped to the ends: (13, 4) is 5 from (10, 0), and (−3, −4) is 5 from (0, 0).
  EXPECT_NEAR(DistanceToSegment(s, c.p), c.distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentDistanceTest,
    testing::Values(OnSegmentCase{{5, 0}, true, 0}, OnSegmentCase{{5, 0.1}, true, 0.1},
                    OnSegmentCase{{5, 0.2}, false, 0.2},
                    OnSegmentCase{{10.002, 0}, true, 0},  // its own foot counts as on
                    OnSegmentCase{{10.003, 0}, false, 0.003}, OnSegmentCase{{13, 4}, false, 5},
                    OnSegmentCase{{-3, -4}, false, 5}));

TEST(SegmentTest, ZeroLengthSegmentDistanceIsThePointDistance) {
  // From (1, 1) to (4, 5) the offsets are 3 and 4, giving a distance of 5.
  EXPECT_DOUBLE_EQ(DistanceToSegment({{1, 1}, {1, 1}}, {4, 5}), 5);
}

TEST(ConversionTest, RecordsAndEntitiesRoundTrip) {
  Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {3, 0}, {0, 3}, {0, 0}, 7);
  arc.selected = true;
  arc.radius = 99;
  // ToArcRecord takes the radius from the centre-to-start distance, 3, and ignores the stored
  // radius of 99.
  const ArcRecord record = ToArcRecord(arc);
  EXPECT_DOUBLE_EQ(record.radius, 3);
  EXPECT_EQ(record.kind, EntityKind::kArcCounterClockwise);

  // The record carries only kind and geometry, so selected, chain and radius come back as zero.
  const Entity back = ToEntity(record);
  EXPECT_EQ(back.kind, arc.kind);
  EXPECT_EQ(back.start, arc.start);
  EXPECT_EQ(back.end, arc.end);
  EXPECT_EQ(back.center, arc.center);
  EXPECT_FALSE(back.selected);
  EXPECT_EQ(back.chain, 0);
  EXPECT_EQ(back.radius, 0);

  // ToSegment keeps start and end and drops the centre.
  EXPECT_EQ(ToSegment(arc), (Segment{{3, 0}, {0, 3}}));

  // A circle is a clockwise arc whose start and end coincide at centre + (radius, 0), here (4, 2).
  const Entity circle = CircleEntity({1, 2}, 3);
  EXPECT_EQ(circle.kind, EntityKind::kArcClockwise);
  EXPECT_EQ(circle.start, (Point{4, 2}));
  EXPECT_EQ(circle.end, circle.start);
  EXPECT_EQ(circle.center, (Point{1, 2}));
}

TEST(WidenBoxTest, TakesInPointsOnEverySide) {
  // The box starts as a single point at the origin, so the origin stays inside after widening.
  // Each corner grows only in the directions a new point requires.
  Box box{{0, 0}, {0, 0}};
  WidenBox(box, {-1, 2});
  WidenBox(box, {3, -4});
  EXPECT_EQ(box, (Box{{-1, -4}, {3, 2}}));
}

struct ArcCosCase {
  double x;
  double expected;
};

class ArcCosTest : public testing::TestWithParam<ArcCosCase> {};

TEST_P(ArcCosTest, CoversTheWholeRangeAndItsOutside) {
  // ArcCos clamps its input to [−1, 1], so −9 gives π and 1.5 gives 0 rather than the NaN that
  // std::acos would return.
  EXPECT_NEAR(ArcCos(GetParam().x), GetParam().expected, 1e-12) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Table, ArcCosTest,
                         testing::Values(ArcCosCase{1, 0}, ArcCosCase{0.5, M_PI / 3},
                                         ArcCosCase{0, M_PI / 2}, ArcCosCase{-0.5, 2 * M_PI / 3},
                                         ArcCosCase{-1, M_PI}, ArcCosCase{-9, M_PI},
                                         ArcCosCase{1.5, 0}));

// Three side lengths; the expected value is the angle opposite side c.
struct TriangleCase {
  double a, b, c;
  double expected;
};

class TriangleAngleTest : public testing::TestWithParam<TriangleCase> {};

TEST_P(TriangleAngleTest, AngleOppositeTheThirdSide) {
  const TriangleCase& t = GetParam();
  EXPECT_NEAR(TriangleAngle(t.a, t.b, t.c), t.expected, 1e-12);
}

// 3-4-5 gives a right angle. Both the flat case 1, 2, 3 and the case 3.00005 (past a + b by less
// than 0.0001) give 0. The impossible 1, 1, 5 and all-zero sides also give 0 instead of failing.
INSTANTIATE_TEST_SUITE_P(Table, TriangleAngleTest,
                         testing::Values(TriangleCase{3, 4, 5, M_PI / 2},
                                         TriangleCase{1, 1, 1, M_PI / 3},
                                         TriangleCase{2, 2, 2 * std::sqrt(2.0), M_PI / 2},
                                         TriangleCase{1, 2, 3, 0},        // flat
                                         TriangleCase{1, 2, 3.00005, 0},  // within 0.0001
                                         TriangleCase{1, 1, 5, 0},        // impossible
                                         TriangleCase{0, 0, 0, 0}));

}  // namespace
}  // namespace quillane
