// Breaking arcs into chords and fitting arcs back to runs of chords.
#include "geometry/arc_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/colinear_merge.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

ArcRecord Arc(EntityKind kind, Point center, double radius, double startAngle, double endAngle) {
  ArcRecord record;
  record.center = center;
  record.radius = radius;
  record.start = PolarPoint(center, radius, startAngle);
  record.end = PolarPoint(center, radius, endAngle);
  record.kind = kind;
  return record;
}

// Chords must form one joined run of kind-0 lines on the circle, under one chain number.
void ExpectChordRun(const EntityList& chords, const ArcRecord& arc, std::int32_t chain) {
  ASSERT_FALSE(chords.empty());
  EXPECT_EQ(chords.front().start, arc.start);
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const Entity& c = chords[i];
    EXPECT_EQ(c.kind, EntityKind::kSegmentLine);
    EXPECT_EQ(c.chain, chain);
    EXPECT_FALSE(c.selected);
    EXPECT_EQ(c.center, (Point{0, 0}));
    EXPECT_NEAR(Distance(arc.center, c.end), arc.radius, 1e-9);
    if (i > 0) {
      EXPECT_EQ(c.start, chords[i - 1].end);
    }
  }
  EXPECT_EQ(chords.back().end, arc.end);
}

TEST(ArcToSegmentsTest, QuarterCircleOfRadiusTenTakesSeventeenStepsAndAClosingChord) {
  EntityList list = {MakeLine({0, 0}, {1, 1}, 4)};
  const ArcRecord arc = Arc(kCcw, {0, 0}, 10, 0, kQuarterTurn);
  EXPECT_EQ(ArcToSegments(list, arc, 0.01), 18u);
  ASSERT_EQ(list.size(), 19u);
  const EntityList chords(list.begin() + 1, list.end());
  ExpectChordRun(chords, arc, 5);
  EXPECT_EQ(chords.back().end, arc.end);
  const double step = 2 * std::acos(0.999);
  EXPECT_NEAR(Distance(chords[0].start, chords[0].end), 2 * 10 * std::sin(step / 2), 1e-9);
}

struct ChordCountCase {
  double height;
  std::size_t count;
};

class ChordHeightTest : public testing::TestWithParam<ChordCountCase> {};

// Quarter circle of radius 10; heights outside [0.001, 0.1] are clamped.
TEST_P(ChordHeightTest, StepFollowsTheClampedHeight) {
  EntityList list;
  EXPECT_EQ(ArcToSegments(list, Arc(kCw, {0, 0}, 10, kQuarterTurn, 0), GetParam().height),
            GetParam().count)
      << GetParam().height;
}

INSTANTIATE_TEST_SUITE_P(Table, ChordHeightTest,
                         testing::Values(ChordCountCase{0.1, 6}, ChordCountCase{0.5, 6},
                                         ChordCountCase{0.001, 56}, ChordCountCase{0.0, 56},
                                         ChordCountCase{-1.0, 56}, ChordCountCase{0.01, 18}));

struct EndGapCase {
  EntityKind kind;
  double startAngle;
  int steps;     // whole chord steps in the sweep
  double extra;  // and this much more, in radians
};

class ChordEndTest : public testing::TestWithParam<EndGapCase> {};

