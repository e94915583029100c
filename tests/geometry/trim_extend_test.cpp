// Trimming an entity at the crossings of a cutting entity, and moving an end along the entity's
// own line or circle.
#include "geometry/trim_extend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "entity_near.h"
#include "geometry/arcs.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

Entity Arc(EntityKind kind, Point start, Point end, Point center = {0, 0}) {
  return MakeArc(kind, start, end, center, 7);
}
Entity Line(Point start, Point end) {
  return MakeLine(start, end, 7);
}
Entity Circle(EntityKind kind, Point center, double r) {
  return Arc(kind, {center.x + r, center.y}, {center.x + r, center.y}, center);
}

// The upper half of the circle of radius 5 about the origin, both ways round.
const Entity kUpperCcw = Arc(kCcw, {5, 0}, {-5, 0});
const Entity kUpperCw = Arc(kCw, {-5, 0}, {5, 0});

struct TrimCase {
  const char* name;
  Entity cutting;
  Entity target;
  Point click;
  Entity trimmed;
  std::optional<Entity> second = std::nullopt;
};

class TrimEntityTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimEntityTest, RemovesTheClickedSide) {
  const TrimCase& c = GetParam();
  Entity target = c.target;
  const std::optional<Entity> second = TrimEntity(c.cutting, target, c.click);
  EXPECT_TRUE(EntityNear(target, c.trimmed));
  EXPECT_TRUE(EntityNear(second, c.second));
}

const Entity kBase = Line({0, 0}, {10, 0});

