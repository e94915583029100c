// Joining two entities at their meeting point and rounding their corner with a fillet arc.
#include "geometry/join_fillet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "entity_near.h"
#include "geometry/intersections.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

Entity Line(Point start, Point end) {
  return MakeLine(start, end, 3);
}
Entity Arc(EntityKind kind, Point start, Point end, Point center) {
  return MakeArc(kind, start, end, center, 3);
}
Entity Circle(Point center, double r) {
  return Arc(kCcw, {center.x + r, center.y}, {center.x + r, center.y}, center);
}

// The upper half of the circle of radius 5 about the origin.
const Entity kUpper = Arc(kCcw, {5, 0}, {-5, 0}, {0, 0});
const double kRoot21 = std::sqrt(21.0);

struct JoinCase {
  const char* name;
  Entity a;
  Point clickA;
  Entity b;
  Point clickB;
  Point near;
  MeetOutcome outcome;
  Entity joinedA;
  Entity joinedB;
};

class JoinEntitiesTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinEntitiesTest, MeetsAtTheChosenPoint) {
  const JoinCase& c = GetParam();
  Entity a = c.a;
  Entity b = c.b;
  EXPECT_EQ(JoinEntities(a, c.clickA, b, c.clickB, c.near), c.outcome);
  EXPECT_TRUE(EntityNear(a, c.joinedA));
  EXPECT_TRUE(EntityNear(b, c.joinedB));
}

INSTANTIATE_TEST_SUITE_P(Table, JoinEntitiesTest,
                         testing::Values(
                             // Crossing lines keep the parts where they were clicked.
                             JoinCase{"crossing lines",
                                      Line({0, 0}, {10, 0}),
                                      {2, 0},
                                      Line({5, -5}, {5, 5}),
                                      {5, 4},
                                      {5, 4},
                                      MeetOutcome::kDone,
                                      Line({0, 0}, {5, 0}),
                                      Line({5, 0}, {5, 5})},
                             // Lines that do not reach each other extend their nearer ends.
                             JoinCase{"lines short of each other",
                                      Line({0, 0}, {4, 0}),
                                      {1, 0},
                                      Line({6, 1}, {6, 5}),
                                      {6, 4},
                                      {6, 4},
                                      MeetOutcome::kDone,
                                      Line({0, 0}, {6, 0}),
                                      Line({6, 0}, {6, 5})},
                             // A line pointing at a circle: its end nearer the click goes to the
                             // meeting point nearer the third click; the circle stays whole.
                             JoinCase{"line and circle, near side",
                                      Line({0, 0}, {3, 0}),
                                      {2.5, 0},
                                      Circle({6, 0}, 1),
                                      {6, 1},
                                      {4.5, 0.2},
                                      MeetOutcome::kDone,
                                      Line({0, 0}, {5, 0}),
                                      Circle({6, 0}, 1)},
                             JoinCase{"line and circle, far side",
                                      Line({0, 0}, {3, 0}),
                                      {2.5, 0},
                                      Circle({6, 0}, 1),
                                      {6, 1},
                                      {7.5, 0},
                                      MeetOutcome::kDone,
                                      Line({0, 0}, {7, 0}),
                                      Circle({6, 0}, 1)},
                             // y = 5 touches the circle about (6, 0): only the line moves.
                             JoinCase{"tangent line and arc",
                                      Line({0, 5}, {3, 5}),
                                      {1, 5},
                                      Arc(kCcw, {11, 0}, {8.5, 5 * std::sqrt(0.75)}, {6, 0}),
                                      {10, 3},
                                      {6, 5},
                                      MeetOutcome::kDone,
                                      Line({0, 5}, {6, 5}),
                                      Arc(kCcw, {11, 0}, {8.5, 5 * std::sqrt(0.75)}, {6, 0})},
                             // The arc given first: the line is still the one whose nearer end
                             // moves, and the arc's clicked (second) half gets its end moved.
                             JoinCase{"arc and line",
                                      kUpper,
                                      {-3, 4},
                                      Line({-10, 2}, {-6, 2}),
                                      {-7, 2},
                                      {-4, 2},
                                      MeetOutcome::kDone,
                                      Arc(kCcw, {5, 0}, {-kRoot21, 2}, {0, 0}),
                                      Line({-10, 2}, {-kRoot21, 2})},
                             // The circles about (0, 0) and (8, 0) meet at (4, ±3).
                             JoinCase{"two arcs",
                                      kUpper,
                                      {4, 3},
                                      Arc(kCcw, {8, 5}, {8, -5}, {8, 0}),
                                      {3.1, -0.5},
                                      {4, 2.5},
                                      MeetOutcome::kDone,
                                      Arc(kCcw, {4, 3}, {-5, 0}, {0, 0}),
                                      Arc(kCcw, {8, 5}, {4, 3}, {8, 0})},
                             JoinCase{"parallel lines",
                                      Line({0, 0}, {10, 0}),
                                      {1, 0},
                                      Line({0, 2}, {10, 2}),
                                      {1, 2},
                                      {1, 2},
                                      MeetOutcome::kParallel,
                                      Line({0, 0}, {10, 0}),
                                      Line({0, 2}, {10, 2})},
                             JoinCase{"a line with itself",
                                      Line({0, 0}, {10, 0}),
                                      {1, 0},
                                      Line({0, 0}, {10, 0}),
                                      {9, 0},
                                      {9, 0},
                                      MeetOutcome::kParallel,
                                      Line({0, 0}, {10, 0}),
                                      Line({0, 0}, {10, 0})},
                             JoinCase{"concentric circles",
                                      Circle({0, 0}, 5),
                                      {5, 0},
                                      Circle({0, 0}, 3),
                                      {3, 0},
                                      {4, 0},
                                      MeetOutcome::kConcentric,
                                      Circle({0, 0}, 5),
                                      Circle({0, 0}, 3)},
                             JoinCase{"an arc with itself",
                                      kUpper,
                                      {4, 3},
                                      kUpper,
                                      {-4, 3},
                                      {0, 5},
                                      MeetOutcome::kConcentric,
                                      kUpper,
                                      kUpper},
                             JoinCase{"circles apart",
                                      Circle({0, 0}, 1),
                                      {1, 0},
                                      Circle({5, 0}, 1),
                                      {4, 0},
                                      {3, 0},
                                      MeetOutcome::kNoMeeting,
                                      Circle({0, 0}, 1),
                                      Circle({5, 0}, 1)},
                             // The circle about (−1, 0) passes through the line's start: moving the
                             // line's end there would leave no line at all.
                             JoinCase{"meeting on the other end",
                                      Line({0, 0}, {5, 0}),
                                      {4, 0},
                                      Circle({-1, 0}, 1),
                                      {-1, 1},
                                      {0.1, 0},
                                      MeetOutcome::kZeroLength,
                                      Line({0, 0}, {5, 0}),
                                      Circle({-1, 0}, 1)}),
                         [](const auto& info) { return std::to_string(info.index); });