// A walk that stops within the end gap used to end the run there, short of the arc's end, so the
// next entity of the stroke no longer joined it. The last chord now reaches the end exactly,
// without a sliver of a closing chord; a walk stopping farther away still gets one.
TEST_P(ChordEndTest, TheRunEndsExactlyAtTheArcsEnd) {
  const EndGapCase& c = GetParam();
  const double step = 2 * std::acos(0.999);  // radius 10, height 0.01
  const double sweep = c.steps * step + c.extra;
  const double endAngle = c.startAngle + (c.kind == kCcw ? sweep : -sweep);
  const ArcRecord arc = Arc(c.kind, {1, -2}, 10, c.startAngle, endAngle);
  EntityList chords;
  const bool closing = c.extra * 10 > kChordEndGap;
  EXPECT_EQ(ArcToSegments(chords, arc, 0.01),
            static_cast<std::size_t>(c.steps + (closing ? 1 : 0)));
  ExpectChordRun(chords, arc, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChordEndTest,
    testing::Values(EndGapCase{kCcw, 0.3, 3, 0.0002}, EndGapCase{kCw, 2.0, 5, 0.0004},
                    EndGapCase{kCcw, 6.2, 4, 0.0001},  // passes the 0 direction
                    EndGapCase{kCw, 0.1, 7, 0.00049}, EndGapCase{kCcw, 1.0, 3, 0.02}));

TEST(ArcToSegmentsTest, ClockwiseArcWalksDownThroughZeroAndOnFromAFullTurn) {
  const ArcRecord arc = Arc(kCw, {1, 2}, 10, M_PI / 4, 7 * M_PI / 4);
  EntityList chords;
  EXPECT_EQ(ArcToSegments(chords, arc, 0.01), 18u);
  ExpectChordRun(chords, arc, 1);
  // Unwrapped, the angles fall steadily from 45° to −45°.
  double previous = M_PI / 4;
  for (const Entity& c : chords) {
    double angle = PointAngle(arc.center, c.end);
    if (angle > M_PI) angle -= 2 * M_PI;
    EXPECT_LT(angle, previous);
    previous = angle;
  }
  EXPECT_NEAR(previous, -M_PI / 4, 1e-9);
}

TEST(ArcToSegmentsTest, FullCircleGoesAllTheWayRound) {
  for (EntityKind kind : {kCw, kCcw}) {
    const ArcRecord circle = ToArcRecord(CircleEntity({0, 0}, 10));
    ArcRecord directed = circle;
    directed.kind = kind;
    EntityList chords;
    const std::size_t count = ArcToSegments(chords, directed, 0.01);
    EXPECT_NEAR(static_cast<double>(count), 2 * M_PI / (2 * std::acos(0.999)), 1.0);
    ExpectChordRun(chords, directed, 1);
    // The second chord point tells the direction.
    EXPECT_EQ(chords[0].end.y > 0, kind == kCcw);
  }
}

TEST(ArcToSegmentsTest, DegenerateRadiiStillEnd) {
  EntityList tiny;
  ArcRecord zero = Arc(kCcw, {0, 0}, 0, 0, 0);
  zero.end = {0, 0};
  ArcToSegments(tiny, zero, 0.01);  // radius 0 stands in as 0.0001
  EXPECT_LE(tiny.size(), 2u);

  // So large that the chord step rounds to nothing: the closing chord alone.
  EntityList huge;
  const ArcRecord vast = Arc(kCcw, {0, 0}, 1e17, 0, 0.5);
  EXPECT_EQ(ArcToSegments(huge, vast, 0.01), 1u);
  EXPECT_EQ(huge[0].end, vast.end);
}

EntityList Chords(EntityKind kind, double startAngle, double endAngle, double height = 0.005) {
  EntityList list;
  ArcToSegments(list, Arc(kind, {3, 4}, 10, startAngle, endAngle), height);
  for (Entity& e : list) e.selected = true;
  return list;
}

class FitBackTest : public testing::TestWithParam<EntityKind> {};

TEST_P(FitBackTest, ChordsOfAnArcFitBackToOneArcOfTheSameDirection) {
  const EntityKind kind = GetParam();
  const double endAngle = kind == kCcw ? 2.0 : -1.0;
  EntityList list = {MakeLine({-50, 0}, {-40, 0}, 9)};
  const EntityList chords = Chords(kind, 0.5, endAngle);
  list.insert(list.end(), chords.begin(), chords.end());
  list.push_back(MakeLine({40, 0}, {50, 0}, 9));

  const auto last = FitArcs(list, 2, static_cast<std::ptrdiff_t>(list.size()) - 1, {});
  EXPECT_EQ(last, 2);
  ASSERT_EQ(list.size(), 3u);
  const Entity& arc = list[1];
  EXPECT_EQ(arc.kind, kind);
  EXPECT_TRUE(arc.selected);
  EXPECT_EQ(arc.chain, chords.front().chain);
  EXPECT_EQ(arc.start, chords.front().start);
  EXPECT_EQ(arc.end, chords.back().end);
  EXPECT_NEAR(arc.center.x, 3, 1e-6);
  EXPECT_NEAR(arc.center.y, 4, 1e-6);
  EXPECT_NEAR(ArcSweep(arc), 1.5, 1e-3);
  EXPECT_EQ(list[0].start, (Point{-50, 0}));  // neighbours untouched
  EXPECT_EQ(list[2].end, (Point{50, 0}));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, FitBackTest, testing::Values(kCw, kCcw));

TEST(FitArcsTest, ClosedRingOfOneCircleBecomesAFullCircle) {
  for (EntityKind kind : {kCw, kCcw}) {
    EntityList ring;
    const int sides = 36;
    const double turn = kind == kCcw ? 2 * M_PI : -2 * M_PI;
    for (int k = 0; k < sides; ++k) {
      const Point a = PolarPoint({1, 1}, 5, turn * k / sides);
      const Point b =
          k + 1 == sides ? ring.front().start : PolarPoint({1, 1}, 5, turn * (k + 1) / sides);
      ring.push_back(MakeLine(a, b, 2));
    }
    FitArcs(ring, 1, sides, {});
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_TRUE(ring[0].IsArc());
    EXPECT_EQ(ring[0].kind, kind);  // the circle keeps the ring's direction
    EXPECT_EQ(ring[0].start, ring[0].end);
    EXPECT_NEAR(Distance(ring[0].center, {1, 1}), 0, 1e-9);
    EXPECT_NEAR(Distance(ring[0].center, ring[0].start), 5, 1e-9);
  }
}

struct ShallowCase {
  double arcFitSetting;
  double colinearSetting;
  bool oneArc;  // whether the run must come back as a single arc
};

class ShallowRunTest : public testing::TestWithParam<ShallowCase> {};

// The three chords of a 0.2-radian arc of radius 5 turn so little at each joint that their detour
// is below the colinear tolerance, yet the joints lie 0.02 and 0.005 off the lines that would
// replace them. Merged, they used to become one line 0.025 from the arc; the merge may now drop no
// joint farther than the colinear or the fit tolerance from its line.
TEST_P(ShallowRunTest, MergingNeverMovesAJointBeyondTheTolerance) {
  const ShallowCase& c = GetParam();
  const Entity arc = MakeArc(kCw, {-0.499, 9.975}, {0.499, 9.975}, {0, 5}, 1);
  EntityList list;
  ASSERT_EQ(ArcToSegments(list, ToArcRecord(arc), 0.005), 3u);
  const EntityList chords = list;
  FitArcs(list, 1, 3, {c.arcFitSetting, c.colinearSetting});
  if (c.oneArc) {
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, kCw);
    EXPECT_NEAR(Distance(list[0].center, {0, 5}), 0, 0.01);
  }
  const double tolerance = c.arcFitSetting / 1000;
  for (const Entity& chord : chords) {
    double nearest = INFINITY;
    for (const Entity& e : list) {
      nearest = std::min(nearest, e.IsArc() ? DistanceToArc(e, chord.end)
                                            : DistanceToSegment(ToSegment(e), chord.end));
    }
    EXPECT_LT(nearest, tolerance) << chord.end.x;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShallowRunTest,
                         testing::Values(ShallowCase{10, 15, true}, ShallowCase{10, 100, false},
                                         ShallowCase{30, 100, false}, ShallowCase{1, 15, true}));

TEST(FitArcsTest, RunsOfTwoAreLeftAlone) {
  EntityList list = {MakeLine({0, 0}, {1, 0}), MakeLine({1, 0}, {1, 1})};
  const EntityList before = list;
  EXPECT_EQ(FitArcs(list, 1, 2, {}), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].start, before[0].start);
  EXPECT_EQ(list[1].end, before[1].end);
  EXPECT_FALSE(list[0].IsArc());
}

