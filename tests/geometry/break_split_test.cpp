// Halving selected entities, splitting one at a point, and replacing selected arcs by chords.
#include "geometry/break_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "entity_near.h"
#include "geometry/arc_fitting.h"
#include "geometry/arcs.h"

namespace quillane {
namespace {

// Shorthands for the two arc kinds.
constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

// Works on a copy, since the entity is taken by value, so table entries stay unselected.
Entity Selected(Entity e) {
  e.selected = true;
  return e;
}
// Each helper passes the same trailing 4, so entities built here share that value and can compare
// equal.
Entity Line(Point start, Point end) {
  return MakeLine(start, end, 4);
}
Entity Arc(EntityKind kind, Point start, Point end, Point center = {0, 0}) {
  return MakeArc(kind, start, end, center, 4);
}
// Both ends at (r,0) about the origin make a full circle of radius r.
Entity Circle(EntityKind kind, double r) {
  return Arc(kind, {r, 0}, {r, 0});
}

struct HalveCase {
  const char* name;
  Entity entity;
  std::optional<Point> middle;  // none: too short to halve
};

class HalveEntityTest : public testing::TestWithParam<HalveCase> {};

// Each expected half is the selected entity with one end moved to the middle, so any other field
// that changes fails EntityNear.
TEST_P(HalveEntityTest, CutsAtTheMiddleKeepingEveryOtherField) {
  const HalveCase& c = GetParam();
  const Entity entity = Selected(c.entity);
  const auto halves = HalveEntity(entity);
  ASSERT_EQ(halves.has_value(), c.middle.has_value());
  if (!halves) return;
  Entity first = entity;
  first.end = *c.middle;
  Entity second = entity;
  second.start = *c.middle;
  EXPECT_TRUE(EntityNear(halves->first, first));
  EXPECT_TRUE(EntityNear(halves->second, second));
}

// Lines of 0.09 and exactly 0.1 are refused, so the length must exceed 0.1; the short-chord arc
// has radius 0.05 and sweeps about 2.50 rad, about 0.125 along the curve, so it is halved at half
// that angle; the arc of radius 1 sweeping 0.09 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, HalveEntityTest,
    testing::Values(HalveCase{"line", Line({0, 0}, {10, 0}), Point{5, 0}},
                    HalveCase{"line of 0.11", Line({0, 0}, {0.11, 0}), Point{0.055, 0}},
                    HalveCase{"line of 0.09", Line({0, 0}, {0.09, 0}), std::nullopt},
                    HalveCase{"line of exactly 0.1", Line({0, 0}, {0, 0.1}), std::nullopt},
                    // Halves meeting at the start point and the opposite point.
                    HalveCase{"clockwise circle", Circle(kCw, 1), Point{-1, 0}},
                    HalveCase{"counter-clockwise circle", Circle(kCcw, 2), Point{-2, 0}},
                    HalveCase{"clockwise quarter", Arc(kCw, {0, 2}, {2, 0}),
                              Point{std::sqrt(2.0), std::sqrt(2.0)}},
                    HalveCase{"counter-clockwise half", Arc(kCcw, {2, 0}, {-2, 0}), Point{0, 2}},
                    // Measured along the curve: 0.09 of chord, but longer round the arc.
                    HalveCase{"short chord, long arc", Arc(kCcw, {0.05, 0}, {-0.04, 0.03}),
                              PolarPoint({0, 0}, 0.05, std::atan2(0.03, -0.04) / 2)},
                    HalveCase{"arc of 0.09", Arc(kCcw, {1, 0}, PolarPoint({0, 0}, 1, 0.09)),
                              std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

// Only the selected long line and the selected circle split, so the count is 2; the halves sit
// where the original stood and stay selected, the short selected line is untouched and the list
// grows from 4 to 6.
TEST(BreakSelectedTest, HalvesOnlySelectedLongEnoughEntitiesInPlace) {
  EntityList list = {Selected(Line({0, 0}, {10, 0})), Line({0, 1}, {10, 1}),
                     Selected(Line({0, 2}, {0.09, 2})), Selected(Circle(kCw, 3))};
  EXPECT_EQ(BreakSelected(list), 2u);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_TRUE(EntityNear(list[0], Selected(Line({0, 0}, {5, 0}))));
  EXPECT_TRUE(EntityNear(list[1], Selected(Line({5, 0}, {10, 0}))));
  EXPECT_TRUE(EntityNear(list[2], Line({0, 1}, {10, 1})));
  EXPECT_TRUE(EntityNear(list[3], Selected(Line({0, 2}, {0.09, 2}))));
  EXPECT_TRUE(EntityNear(list[4], Selected(Arc(kCw, {3, 0}, {-3, 0}))));
  EXPECT_TRUE(EntityNear(list[5], Selected(Arc(kCw, {-3, 0}, {3, 0}))));
}

struct SplitCase {
  const char* name;
  Entity entity;
  Point at;
  std::optional<Point> cut;  // none: no split
};

class SplitEntityAtTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitEntityAtTest, CutsWhereThePointProjects) {
  const SplitCase& c = GetParam();
  Entity entity = c.entity;
  // The entity passed in keeps the first part and the second part is returned; when nothing is
  // split the entity must come back unchanged.
  const std::optional<Entity> second = SplitEntityAt(entity, c.at);
  ASSERT_EQ(second.has_value(), c.cut.has_value());
  if (!second) {
    EXPECT_EQ(entity, c.entity);
    return;
  }
  Entity first = c.entity;
  first.end = *c.cut;
  Entity rest = c.entity;
  rest.start = *c.cut;
  EXPECT_TRUE(EntityNear(entity, first));
  EXPECT_TRUE(EntityNear(*second, rest));
}

// A line cut lands at the foot of the perpendicular, (4,3) onto (4,0); feet at either end, or a
// hair past one, give no cut. On arcs the point is projected radially: (1,1) lands at 45° on
// radius 5, (-1,1) falls outside the sweep, and (0,2) lands on the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitEntityAtTest,
    testing::Values(
        // Off the line: cut at the foot of the perpendicular.
        SplitCase{"line, point off it", Line({0, 0}, {10, 0}), {4, 3}, Point{4, 0}},
        SplitCase{"line, beyond its end", Line({0, 0}, {10, 0}), {12, 1}, std::nullopt},
        SplitCase{"line, a hair beyond its end", Line({0, 0}, {10, 0}), {10.002, 0}, std::nullopt},
        SplitCase{"line, at its end", Line({0, 0}, {10, 0}), {10, 0.3}, std::nullopt},
        SplitCase{"line, at its start", Line({0, 0}, {10, 0}), {0.0005, 1}, std::nullopt},
        // Arcs: projected radially.
        SplitCase{"arc",
                  Arc(kCcw, {5, 0}, {0, 5}),
                  {1, 1},
                  Point{5 * std::sqrt(0.5), 5 * std::sqrt(0.5)}},
        SplitCase{"arc, outside its sweep", Arc(kCcw, {5, 0}, {0, 5}), {-1, 1}, std::nullopt},
        SplitCase{"arc, at its end", Arc(kCcw, {5, 0}, {0, 5}), {0, 2}, std::nullopt},
        // A circle anywhere: two arcs that together cover it.
        SplitCase{"clockwise circle", Circle(kCw, 5), {0, 1}, Point{0, 5}},
        SplitCase{"counter-clockwise circle",
                  Circle(kCcw, 5),
                  {-1, -1},
                  Point{-5 * std::sqrt(0.5), -5 * std::sqrt(0.5)}},
        // At its own start a circle would become a second circle over the first.
        SplitCase{"circle at its start", Circle(kCw, 5), {7, 0}, std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

// The two sweeps add up to a whole turn, and the ends chain back round: first end to second start,
// and second end to the first start.
TEST(SplitEntityAtTest, TheTwoArcsOfASplitCircleCoverIt) {
  Entity circle = Circle(kCw, 5);
  const std::optional<Entity> second = SplitEntityAt(circle, {0, 1});
  ASSERT_TRUE(second);
  EXPECT_NEAR(ArcSweep(circle) + ArcSweep(*second), 2 * M_PI, 1e-9);
  EXPECT_EQ(circle.end, second->start);
  EXPECT_EQ(second->end, circle.start);
}

// The selected line is not an arc, so only the arc and the circle count. Expected lists keep the
// untouched entries in order and append ArcToSegments output for each arc, checked at two heights.
TEST(BreakSelectedArcsTest, ChordsGoToTheEndAndTheArcsAway) {
  const Entity line = Selected(Line({0, 0}, {1, 0}));
  const Entity arc = Selected(Arc(kCcw, {5, 0}, {0, 5}));
  const Entity circle = Selected(Circle(kCw, 2));
  const Entity other = Arc(kCcw, {3, 0}, {0, 3});  // not selected: stays
  for (const double height : {0.001, 0.1}) {
    EntityList list = {line, arc, other, circle};
    EXPECT_EQ(BreakSelectedArcs(list, height), 2u);
    EntityList expected = {line, other};
    ArcToSegments(expected, ToArcRecord(arc), height);
    ArcToSegments(expected, ToArcRecord(circle), height);
    EXPECT_EQ(list, expected) << height;
    // Each arc became a chain of its own, after every chain already in the list.
    EXPECT_EQ(list[2].chain, 5);
    EXPECT_EQ(list.back().chain, 6);
    // The replacing segments come out unselected.
    EXPECT_FALSE(list.back().selected);
  }
}

// A selected line alone is not enough: the count is 0 and the list stays equal to its copy.
TEST(BreakSelectedArcsTest, NoSelectedArcChangesNothing) {
  EntityList list = {Selected(Line({0, 0}, {1, 0})), Arc(kCcw, {5, 0}, {0, 5})};
  const EntityList before = list;
  EXPECT_EQ(BreakSelectedArcs(list, 0.01), 0u);
  EXPECT_EQ(list, before);
}

}  // namespace
}  // namespace quillane