struct FilletCase {
  const char* name;
  Entity a;
  Point clickA;
  Entity b;
  Point clickB;
  Entity circle;
  MeetOutcome outcome;
  Entity filletedA;
  Entity filletedB;
  Entity arc;  // what the circle becomes; the circle itself when the fillet fails
};

class TrimToFilletTest : public testing::TestWithParam<FilletCase> {};

TEST_P(TrimToFilletTest, EndsBothAtTheArcsContacts) {
  const FilletCase& c = GetParam();
  Entity a = c.a;
  Entity b = c.b;
  Entity circle = c.circle;
  EXPECT_EQ(TrimToFillet(a, c.clickA, b, c.clickB, circle), c.outcome);
  EXPECT_TRUE(EntityNear(a, c.filletedA));
  EXPECT_TRUE(EntityNear(b, c.filletedB));
  EXPECT_TRUE(EntityNear(circle, c.arc));
}

const Entity kBottom = Line({0, 0}, {10, 0});
const Entity kLeft = Line({0, 0}, {0, 10});
// The circles about (0, 0) and (8, 0) of radius 5 and a circle of radius 1 touching both from
// above, about (4, √20); its contacts lie 5/6 of the way from each centre.
const double kRoot20 = std::sqrt(20.0);
const Point kContactLeft{10.0 / 3.0, kRoot20 * 5.0 / 6.0};
const Point kContactRight{8.0 - 10.0 / 3.0, kRoot20 * 5.0 / 6.0};