TEST(FitArcsTest, ALastEntryOffTheArcIsCoveredByAContinuingArc) {
  // The first two corners lie on the circle about (0.5, 0.5); the last end (−1, 1) does not.
  EntityList list = {MakeLine({0, 0}, {1, 0}), MakeLine({1, 0}, {1, 1}), MakeLine({1, 1}, {-1, 1})};
  EXPECT_EQ(FitArcs(list, 1, 3, {}), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, kCcw);
  EXPECT_NEAR(list[0].center.x, 0.5, 1e-12);
  EXPECT_NEAR(list[0].center.y, 0.5, 1e-12);
  EXPECT_EQ(list[0].start, (Point{0, 0}));
  EXPECT_EQ(list[0].end, (Point{1, 1}));
  // It starts where the fitted arc ends, its centre on that arc's end radius (tangent there).
  EXPECT_EQ(list[1].kind, kCcw);
  EXPECT_EQ(list[1].start, (Point{1, 1}));
  EXPECT_EQ(list[1].end, (Point{-1, 1}));
  EXPECT_NEAR(list[1].center.x, 0, 1e-12);
  EXPECT_NEAR(list[1].center.y, 0, 1e-12);
}

TEST(FitArcsTest, AStretchWhoseFirstTryFailsKeepsItsSegments) {
  // Nearly straight zigzag: each three-point arc needs a radius beyond the cap, and the capped
  // arc misses the middle point, so no arc ever fits.
  EntityList list = {MakeLine({0, 0}, {20, -0.3}), MakeLine({20, -0.3}, {40, 0}),
                     MakeLine({40, 0}, {60, -0.3})};
  const EntityList before = list;
  EXPECT_EQ(FitArcs(list, 1, 3, {}), 3);
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].kind, EntityKind::kLine);
    EXPECT_EQ(list[i].start, before[i].start);
    EXPECT_EQ(list[i].end, before[i].end);
    EXPECT_TRUE(list[i].selected);
  }
}