INSTANTIATE_TEST_SUITE_P(
    Lines, TrimEntityTest,
    testing::Values(
        // A cutting line that stops short still cuts along its extension.
        TrimCase{
            "short cutter, end side", Line({5, 1}, {5, 3}), kBase, {8, 0}, Line({0, 0}, {5, 0})},
        TrimCase{
            "short cutter, start side", Line({5, 1}, {5, 3}), kBase, {2, 0}, Line({5, 0}, {10, 0})},
        TrimCase{"crossing beyond the target", Line({12, 1}, {12, 3}), kBase, {8, 0}, kBase},
        TrimCase{"parallel", Line({0, 1}, {10, 1}), kBase, {8, 0}, kBase},
        TrimCase{"the cutter itself", kBase, kBase, {8, 0}, kBase},
        // The crossing at the far end would leave a line of no length.
        TrimCase{"crossing at an end", Line({10, -5}, {10, 5}), kBase, {2, 0}, kBase}),
    [](const auto& info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    LineByArc, TrimEntityTest,
    testing::Values(
        // The circle about (5, 0) of radius 2 crosses the base at (3, 0) and (7, 0).
        TrimCase{"middle removed",
                 Circle(kCcw, {5, 0}, 2),
                 kBase,
                 {5, 0.1},
                 Line({0, 0}, {3, 0}),
                 Line({7, 0}, {10, 0})},
        TrimCase{
            "before both crossings", Circle(kCcw, {5, 0}, 2), kBase, {1, 0}, Line({3, 0}, {10, 0})},
        TrimCase{
            "after both crossings", Circle(kCcw, {5, 0}, 2), kBase, {9, 0}, Line({0, 0}, {7, 0})},
        // Only the upper part of the circle about (5, 1) is drawn; its circle crosses the base
        // below the arc.
        TrimCase{"circle crosses, arc does not",
                 Arc(kCcw, {7, 2}, {3, 2}, {5, 1}),
                 kBase,
                 {8, 0},
                 kBase},
        // The upper half of the circle about (10, 0) crosses only at (8, 0): (12, 0) lies beyond
        // the line.
        TrimCase{"one crossing from the end",
                 Arc(kCcw, {12, 0}, {8, 0}, {10, 0}),
                 kBase,
                 {9, 0},
                 Line({0, 0}, {8, 0})},
        TrimCase{"one crossing, start side",
                 Arc(kCcw, {12, 0}, {8, 0}, {10, 0}),
                 kBase,
                 {3, 0},
                 Line({8, 0}, {10, 0})},
        // A circle through the line's end: the cut there would leave nothing of the line.
        TrimCase{"middle at an end", Circle(kCcw, {5, 0}, 5), kBase, {5, 0.1}, kBase}),
    [](const auto& info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Arcs, TrimEntityTest,
    testing::Values(
        // A chord x = 3 crosses the circle of radius 5 at (3, 4) and (3, −4); the circle keeps
        // its direction and becomes the arc on the other side of the chord.
        TrimCase{"clockwise circle, right side clicked",
                 Line({3, -10}, {3, 10}),
                 Circle(kCw, {0, 0}, 5),
                 {5, 0},
                 Arc(kCw, {3, -4}, {3, 4})},
        TrimCase{"clockwise circle, left side clicked",
                 Line({3, -10}, {3, 10}),
                 Circle(kCw, {0, 0}, 5),
                 {-5, 0},
                 Arc(kCw, {3, 4}, {3, -4})},
        TrimCase{"counter-clockwise circle, right side clicked",
                 Line({3, -10}, {3, 10}),
                 Circle(kCcw, {0, 0}, 5),
                 {5, 0},
                 Arc(kCcw, {3, 4}, {3, -4})},
        // Crossed once within the cutter's extent: one cut cannot open a circle.
        TrimCase{"circle crossed once",
                 Line({0, 0}, {10, 0}),
                 Circle(kCw, {0, 0}, 5),
                 {4, 3},
                 Circle(kCw, {0, 0}, 5)},
        // The cutter x = 0 above the centre crosses the upper half once, at (0, 5). Clicking the
        // right part removes the right part whichever way the arc runs.
        TrimCase{"counter-clockwise arc, right clicked",
                 Line({0, 0}, {0, 10}),
                 kUpperCcw,
                 {4, 3},
                 Arc(kCcw, {0, 5}, {-5, 0})},
        TrimCase{"clockwise arc, right clicked",
                 Line({0, 0}, {0, 10}),
                 kUpperCw,
                 {4, 3},
                 Arc(kCw, {-5, 0}, {0, 5})},
        TrimCase{"clockwise arc, left clicked",
                 Line({0, 0}, {0, 10}),
                 kUpperCw,
                 {-4, 3},
                 Arc(kCw, {0, 5}, {5, 0})},
        // y = 3 crosses the upper half at (4, 3) and (−4, 3).
        TrimCase{"arc middle removed",
                 Line({-10, 3}, {10, 3}),
                 kUpperCcw,
                 {0, 5},
                 Arc(kCcw, {5, 0}, {4, 3}),
                 Arc(kCcw, {-4, 3}, {-5, 0})},
        TrimCase{"arc start side",
                 Line({-10, 3}, {10, 3}),
                 kUpperCcw,
                 {4.9, 1},
                 Arc(kCcw, {4, 3}, {-5, 0})},
        TrimCase{"arc end side",
                 Line({-10, 3}, {10, 3}),
                 kUpperCcw,
                 {-4.9, 1},
                 Arc(kCcw, {5, 0}, {-4, 3})},
        // A click a hair below the start, outside the sweep, still means the start side.
        TrimCase{"click just past the start",
                 Line({-10, 3}, {10, 3}),
                 kUpperCcw,
                 {5.05, -0.05},
                 Arc(kCcw, {4, 3}, {-5, 0})},
        // The circle about (0, 5) of radius 5 crosses the upper half at (±4.33, 2.5).
        TrimCase{"arc by arc",
                 Circle(kCw, {0, 5}, 5),
                 kUpperCcw,
                 {4.9, 1},
                 Arc(kCcw, {std::sqrt(18.75), 2.5}, {-5, 0})},
        // y = 0 crosses the upper half exactly at its ends: either cut would close it into a
        // circle, so it stays as it is.
        TrimCase{"crossings at both ends", Line({-10, 0}, {10, 0}), kUpperCcw, {0, 5}, kUpperCcw},
        TrimCase{"the cutter itself", kUpperCcw, kUpperCcw, {0, 5}, kUpperCcw}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(SweepToNearTest, DirectionsInTheGapBelongToTheNearerEnd) {
  // Counter-clockwise quarter from 0° to 90°.
  const Entity quarter = Arc(kCcw, {5, 0}, {0, 5});
  EXPECT_NEAR(SweepToNear(quarter, PolarPoint({0, 0}, 5, 0.5)), 0.5, 1e-12);
  EXPECT_EQ(SweepToNear(quarter, PolarPoint({0, 0}, 5, -0.1)), 0.0);
  EXPECT_EQ(SweepToNear(quarter, {5, 0}), 0.0);  // the start direction itself, not a whole turn
  EXPECT_NEAR(SweepToNear(quarter, PolarPoint({0, 0}, 5, 1.7)), ArcSweep(quarter), 1e-12);
  // A full circle has no gap.
  EXPECT_NEAR(SweepToNear(Circle(kCw, {0, 0}, 5), {0, 5}), 3 * M_PI / 2, 1e-12);
}

struct ExtendCase {
  const char* name;
  Entity entity;
  Point click;
  bool movesEnd;
  Point to;
  std::optional<Entity> extended;
};

class ExtendEntityTest : public testing::TestWithParam<ExtendCase> {};

TEST_P(ExtendEntityTest, MovesTheNearerEndAlongTheEntity) {
  const ExtendCase& c = GetParam();
  EXPECT_EQ(ExtendMovesEnd(c.entity, c.click), c.movesEnd);
  EXPECT_TRUE(EntityNear(ExtendEntity(c.entity, c.movesEnd, c.to), c.extended));
}

const Entity kQuarter = Arc(kCcw, {5, 0}, {0, 5});

INSTANTIATE_TEST_SUITE_P(
    Table, ExtendEntityTest,
    testing::Values(
        // A point off the line: the end goes to the foot of the perpendicular.
        ExtendCase{"line end, off the line", kBase, {9, 0.2}, true, {12, 3}, Line({0, 0}, {12, 0})},
        ExtendCase{"line start, inwards", kBase, {1, 0}, false, {4, -2}, Line({4, 0}, {10, 0})},
        // Behind the other end the line turns round.
        ExtendCase{"line reversed", kBase, {9, 0}, true, {-3, 1}, Line({0, 0}, {-3, 0})},
        ExtendCase{"line onto its other end", kBase, {9, 0}, true, {0, 3}, std::nullopt},
        // The arc's end slides round its own circle to the point's direction.
        ExtendCase{"arc end",
                   kQuarter,
                   {0.5, 5},
                   true,
                   {-10, 10},
                   Arc(kCcw, {5, 0}, {-5 * std::sqrt(0.5), 5 * std::sqrt(0.5)})},
        ExtendCase{"arc start",
                   kQuarter,
                   {5, 0.5},
                   false,
                   {1, -1},
                   Arc(kCcw, {5 * std::sqrt(0.5), -5 * std::sqrt(0.5)}, {0, 5})},
        // Just past the start, in the gap, is still the start's half.
        ExtendCase{"arc clicked past its start",
                   kQuarter,
                   {5.1, -0.2},
                   false,
                   {1, -1},
                   Arc(kCcw, {5 * std::sqrt(0.5), -5 * std::sqrt(0.5)}, {0, 5})},
        ExtendCase{"arc closed into a circle", kQuarter, {0.5, 5}, true, {9, 0}, std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ExtendEntityTest, AnArcKeepsItsRadiusAndCentre) {
  const Entity arc = Arc(kCw, {0, 5}, {5, 0}, {0, 0});
  for (const Point p : {Point{3, -1}, Point{-20, 7}, Point{0.1, 0.1}}) {
    const std::optional<Entity> moved = ExtendEntity(arc, true, p);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(Distance(moved->center, moved->end), 5, 1e-12);
    EXPECT_EQ(moved->center, arc.center);
    EXPECT_EQ(moved->start, arc.start);
    EXPECT_EQ(moved->kind, kCw);
  }
}

}  // namespace
}  // namespace quillane