Entity FilletArc(EntityKind kind, Point start, Point end, Point center) {
  return MakeArc(kind, start, end, center, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrimToFilletTest,
    testing::Values(FilletCase{"the corner of an L",
                               kBottom,
                               {9, 0},
                               kLeft,
                               {0, 9},
                               CircleEntity({1, 1}, 1),
                               MeetOutcome::kDone,
                               Line({1, 0}, {10, 0}),
                               Line({0, 1}, {0, 10}),
                               FilletArc(kCw, {1, 0}, {0, 1}, {1, 1})},
                    // Lines short of the corner reach out to the arc.
                    FilletCase{"lines short of the corner",
                               Line({2, 0}, {10, 0}),
                               {9, 0},
                               Line({0, 3}, {0, 10}),
                               {0, 9},
                               CircleEntity({1, 1}, 1),
                               MeetOutcome::kDone,
                               Line({1, 0}, {10, 0}),
                               Line({0, 1}, {0, 10}),
                               FilletArc(kCw, {1, 0}, {0, 1}, {1, 1})},
                    // The arc picked first: the fillet still starts on the line. The line y = 0
                    // misses the circle about (0, 5) of radius 4; the fillet of radius 1 about (3,
                    // 1) touches the line at (3, 0) and the circle at (2.4, 1.8).
                    FilletCase{"arc and line",
                               Arc(kCw, {4, 5}, {-4, 5}, {0, 5}),
                               {3.2, 2.6},
                               Line({-10, 0}, {0, 0}),
                               {-1, 0},
                               CircleEntity({3, 1}, 1),
                               MeetOutcome::kDone,
                               Arc(kCw, {2.4, 1.8}, {-4, 5}, {0, 5}),
                               Line({-10, 0}, {3, 0}),
                               FilletArc(kCw, {3, 0}, {2.4, 1.8}, {3, 1})},
                    // Each arc keeps the half it was clicked on and ends at its contact; the fillet
                    // is the short way round, counter-clockwise here.
                    FilletCase{"two arcs clicked on their far halves",
                               kUpper,
                               {-4, 3},
                               Arc(kCw, {3, 0}, {13, 0}, {8, 0}),
                               {12, 3},
                               CircleEntity({4, kRoot20}, 1),
                               MeetOutcome::kDone,
                               Arc(kCcw, kContactLeft, {-5, 0}, {0, 0}),
                               Arc(kCw, kContactRight, {13, 0}, {8, 0}),
                               FilletArc(kCcw, kContactLeft, kContactRight, {4, kRoot20})},
                    FilletCase{"parallel lines",
                               kBottom,
                               {9, 0},
                               Line({0, 2}, {10, 2}),
                               {9, 2},
                               CircleEntity({5, 1}, 1),
                               MeetOutcome::kParallel,
                               kBottom,
                               Line({0, 2}, {10, 2}),
                               CircleEntity({5, 1}, 1)},
                    FilletCase{"a circle touching neither",
                               kBottom,
                               {9, 0},
                               kLeft,
                               {0, 9},
                               CircleEntity({5, 5}, 1),
                               MeetOutcome::kNoMeeting,
                               kBottom,
                               kLeft,
                               CircleEntity({5, 5}, 1)},
                    // A radius as long as the legs would leave each line as a point.
                    FilletCase{"radius as long as the lines",
                               kBottom,
                               {9, 0},
                               kLeft,
                               {0, 9},
                               CircleEntity({10, 10}, 10),
                               MeetOutcome::kZeroLength,
                               kBottom,
                               kLeft,
                               CircleEntity({10, 10}, 10)},
                    // Beyond the legs the contacts lie past the lines' far ends: moving the near
                    // ends there would turn both lines round, so nothing changes.
                    FilletCase{"radius longer than the lines",
                               kBottom,
                               {9, 0},
                               kLeft,
                               {0, 9},
                               CircleEntity({12, 12}, 12),
                               MeetOutcome::kBeyondEnd,
                               kBottom,
                               kLeft,
                               CircleEntity({12, 12}, 12)}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(TrimToFilletTest, TheCandidateNearestTheClickIsTheExamplesQuarterArc) {
  // A click at (1, 3) is 1 from the upright line: radius 1, and of the four circles touching
  // both lines the one about (1, 1) is nearest the click.
  const Entity circle = NearestCircle(TangentCircles(kBottom, kLeft, 1), {1, 3});
  EXPECT_EQ(circle.center, (Point{1, 1}));
}

}  // namespace
}  // namespace quillane