TEST(FitArcsTest, ARunAlongTwoRadiiNeedsMoreThanOneArc) {
  // A run bending along two different radii: one arc cannot follow both.
  EntityList list;
  ArcToSegments(list, Arc(kCcw, {0, 0}, 10, 0, 1), 0.005);
  const Point joint = list.back().end;
  const Point center{joint.x * 0.5, joint.y * 0.5};  // radius 5, tangent at the joint
  const double start = PointAngle(center, joint);
  ArcRecord second = Arc(kCcw, center, 5, start, start + 1);
  second.start = joint;
  ArcToSegments(list, second, 0.005);
  FitArcs(list, 1, static_cast<std::ptrdiff_t>(list.size()), {});
  EXPECT_GE(list.size(), 2u);
  for (const Entity& e : list) EXPECT_TRUE(e.IsArc());
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_EQ(list[i].start, list[i - 1].end);
  EXPECT_EQ(list.front().start, (Point{10, 0}));
  // The tight setting of 1 (0.001) cannot use fewer arcs than the default.
  EntityList tight;
  ArcToSegments(tight, Arc(kCcw, {0, 0}, 10, 0, 1), 0.005);
  ArcToSegments(tight, second, 0.005);
  FitArcs(tight, 1, static_cast<std::ptrdiff_t>(tight.size()), {1.0, kDefaultColinearSetting});
  EXPECT_GE(tight.size(), list.size());
}

struct ContinuingCase {
  Point p;
  bool found;
  EntityKind kind;
  Point center;
};

class ArcContinuingTest : public testing::TestWithParam<ContinuingCase> {};

// From the counter-clockwise quarter arc (1,0)→(0,1) about the origin; its tangent at the end
// points along −x.
TEST_P(ArcContinuingTest, StartsAtTheEndAndKeepsTheTangent) {
  const ContinuingCase& c = GetParam();
  const ArcRecord from = ToArcRecord(MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0}));
  const auto arc = ArcContinuing(c.p, from);
  ASSERT_EQ(arc.has_value(), c.found);
  if (!c.found) return;
  EXPECT_EQ(arc->start, (Point{0, 1}));
  EXPECT_EQ(arc->end, c.p);
  EXPECT_EQ(arc->kind, c.kind);
  EXPECT_NEAR(arc->center.x, c.center.x, 1e-9);
  EXPECT_NEAR(arc->center.y, c.center.y, 1e-9);
  EXPECT_NEAR(Distance(arc->center, arc->start), arc->radius, 1e-9);
  EXPECT_NEAR(Distance(arc->center, arc->end), arc->radius, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcContinuingTest,
    testing::Values(ContinuingCase{{-1, 0}, true, kCcw, {0, 0}},  // on along the same circle
                    ContinuingCase{{-1, 2}, true, kCw, {0, 2}},   // turns back the other way
                    ContinuingCase{{-5, 1}, false, kCcw, {}},     // straight along the tangent
                    ContinuingCase{{0, 1}, false, kCcw, {}}));    // no chord at all

