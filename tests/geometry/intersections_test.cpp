// Meeting points of lines and circles, tangents from points and between circles, and the circles
// of a given radius that touch two entities, in the order callers depend on.
#include "geometry/intersections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/arcs.h"

namespace quillane {
namespace {

void ExpectNear(Point actual, Point expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

ArcRecord Circle(Point center, double radius) {
  return ToArcRecord(CircleEntity(center, radius));
}

TEST(IntersectLinesTest, CrossingOfInfiniteLines) {
  const auto x = IntersectLines({{0, 0}, {1, 1}}, {{3, 0}, {2, 1}});
  ASSERT_TRUE(x.has_value());
  ExpectNear(*x, {1.5, 1.5});
  const auto far = IntersectLines({{0, 0}, {1, 0}}, {{5, 1}, {5, 2}});  // beyond both segments
  ASSERT_TRUE(far.has_value());
  ExpectNear(*far, {5, 0});
}

TEST(IntersectLinesTest, ParallelCoincidentAndZeroLengthLinesNeverMeet) {
  EXPECT_FALSE(IntersectLines({{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}));
  EXPECT_FALSE(IntersectLines({{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}));
  EXPECT_FALSE(IntersectLines({{0, 0}, {0, 0}}, {{0, 1}, {1, 1}}));
}

struct LineCircleCase {
  Segment line;
  ArcRecord circle;
  MeetKind kind;
  Point first, second;
};

class IntersectLineCircleTest : public testing::TestWithParam<LineCircleCase> {};

TEST_P(IntersectLineCircleTest, FirstIsFartherAlongTheLine) {
  const LineCircleCase& c = GetParam();
  const Meeting m = IntersectLineCircle(c.line, c.circle);
  ASSERT_EQ(m.kind, c.kind);
  if (c.kind == MeetKind::kNone) return;
  ExpectNear(m.first, c.first);
  if (c.kind == MeetKind::kTwoPoints) ExpectNear(m.second, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntersectLineCircleTest,
    testing::Values(
        LineCircleCase{{{-5, 0}, {5, 0}}, Circle({0, 3}, 5), MeetKind::kTwoPoints, {4, 0}, {-4, 0}},
        LineCircleCase{{{5, 0}, {-5, 0}}, Circle({0, 3}, 5), MeetKind::kTwoPoints, {-4, 0}, {4, 0}},
        // Touching within 0.0001: the foot of the perpendicular.
        LineCircleCase{{{-5, 0}, {5, 0}}, Circle({1, 5.00005}, 5), MeetKind::kTouching, {1, 0}, {}},
        LineCircleCase{
            {{-5, 0}, {5, 0}}, Circle({1, -4.99995}, 5), MeetKind::kTouching, {1, 0}, {}},
        LineCircleCase{{{-5, 0}, {5, 0}}, Circle({1, 5.0002}, 5), MeetKind::kNone, {}, {}},
        // Crossing far outside the segment still counts: the line is infinite.
        LineCircleCase{
            {{0, 0}, {1, 0}}, Circle({20, 0}, 1), MeetKind::kTwoPoints, {21, 0}, {19, 0}}));

struct CircleCircleCase {
  ArcRecord c1, c2;
  MeetKind kind;
  Point first, second;
};

class IntersectCirclesTest : public testing::TestWithParam<CircleCircleCase> {};

TEST_P(IntersectCirclesTest, CodesAndPointsInOrder) {
  const CircleCircleCase& c = GetParam();
  const Meeting m = IntersectCircles(c.c1, c.c2);
  ASSERT_EQ(m.kind, c.kind);
  if (c.kind == MeetKind::kNone) return;
  ExpectNear(m.first, c.first, 1e-6);
  if (c.kind == MeetKind::kTwoPoints) ExpectNear(m.second, c.second, 1e-6);
}

const double kR3 = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Table, IntersectCirclesTest,
    testing::Values(
        // First point counter-clockwise from the line of centres.
        CircleCircleCase{
            Circle({0, 0}, 2), Circle({2, 0}, 2), MeetKind::kTwoPoints, {1, kR3}, {1, -kR3}},
        CircleCircleCase{
            Circle({2, 0}, 2), Circle({0, 0}, 2), MeetKind::kTwoPoints, {1, -kR3}, {1, kR3}},
        // Touching from outside within 0.0001: 1 unit from the first centre.
        CircleCircleCase{
            Circle({0, 0}, 1), Circle({2.00005, 0}, 1), MeetKind::kTouching, {1, 0}, {}},
        CircleCircleCase{Circle({0, 0}, 1), Circle({2.001, 0}, 1), MeetKind::kNone, {}, {}},
        // Touching from inside, whichever circle comes first.
        CircleCircleCase{Circle({0, 0}, 3), Circle({1, 0}, 2), MeetKind::kTouching, {3, 0}, {}},
        CircleCircleCase{Circle({1, 0}, 2), Circle({0, 0}, 3), MeetKind::kTouching, {3, 0}, {}},
        CircleCircleCase{Circle({0, 0}, 5), Circle({1, 0}, 1), MeetKind::kNone, {}, {}},  // inside
        CircleCircleCase{
            Circle({0, 0}, 1), Circle({0, 0}, 1), MeetKind::kNone, {}, {}},  // concentric
        CircleCircleCase{Circle({0, 0}, 1), Circle({0, 0}, 3), MeetKind::kNone, {}, {}},
        CircleCircleCase{Circle({0, 0}, 0), Circle({0, 0.5}, 1), MeetKind::kNone, {}, {}}));

TEST(TangentPointsFromTest, FirstTurnsCounterClockwiseFromTheCentreDirection) {
  const auto points = TangentPointsFrom(Circle({0, 0}, 1), {2, 0});
  ASSERT_TRUE(points.has_value());
  ExpectNear(points->first, {0.5, -std::sqrt(0.75)});
  ExpectNear(points->second, {0.5, std::sqrt(0.75)});
}

TEST(TangentPointsFromTest, InsideOnTheCircleAndAtAZeroRadius) {
  EXPECT_FALSE(TangentPointsFrom(Circle({0, 0}, 1), {0.5, 0}));
  const auto on = TangentPointsFrom(Circle({0, 0}, 2), {0, 2});
  ASSERT_TRUE(on.has_value());
  EXPECT_EQ(on->first, (Point{0, 2}));
  EXPECT_EQ(on->second, (Point{0, 2}));
  const auto point = TangentPointsFrom(Circle({1, 1}, 0), {3, 3});
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->first, (Point{1, 1}));
}

// Every tangent segment touches both circles: its ends are contact points and it is
// perpendicular to the radius at each.
void ExpectTouches(const Segment& s, const ArcRecord& from, const ArcRecord& to) {
  EXPECT_NEAR(Distance(s.start, from.center), from.radius, 1e-9);
  EXPECT_NEAR(Distance(s.end, to.center), to.radius, 1e-9);
  const double dx = s.end.x - s.start.x;
  const double dy = s.end.y - s.start.y;
  EXPECT_NEAR(dx * (s.start.x - from.center.x) + dy * (s.start.y - from.center.y), 0, 1e-9);
  EXPECT_NEAR(dx * (s.end.x - to.center.x) + dy * (s.end.y - to.center.y), 0, 1e-9);
}

TEST(OuterTangentsTest, EqualCirclesGiveTheShiftedLineOfCentres) {
  const auto t = OuterTangents(Circle({0, 0}, 1), Circle({4, 0}, 1));
  ASSERT_TRUE(t.has_value());
  ExpectNear(t->first.start, {0, 1});
  ExpectNear(t->first.end, {4, 1});
  ExpectNear(t->second.start, {0, -1});
  ExpectNear(t->second.end, {4, -1});
}

TEST(OuterTangentsTest, RunFromTheSmallerCircleToTheLarger) {
  const ArcRecord big = Circle({0, 0}, 3);
  const ArcRecord small = Circle({6, 2}, 1);
  for (const auto& t : {OuterTangents(big, small), OuterTangents(small, big)}) {
    ASSERT_TRUE(t.has_value());
    ExpectTouches(t->first, small, big);
    ExpectTouches(t->second, small, big);
    // Both on the outside: the centres lie on the same side of each tangent.
    EXPECT_EQ(TurnsLeft(t->first, small.center), TurnsLeft(t->first, big.center));
    EXPECT_EQ(TurnsLeft(t->second, small.center), TurnsLeft(t->second, big.center));
  }
}

struct NestedCase {
  const char* name;
  ArcRecord first, second;
};

class OuterTangentsNoneTest : public testing::TestWithParam<NestedCase> {};

// Circles that touch from inside share only the line through the touching point; the
// construction used to answer (1, ±2) there, on neither common tangent.
TEST_P(OuterTangentsNoneTest, NoneForNestedTouchingConcentricOrPointCircles) {
  const NestedCase& c = GetParam();
  EXPECT_FALSE(OuterTangents(c.first, c.second)) << c.name;
  EXPECT_FALSE(OuterTangents(c.second, c.first)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OuterTangentsNoneTest,
    testing::Values(NestedCase{"inside", Circle({0, 0}, 5), Circle({1, 0}, 1)},
                    NestedCase{"touching inside", Circle({0, 0}, 3), Circle({1, 0}, 2)},
                    NestedCase{"touching inside, tilted", Circle({1, 1}, 3), Circle({1.6, 1.8}, 2)},
                    NestedCase{"within the touch tolerance", Circle({0, 0}, 3),
                               Circle({1.00005, 0}, 2)},
                    NestedCase{"concentric", Circle({0, 0}, 1), Circle({0, 0}, 2)},
                    NestedCase{"point circle", Circle({0, 0}, 0), Circle({3, 0}, 2)}));

TEST(InnerTangentsTest, CrossBetweenTheCirclesFromCircleOne) {
  const ArcRecord c1 = Circle({0, 0}, 1);
  const ArcRecord c2 = Circle({5, 1}, 2);
  const auto t = InnerTangents(c1, c2);
  ASSERT_TRUE(t.has_value());
  ExpectTouches(t->first, c1, c2);
  ExpectTouches(t->second, c1, c2);
  EXPECT_NE(TurnsLeft(t->first, c1.center), TurnsLeft(t->first, c2.center));
  EXPECT_NE(TurnsLeft(t->second, c1.center), TurnsLeft(t->second, c2.center));
  // The first is built clockwise from the line of centres and shifted to its left, so it touches
  // circle 1 on the side above the line of centres.
  EXPECT_GT(t->first.start.y, t->second.start.y);
}

TEST(InnerTangentsTest, NoneWhenTheCirclesTouchOrOverlap) {
  EXPECT_FALSE(InnerTangents(Circle({0, 0}, 1), Circle({3, 0}, 2)));
  EXPECT_FALSE(InnerTangents(Circle({0, 0}, 1), Circle({2, 0}, 2)));
  EXPECT_FALSE(InnerTangents(Circle({0, 0}, 1), Circle({0, 0}, 1)));
}

std::vector<Point> Centers(const std::vector<Entity>& circles) {
  std::vector<Point> centers;
  for (const Entity& c : circles) centers.push_back(c.center);
  return centers;
}

TEST(TangentCirclesTest, TwoLinesGiveFourCentresInOffsetOrder) {
  const Entity xAxis = MakeLine({0, 0}, {5, 0});
  const Entity yAxis = MakeLine({0, 0}, {0, 5});
  const auto circles = TangentCircles(xAxis, yAxis, 1);
  ASSERT_EQ(circles.size(), 4u);
  const Point expected[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  for (std::size_t i = 0; i < 4; ++i) {
    ExpectNear(circles[i].center, expected[i]);
    EXPECT_EQ(circles[i].kind, EntityKind::kArcClockwise);
    EXPECT_NEAR(Distance(circles[i].center, circles[i].start), 1, 1e-12);
  }
  EXPECT_TRUE(TangentCircles(xAxis, MakeLine({0, 3}, {5, 3}), 1).empty());  // parallel
}

TEST(TangentCirclesTest, LineCrossingTheArcsCircleGivesEightInEitherOrder) {
  const Entity line = MakeLine({-10, 0.5}, {10, 0.5});
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {3, 0}, {0, 3}, {0, 0});
  const auto lineFirst = TangentCircles(line, arc, 1);
  ASSERT_EQ(lineFirst.size(), 8u);
  for (const Entity& c : lineFirst) {
    EXPECT_NEAR(std::fabs(c.center.y - 0.5), 1, 1e-9);  // touches the line
    const double d = Distance(c.center, {0, 0});
    EXPECT_TRUE(std::fabs(d - 4) < 1e-9 || std::fabs(d - 2) < 1e-9) << d;  // touches the circle
  }
  // Grown circle on the +r offset first, farther point along the line first.
  ExpectNear(lineFirst[0].center, {std::sqrt(16 - 2.25), 1.5});
  const auto arcFirst = TangentCircles(arc, line, 1);
  ASSERT_EQ(arcFirst.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) ExpectNear(arcFirst[i].center, lineFirst[i].center);
}

TEST(TangentCirclesTest, LineMissingTheCircleOffsetsTowardsTheCentreOnly) {
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {1, 0}, {0, 1}, {0, 0});
  // The line y = 2.5 runs right to left, so its +r offset moves down, towards the centre.
  const auto circles = TangentCircles(MakeLine({5, 2.5}, {-5, 2.5}), arc, 1);
  ASSERT_EQ(circles.size(), 2u);
  ExpectNear(circles[0].center, {-std::sqrt(4 - 2.25), 1.5});
  ExpectNear(circles[1].center, {std::sqrt(4 - 2.25), 1.5});
  // Too far for a circle of radius 1 to reach both.
  EXPECT_TRUE(TangentCircles(MakeLine({5, 4}, {-5, 4}), arc, 1).empty());
}

TEST(TangentCirclesTest, TwoArcsSkipNegativeRadiusPairs) {
  const Entity a1 = CircleEntity({0, 0}, 1);
  const Entity a2 = CircleEntity({2.5, 0}, 2);
  // r = 1.5 > R1: only (R1 + r, R2 + r) and (R1 + r, R2 − r) remain.
  const auto circles = TangentCircles(a1, a2, 1.5);
  const auto centers = Centers(circles);
  ASSERT_EQ(centers.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(Distance(centers[i], {0, 0}), 2.5, 1e-9);
  EXPECT_NEAR(Distance(centers[0], {2.5, 0}), 3.5, 1e-9);
  EXPECT_NEAR(Distance(centers[2], {2.5, 0}), 0.5, 1e-9);
  EXPECT_GT(centers[0].y, 0);  // first of each pair counter-clockwise from the centre line
  EXPECT_LT(centers[1].y, 0);
}

TEST(NearestCircleTest, NearestCentreTiesKeepTheEarlier) {
  const std::vector<Entity> circles = {CircleEntity({0, 0}, 1), CircleEntity({2, 0}, 1),
                                       CircleEntity({4, 0}, 2)};
  EXPECT_EQ(NearestCircle(circles, {1, 0}).center, (Point{0, 0}));
  EXPECT_EQ(NearestCircle(circles, {3.5, 1}).center, (Point{4, 0}));
  const Entity none = NearestCircle({}, {1, 1});
  EXPECT_EQ(none.kind, EntityKind::kSegmentLine);
  EXPECT_EQ(none.start, (Point{}));
  EXPECT_EQ(none.center, (Point{}));
}

}  // namespace
}  // namespace quillane
