// Object snap: when the search runs, which entities it looks at, which points each kind offers in
// which situation, the tie rule and the pixel aperture.
#include "commands/object_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "geometry/primitives.h"

namespace quillane {
namespace {

constexpr double kNear = 1e-6;

// A hundredth of a unit per pixel: the aperture is then a tenth of a unit, small enough that only
// the point under test is within reach.
constexpr double kFineZoom = 0.01;

struct Expected {
  SnapKind kind;
  Point point;
};

void ExpectSnap(const std::optional<SnapResult>& actual, const std::optional<Expected>& expected) {
  if (!expected) {
    EXPECT_FALSE(actual.has_value()) << "snapped to " << SnapLabel(actual->kind) << " ("
                                     << actual->point.x << ", " << actual->point.y << ")";
    return;
  }
  ASSERT_TRUE(actual.has_value());
  EXPECT_EQ(actual->kind, expected->kind) << SnapLabel(actual->kind);
  EXPECT_NEAR(actual->point.x, expected->point.x, kNear);
  EXPECT_NEAR(actual->point.y, expected->point.y, kNear);
}

SnapSituation Running(int code, int step = 0, std::vector<Point> points = {}) {
  SnapSituation s;
  s.commandCode = code;
  s.commandStep = step;
  s.points = std::move(points);
  return s;
}

Point Polar(double degrees, double radius = 1.0) {
  return PolarPoint({0, 0}, radius, degrees * std::numbers::pi / 180.0);
}

TEST(SnapLabelTest, EveryKindHasItsTagAndStrayValuesNone) {
  EXPECT_EQ(SnapLabel(SnapKind::kEnd), "End");
  EXPECT_EQ(SnapLabel(SnapKind::kMid), "Mid");
  EXPECT_EQ(SnapLabel(SnapKind::kIntersection), "Int");
  EXPECT_EQ(SnapLabel(SnapKind::kCenter), "Ctr");
  EXPECT_EQ(SnapLabel(SnapKind::kQuadrant), "Quad");
  EXPECT_EQ(SnapLabel(SnapKind::kTangent), "Tan");
  EXPECT_EQ(static_cast<int>(SnapKind::kEnd), 1);
  EXPECT_EQ(static_cast<int>(SnapKind::kTangent), 6);
  EXPECT_EQ(SnapLabel(static_cast<SnapKind>(0)), "");
  EXPECT_EQ(SnapLabel(static_cast<SnapKind>(7)), "");
}

// --- Whether the search runs, and end points only ---------------------------------------------

struct SwitchCase {
  std::string name;
  bool objectSnapOn;
  int code;
  int step;
  std::optional<Expected> expected;
};

class SnapSwitchTest : public testing::TestWithParam<SwitchCase> {};

// A short line with the pointer beside its middle: a full search gives the mid point, an
// end-points-only search the nearer end, no search nothing.
TEST_P(SnapSwitchTest, OffSnapsOnlyForMoveChainStartAndFirstMovePoint) {
  const SwitchCase& c = GetParam();
  const EntityList list{MakeLine({0, 0}, {2, 0})};
  const auto result = ObjectSnap(list, {1.05, 0.1}, c.objectSnapOn, Running(c.code, c.step), 0.2);
  ExpectSnap(result, c.expected);
}

const Expected kLineMid{SnapKind::kMid, {1, 0}};
const Expected kNearerEnd{SnapKind::kEnd, {2, 0}};

INSTANTIATE_TEST_SUITE_P(
    Table, SnapSwitchTest,
    testing::Values(SwitchCase{"OffNoCommand", false, 0, 0, std::nullopt},
                    SwitchCase{"OffLine", false, 10, 1, std::nullopt},
                    SwitchCase{"OffMoveChainStart", false, 54, 0, kNearerEnd},
                    SwitchCase{"OffMovePointFirst", false, 68, 0, kNearerEnd},
                    SwitchCase{"OffMovePointSecond", false, 68, 1, std::nullopt},
                    SwitchCase{"OnNoCommand", true, 0, 0, kLineMid},
                    SwitchCase{"OnMoveChainStart", true, 54, 0, kNearerEnd},
                    SwitchCase{"OnMovePointFirst", true, 68, 0, kNearerEnd},
                    SwitchCase{"OnMovePointSecond", true, 68, 1, kLineMid}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(ObjectSnapTest, EndPointsOnlyIgnoresNearerPointsOfOtherKinds) {
  // Two crossing lines and a circle all offer something nearer than the ends.
  const EntityList list{MakeLine({-2, 0}, {2, 0}), MakeLine({0, -2}, {0, 2}),
                        CircleEntity({0, 0}, 0.5)};
  const auto result = ObjectSnap(list, {0.05, 0.05}, false, Running(54), 1.0);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->kind, SnapKind::kEnd);
  EXPECT_NEAR(Distance(result->point, {0.5, 0}), 0.0, kNear);  // the circle's start and end
}

TEST(ObjectSnapTest, NothingToSnapTo) {
  EXPECT_FALSE(ObjectSnap({}, {0, 0}, true, Running(0), 1.0));
  const EntityList list{MakeLine({0, 0}, {1, 0})};
  EXPECT_FALSE(ObjectSnap(list, {0, 0}, true, Running(0), 0.0));  // no aperture at all
}

// --- Candidates and the aperture --------------------------------------------------------------

struct ReachCase {
  std::string name;
  Entity entity;
  Point position;
  double unitsPerPixel;
  std::optional<Expected> expected;
};

class SnapReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(SnapReachTest, OneUnitCandidatesAndTenPixelAperture) {
  const ReachCase& c = GetParam();
  ExpectSnap(ObjectSnap({c.entity}, c.position, true, Running(0), c.unitsPerPixel), c.expected);
}

const Entity kTenUnitLine = MakeLine({0, 0}, {10, 0});
const Entity kCircleFive = CircleEntity({0, 0}, 5);

INSTANTIATE_TEST_SUITE_P(
    Table, SnapReachTest,
    testing::Values(
        // Half a unit beside the middle of a 10-unit line: 10 pixels span 0.6, then 0.4 units.
        ReachCase{
            "MidWithinTenPixels", kTenUnitLine, {5, 0.5}, 0.06, Expected{SnapKind::kMid, {5, 0}}},
        ReachCase{"MidBeyondTenPixels", kTenUnitLine, {5, 0.5}, 0.04, std::nullopt},
        // The aperture is strict: exactly 10 pixels away does not snap (0.0625 is exact).
        ReachCase{"ExactlyTenPixels", kTenUnitLine, {0, -0.625}, 0.0625, std::nullopt},
        // Zoomed far out the aperture is wide, but a line takes part only when the detour through
        // the position is at most one unit longer than the line.
        ReachCase{"LineInsideCandidateEllipse",
                  kTenUnitLine,
                  {5, 1.5},
                  1.0,
                  Expected{SnapKind::kMid, {5, 0}}},
        ReachCase{"LineOutsideCandidateEllipse", kTenUnitLine, {5, 3}, 1.0, std::nullopt},
        // A circle takes part within a unit of its rim or of its centre, not in between.
        ReachCase{"NearRim", kCircleFive, {5.9, 0}, 1.0, Expected{SnapKind::kEnd, {5, 0}}},
        ReachCase{"BeyondRim", kCircleFive, {6.1, 0}, 1.0, std::nullopt},
        ReachCase{"NearCentre", kCircleFive, {0.9, 0}, 1.0, Expected{SnapKind::kCenter, {0, 0}}},
        ReachCase{"BetweenCentreAndRim", kCircleFive, {1.1, 0}, 1.0, std::nullopt}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// --- Mid, centre and quadrant points of arcs --------------------------------------------------

struct ArcPointCase {
  std::string name;
  Entity arc;
  Point position;
  std::optional<Expected> expected;
};

class ArcPointTest : public testing::TestWithParam<ArcPointCase> {};

TEST_P(ArcPointTest, PointsFollowTheArcDirection) {
  const ArcPointCase& c = GetParam();
  ExpectSnap(ObjectSnap({c.arc}, c.position, true, Running(0), kFineZoom), c.expected);
}

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;
// From 10° to 100°: counter-clockwise a quarter passing 90°, clockwise three quarters passing
// 0°, 270° and 180°.
const Entity kCcwQuarter = MakeArc(kCcw, Polar(10), Polar(100), {0, 0});
const Entity kCwThreeQuarters = MakeArc(kCw, Polar(10), Polar(100), {0, 0});

INSTANTIATE_TEST_SUITE_P(
    Table, ArcPointTest,
    testing::Values(
        ArcPointCase{"MidCounterClockwise", kCcwQuarter, Polar(55, 0.99),
                     Expected{SnapKind::kMid, Polar(55)}},
        ArcPointCase{"MidClockwise", kCwThreeQuarters, Polar(235, 0.99),
                     Expected{SnapKind::kMid, Polar(235)}},
        ArcPointCase{"NoMidOnTheOtherSide", kCwThreeQuarters, Polar(55, 0.99), std::nullopt},
        // A full circle's mid point lies opposite its start, whichever its kind.
        ArcPointCase{"MidOfClockwiseCircle", MakeArc(kCw, Polar(30), Polar(30), {0, 0}),
                     Polar(210, 0.99), Expected{SnapKind::kMid, Polar(210)}},
        ArcPointCase{"MidOfCounterClockwiseCircle", MakeArc(kCcw, Polar(30), Polar(30), {0, 0}),
                     Polar(210, 0.99), Expected{SnapKind::kMid, Polar(210)}},
        ArcPointCase{"Centre", kCcwQuarter, {0.01, 0.02}, Expected{SnapKind::kCenter, {0, 0}}},
        // Quadrant points only where the arc runs; the pointer near the missing part still makes
        // the arc a candidate, but offers nothing there.
        ArcPointCase{"QuadOnCounterClockwise",
                     kCcwQuarter,
                     {0.005, 0.99},
                     Expected{SnapKind::kQuadrant, {0, 1}}},
        ArcPointCase{"NoQuadOffCounterClockwise", kCcwQuarter, {-0.99, 0.005}, std::nullopt},
        ArcPointCase{"NoQuadOffClockwise", kCwThreeQuarters, {0.005, 0.99}, std::nullopt},
        ArcPointCase{"QuadOnClockwise",
                     kCwThreeQuarters,
                     {-0.99, 0.005},
                     Expected{SnapKind::kQuadrant, {-1, 0}}}),
    [](const testing::TestParamInfo<ArcPointCase>& info) { return info.param.name; });

// --- Intersections ----------------------------------------------------------------------------

struct CrossingCase {
  std::string name;
  EntityList list;
  Point position;
  Expected expected;
};

class CrossingTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(CrossingTest, CrossingsOfTwoEntities) {
  const CrossingCase& c = GetParam();
  ExpectSnap(ObjectSnap(c.list, c.position, true, Running(0), kFineZoom), c.expected);
}

const Entity kAlongX = MakeLine({0, 0}, {10, 0});
// Crosses kAlongX 0.0005 from its start; its own mid point is well away from the crossing.
const Entity kCloseToStart = MakeLine({0.0005, -5}, {0.0005, 3});

INSTANTIATE_TEST_SUITE_P(
    Table, CrossingTest,
    testing::Values(
        CrossingCase{"Lines",
                     {kAlongX, MakeLine({4, -5}, {4, 3})},
                     {4.01, 0.02},
                     {SnapKind::kIntersection, {4, 0}}},
        // Within 0.001 of an end of the earlier line the crossing is that end point only...
        CrossingCase{"AtEndOfEarlierLine",
                     {kAlongX, kCloseToStart},
                     {0.0005, 0.0003},
                     {SnapKind::kEnd, {0, 0}}},
        // ...but an end of the later line does not hide it.
        CrossingCase{"AtEndOfLaterLine",
                     {kCloseToStart, kAlongX},
                     {0.0005, 0.0003},
                     {SnapKind::kIntersection, {0.0005, 0}}},
        // Only crossings on both arcs count: (0.6, ±0.8) of the circles about (0, 0) and (1.2, 0).
        CrossingCase{"Arcs",
                     {CircleEntity({0, 0}, 1), MakeArc(kCcw, {1.2, 1}, {1.2, -1}, {1.2, 0})},
                     {0.61, -0.79},
                     {SnapKind::kIntersection, {0.6, -0.8}}},
        CrossingCase{"LineAndArcEitherOrder",
                     {MakeArc(kCcw, {1, 0}, {-1, 0}, {0, 0}), MakeLine({0.6, -2}, {0.6, 2})},
                     {0.59, 0.79},
                     {SnapKind::kIntersection, {0.6, 0.8}}},
        CrossingCase{"ArcAndLineEitherOrder",
                     {MakeLine({0.6, -2}, {0.6, 2}), MakeArc(kCcw, {1, 0}, {-1, 0}, {0, 0})},
                     {0.59, 0.79},
                     {SnapKind::kIntersection, {0.6, 0.8}}}),
    [](const testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

TEST(ObjectSnapTest, CrossingOffAnArcIsNotOffered) {
  // The upper half circle meets the line at (0.6, 0.8) only; (0.6, −0.8) is on the missing half.
  const EntityList list{MakeArc(kCcw, {1, 0}, {-1, 0}, {0, 0}), MakeLine({0.6, -2}, {0.6, 2})};
  EXPECT_FALSE(ObjectSnap(list, {0.59, -0.79}, true, Running(0), kFineZoom));
  // The right half of the circle about (1.2, 0) misses both crossings with the unit circle.
  const EntityList arcs{CircleEntity({0, 0}, 1), MakeArc(kCcw, {1.2, -1}, {1.2, 1}, {1.2, 0})};
  EXPECT_FALSE(ObjectSnap(arcs, {0.61, 0.79}, true, Running(0), kFineZoom));
  EXPECT_FALSE(ObjectSnap(arcs, {0.61, -0.79}, true, Running(0), kFineZoom));
  const EntityList swapped{arcs[1], arcs[0]};
  EXPECT_FALSE(ObjectSnap(swapped, {0.61, 0.79}, true, Running(0), kFineZoom));
}

TEST(ObjectSnapTest, TieBetweenEndAndIntersectionGoesToTheEnd) {
  // Halfway between the start of the first line and the crossing at (1, 0).
  const EntityList list{MakeLine({0, 0}, {10, 0}), MakeLine({1, -5}, {1, 3})};
  ExpectSnap(ObjectSnap(list, {0.5, 0}, true, Running(0), 0.1), Expected{SnapKind::kEnd, {0, 0}});
  ExpectSnap(ObjectSnap(list, {0.5 + 1e-9, 0}, true, Running(0), 0.1),
             Expected{SnapKind::kIntersection, {1, 0}});
}

// --- A line that stops short of a circle, and Extend ------------------------------------------

struct ShortLineCase {
  std::string name;
  double gap;           // how far the line stops short of the circle, along the line
  bool extendWithPick;  // Extend at step 1 with the line picked
  Point position;
  Expected expected;
};

class ShortLineTest : public testing::TestWithParam<ShortLineCase> {};

// The line runs along y = 0.6 towards the unit circle, which it would meet at (−0.8, 0.6).
TEST_P(ShortLineTest, ReachesTheCircleWithinTheSegmentToleranceOrWhenExtended) {
  const ShortLineCase& c = GetParam();
  const Entity line = MakeLine({-5, 0.6}, {-0.8 - c.gap, 0.6});
  const EntityList list{line, CircleEntity({0, 0}, 1)};
  SnapSituation situation = Running(c.extendWithPick ? 64 : 0, c.extendWithPick ? 1 : 0);
  if (c.extendWithPick) situation.picked = line;
  ExpectSnap(ObjectSnap(list, c.position, true, situation, kFineZoom), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortLineTest,
    testing::Values(
        ShortLineCase{"TooShort", 0.01, false, {-0.79, 0.6}, {SnapKind::kEnd, {-0.81, 0.6}}},
        ShortLineCase{
            "TooShortExtended", 0.01, true, {-0.79, 0.6}, {SnapKind::kIntersection, {-0.8, 0.6}}},
        ShortLineCase{"WithinTolerance",
                      0.002,
                      false,
                      {-0.795, 0.6},
                      {SnapKind::kIntersection, {-0.8, 0.6}}}),
    [](const testing::TestParamInfo<ShortLineCase>& info) { return info.param.name; });

TEST(ExtendSnapTest, CopyOnlyOnceTheEntityIsPicked) {
  const Entity line = MakeLine({-5, 0.6}, {-0.81, 0.6});
  const EntityList list{line, CircleEntity({0, 0}, 1)};
  SnapSituation picking = Running(64, 0);
  picking.picked = line;  // a stale pick before the command's first step counts for nothing
  ExpectSnap(ObjectSnap(list, {-0.79, 0.6}, true, picking, kFineZoom),
             Expected{SnapKind::kEnd, {-0.81, 0.6}});
}

TEST(ExtendSnapTest, ArcIsExtendedToItsWholeCircle) {
  // A quarter arc in the first quadrant; its circle meets the line x = −0.6 at (−0.6, ±0.8).
  const Entity arc = MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0});
  const EntityList list{arc, MakeLine({-0.6, -2}, {-0.6, 4})};
  EXPECT_FALSE(ObjectSnap(list, {-0.59, 0.8}, true, Running(0), kFineZoom));
  SnapSituation extend = Running(64, 1);
  extend.picked = arc;
  ExpectSnap(ObjectSnap(list, {-0.59, 0.8}, true, extend, kFineZoom),
             Expected{SnapKind::kIntersection, {-0.6, 0.8}});
}

TEST(ExtendSnapTest, ZeroLengthLineHasNoDirectionToExtendAlong) {
  const Entity dot = MakeLine({0, 0}, {0, 0});
  const EntityList list{dot, MakeLine({3, -2}, {3, 4})};
  SnapSituation extend = Running(64, 1);
  extend.picked = dot;
  EXPECT_FALSE(ObjectSnap(list, {3.01, 0}, true, extend, kFineZoom));
}

TEST(ExtendSnapTest, ExtendedLineRunsBothWays) {
  // The picked line points away from the circle: the copy reaches back behind its start.
  const Entity line = MakeLine({-3, 0.6}, {-5, 0.6});
  const EntityList list{line, CircleEntity({0, 0}, 1)};
  SnapSituation extend = Running(64, 1);
  extend.picked = line;
  ExpectSnap(ObjectSnap(list, {0.79, 0.6}, true, extend, kFineZoom),
             Expected{SnapKind::kIntersection, {0.8, 0.6}});
}

// --- Tangent points ---------------------------------------------------------------------------

struct TangentCase {
  std::string name;
  SnapSituation situation;
  Point position;
  std::optional<Expected> expected;
};

class TangentFromPointTest : public testing::TestWithParam<TangentCase> {};

// The counter-clockwise quarter arc from (1, 0) to (0, 1); from (2, 0) the tangents touch its
// circle at (0.5, ±0.866), the lower one on the arc's missing part.
TEST_P(TangentFromPointTest, LineOffersTangentsFromItsFirstPoint) {
  const TangentCase& c = GetParam();
  const EntityList list{MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0})};
  ExpectSnap(ObjectSnap(list, c.position, true, c.situation, kFineZoom), c.expected);
}

const double kSinSixty = std::sqrt(3.0) / 2.0;

INSTANTIATE_TEST_SUITE_P(
    Table, TangentFromPointTest,
    testing::Values(
        TangentCase{"OnMissingPart",
                    Running(10, 1, {{2, 0}}),
                    {0.51, -0.86},
                    Expected{SnapKind::kTangent, {0.5, -kSinSixty}}},
        TangentCase{"OnArc",
                    Running(10, 1, {{2, 0}}),
                    {0.51, 0.86},
                    Expected{SnapKind::kTangent, {0.5, kSinSixty}}},
        TangentCase{"BeforeFirstPoint", Running(10, 0), {0.51, 0.86}, std::nullopt},
        TangentCase{"FirstPointInside", Running(10, 1, {{0.2, 0}}), {0.51, 0.86}, std::nullopt},
        TangentCase{"OtherCommand", Running(11, 1, {{2, 0}}), {0.51, 0.86}, std::nullopt}),
    [](const testing::TestParamInfo<TangentCase>& info) { return info.param.name; });

class TangentAboutPointTest : public testing::TestWithParam<TangentCase> {};

// The unit circle and a first point (3, 3): a circle about (3, 3) touches it at 45°.
TEST_P(TangentAboutPointTest, CircleAndArcsOfferWhereACircleAboutTheFirstPointTouches) {
  const TangentCase& c = GetParam();
  const EntityList list{CircleEntity({0, 0}, 1)};
  ExpectSnap(ObjectSnap(list, c.position, true, c.situation, kFineZoom), c.expected);
}

const Expected kTouchAt45{SnapKind::kTangent,
                          {std::numbers::sqrt2 / 2.0, std::numbers::sqrt2 / 2.0}};

INSTANTIATE_TEST_SUITE_P(
    Table, TangentAboutPointTest,
    testing::Values(
        TangentCase{"Circle", Running(14, 1, {{3, 3}}), {0.71, 0.70}, kTouchAt45},
        TangentCase{"ArcClockwise", Running(17, 1, {{3, 3}}), {0.71, 0.70}, kTouchAt45},
        TangentCase{
            "ArcCounterClockwise", Running(19, 2, {{3, 3}, {4, 3}}), {0.71, 0.70}, kTouchAt45},
        TangentCase{"CircleBeforeCentre", Running(14, 0), {0.71, 0.70}, std::nullopt},
        TangentCase{"CircleThreePoint", Running(15, 1, {{3, 3}}), {0.71, 0.70}, std::nullopt},
        // At the candidate's own centre there is no direction: the centre stays Ctr.
        TangentCase{"FirstPointAtCentre",
                    Running(14, 1, {{0, 0}}),
                    {0.01, 0},
                    Expected{SnapKind::kCenter, {0, 0}}}),
    [](const testing::TestParamInfo<TangentCase>& info) { return info.param.name; });

struct CommonTangentCase {
  std::string name;
  Entity candidate;
  int pickStage;
  Point position;
  std::optional<Expected> expected;
};

class LineTangentTest : public testing::TestWithParam<CommonTangentCase> {};

// Line Tangent has picked the unit circle about the origin; the candidate's contact points of the
// common tangents are offered where they lie on the candidate.
TEST_P(LineTangentTest, CommonTangentContactsOnTheCandidate) {
  const CommonTangentCase& c = GetParam();
  SnapSituation situation = Running(12, c.pickStage);
  situation.pickStage = c.pickStage;
  if (c.pickStage >= 1) situation.picked = CircleEntity({0, 0}, 1);
  ExpectSnap(ObjectSnap({c.candidate}, c.position, true, situation, kFineZoom), c.expected);
}

// Inner tangents to the unit circle about (5, 0) pass through (2.5, 0) and touch it at
// (4.6, ±0.9165); the outer tangents to the circle of radius 2 about (6, 0) touch it at
// (6 − 1/3, ±√35/3) (sin α = 1/6 for the angle between tangent and line of centres).
const double kInnerY = std::sqrt(1.0 - 0.16);
const double kOuterY = std::sqrt(35.0) / 3.0;

INSTANTIATE_TEST_SUITE_P(
    Table, LineTangentTest,
    testing::Values(
        CommonTangentCase{"Inner",
                          CircleEntity({5, 0}, 1),
                          1,
                          {4.61, 0.91},
                          Expected{SnapKind::kTangent, {4.6, kInnerY}}},
        CommonTangentCase{"InnerLower",
                          CircleEntity({5, 0}, 1),
                          1,
                          {4.61, -0.91},
                          Expected{SnapKind::kTangent, {4.6, -kInnerY}}},
        CommonTangentCase{"Outer",
                          CircleEntity({6, 0}, 2),
                          1,
                          {5.67, 1.97},
                          Expected{SnapKind::kTangent, {6 - 1.0 / 3.0, kOuterY}}},
        CommonTangentCase{"NotYetPicked", CircleEntity({5, 0}, 1), 0, {4.61, 0.91}, std::nullopt},
        // A circle touching the picked one from inside shares no tangent segment with it. The
        // construction used to offer (0.5, ±0.5), a hair off the candidate's quadrant points and
        // so nearer to a pointer beside them; only the quadrants may be offered there.
        CommonTangentCase{"TouchingFromInside",
                          CircleEntity({0.5, 0}, 0.5),
                          1,
                          {0.45, 0.5},
                          Expected{SnapKind::kQuadrant, {0.5, 0.5}}},
        CommonTangentCase{"TouchingFromInsideLower",
                          CircleEntity({0.5, 0}, 0.5),
                          1,
                          {0.55, -0.5},
                          Expected{SnapKind::kQuadrant, {0.5, -0.5}}},
        // The candidate arc runs from 270° to 360° only; the contact at about 114° is not on it.
        CommonTangentCase{"OffTheCandidateArc",
                          MakeArc(kCcw, {5, -1}, {6, 0}, {5, 0}),
                          1,
                          {4.61, 0.91},
                          std::nullopt}),
    [](const testing::TestParamInfo<CommonTangentCase>& info) { return info.param.name; });

TEST(ObjectSnapTest, TangentsOnlyInTheirSituations) {
  // With no command a pointer at a would-be tangent point finds nothing.
  const EntityList list{CircleEntity({0, 0}, 1)};
  EXPECT_FALSE(ObjectSnap(list, {0.51, 0.86}, true, Running(0), kFineZoom));
}

TEST(ObjectSnapTest, DegenerateEntitiesStillOfferEndsMidsAndCentres) {
  const EntityList list{MakeLine({1, 1}, {1, 1}), MakeArc(kCcw, {3, 3}, {3, 3}, {3, 3})};
  ExpectSnap(ObjectSnap(list, {1.01, 1}, true, Running(0), kFineZoom),
             Expected{SnapKind::kEnd, {1, 1}});
  ExpectSnap(ObjectSnap(list, {3.01, 3}, true, Running(0), kFineZoom),
             Expected{SnapKind::kEnd, {3, 3}});
}

}  // namespace
}  // namespace quillane