TEST(ArcContinuingTest, HugeRadiiAreCapped) {
  const ArcRecord from = ToArcRecord(MakeArc(kCcw, {1, 0}, {0, 1}, {0, 0}));
  const auto arc = ArcContinuing({-20, 1.0001}, from);
  ASSERT_TRUE(arc.has_value());
  EXPECT_DOUBLE_EQ(arc->radius, kThreePointRadiusCap);
  EXPECT_NEAR(Distance(arc->center, arc->start), 500, 1e-6);
  EXPECT_NEAR(Distance(arc->center, arc->end), 500, 1e-6);
}

TEST(MergeColinearRunTest, StraightRunsCollapseOverRepeatedPasses) {
  // A zero-length line inside the range goes too, merged or not.
  EntityList list = {MakeLine({9, 9}, {8, 8}), MakeLine({5, 5}, {5, 5}), MakeLine({0, 0}, {1, 0}),
                     MakeLine({1, 0}, {2, 0}), MakeLine({2, 0}, {3, 0}), MakeLine({7, 7}, {6, 6})};
  list[2].selected = true;
  EXPECT_EQ(MergeColinearRun(list, 2, 5, 0.0015), 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].start, (Point{0, 0}));
  EXPECT_EQ(list[1].end, (Point{3, 0}));
  EXPECT_FALSE(list[1].selected);
  EXPECT_EQ(list[0].start, (Point{9, 9}));
  EXPECT_EQ(list[2].start, (Point{7, 7}));
}

struct DeviationCase {
  double maxDeviation;
  std::vector<Point> ends;  // where the pieces end afterwards, the first start left out
};

class MergeDeviationTest : public testing::TestWithParam<DeviationCase> {};

// Three lines through (0,0), (1,0.004), (2,0.002), (3,0), every detour far below the colinear
// tolerance. (2,0.002) lies on the line from (1,0.004) to (3,0); (1,0.004) lies 0.003 off the line
// from (0,0) to (2,0.002) and 0.004 off the final line, which passes only 0.002 from (2,0.002): a
// limit applied to each merge's own joint alone would let the last merge through at 0.0035.
TEST_P(MergeDeviationTest, JointsDroppedOverAllPassesStayWithinTheLimit) {
  EntityList list = {MakeLine({0, 0}, {1, 0.004}), MakeLine({1, 0.004}, {2, 0.002}),
                     MakeLine({2, 0.002}, {3, 0})};
  const std::vector<Point>& ends = GetParam().ends;
  EXPECT_EQ(MergeColinearRun(list, 1, 3, 0.0015, GetParam().maxDeviation),
            static_cast<std::ptrdiff_t>(ends.size()));
  ASSERT_EQ(list.size(), ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(list[i].end, ends[i]) << i;
    if (i > 0) {
      EXPECT_EQ(list[i].start, list[i - 1].end);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MergeDeviationTest,
                         testing::Values(DeviationCase{INFINITY, {{3, 0}}},
                                         DeviationCase{0.0051, {{3, 0}}},
                                         DeviationCase{0.0035, {{2, 0.002}, {3, 0}}},
                                         DeviationCase{0.0025, {{1, 0.004}, {3, 0}}}));

TEST(MergeColinearRunTest, AxisParallelLinesOnlyMergeWithEachOther) {
  EntityList list = {MakeLine({0, 0}, {1, 0}), MakeLine({1, 0}, {2, 0.00001})};
  EXPECT_EQ(MergeColinearRun(list, 1, 2, 0.0015), 2);
  EXPECT_EQ(list.size(), 2u);
}

TEST(MergeColinearRunTest, ConcentricHalfCirclesJoinIntoAFullCircle) {
  EntityList list = {MakeArc(kCw, {1, 0}, {-1, 0}, {0, 0}), MakeArc(kCw, {-1, 0}, {1, 0}, {0, 0})};
  EXPECT_EQ(MergeColinearRun(list, 1, 2, 0.0015), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].start, list[0].end);
  EXPECT_NEAR(ArcSweep(list[0]), kFullTurn, 1e-12);
  // Different kinds never merge.
  EntityList mixed = {MakeArc(kCw, {1, 0}, {-1, 0}, {0, 0}),
                      MakeArc(kCcw, {-1, 0}, {1, 0}, {0, 0})};
  EXPECT_EQ(MergeColinearRun(mixed, 1, 2, 0.0015), 2);
}

}  // namespace
}  // namespace quillane
