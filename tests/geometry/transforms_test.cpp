// Transforms of the selection (in place and as appended copies), the vertex move and the
// single-entity transforms.
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "geometry/arcs.h"
#include "geometry/ellipse_check.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

void ExpectNear(Point actual, Point expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Entry 1 unselected line, entry 2 selected line, entry 3 selected clockwise arc, entry 4
// unselected line.
EntityList Sample() {
  EntityList list = {MakeLine({0, 0}, {1, 0}, 1), MakeLine({1, 0}, {2, 1}, 1),
                     MakeArc(kCw, {3, 0}, {2, 1}, {2, 0}, 2), MakeLine({5, 5}, {6, 6}, 3)};
  list[1].selected = true;
  list[2].selected = true;
  return list;
}

struct SelectionCase {
  std::string name;
  std::function<void(EntityList&, TransformMode)> apply;
  std::function<Point(Point)> map;  // where each defining point goes
  bool swapsKind;
};

class SelectionTransformTest : public testing::TestWithParam<SelectionCase> {};

void ExpectTransformed(const Entity& before, const Entity& after, const SelectionCase& c) {
  ExpectNear(after.start, c.map(before.start));
  ExpectNear(after.end, c.map(before.end));
  ExpectNear(after.center, c.map(before.center));
  EntityKind kind = before.kind;
  if (c.swapsKind && before.IsArc()) kind = kind == kCw ? kCcw : kCw;
  EXPECT_EQ(after.kind, kind);
  EXPECT_EQ(after.chain, before.chain);
  EXPECT_EQ(after.selected, before.selected);
}

TEST_P(SelectionTransformTest, ReplacesOnlySelectedEntriesInPlace) {
  const SelectionCase& c = GetParam();
  const EntityList before = Sample();
  EntityList list = before;
  c.apply(list, TransformMode::kReplace);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], before[0]);
  EXPECT_EQ(list[3], before[3]);
  ExpectTransformed(before[1], list[1], c);
  ExpectTransformed(before[2], list[2], c);
}

TEST_P(SelectionTransformTest, CopyModeAppendsOneSelectedCopyPerSelectedEntry) {
  const SelectionCase& c = GetParam();
  const EntityList before = Sample();
  EntityList list = before;
  c.apply(list, TransformMode::kAppendCopy);
  ASSERT_EQ(list.size(), 6u);  // the copies are not visited again as the list grows
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(list[i], before[i]);
  ExpectTransformed(before[1], list[4], c);
  ExpectTransformed(before[2], list[5], c);
  EXPECT_TRUE(list[4].selected);
  EXPECT_TRUE(list[5].selected);
}

Point Rotated90About(Point p, Point c) {
  return Point{c.x - (p.y - c.y), c.y + (p.x - c.x)};
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionTransformTest,
    testing::Values(SelectionCase{"Move",
                                  [](EntityList& l, TransformMode m) {
                                    MoveSelected(l, {2, -1}, m);
                                  },
                                  [](Point p) {
                                    return Point{p.x + 2, p.y - 1};
                                  },
                                  false},
                    SelectionCase{"Rotate",
                                  [](EntityList& l, TransformMode m) {
                                    RotateSelected(l, {1, 1}, 90, m);
                                  },
                                  [](Point p) {
                                    return Rotated90About(p, {1, 1});
                                  },
                                  false},
                    SelectionCase{"MirrorY",  // across the vertical line x = 1
                                  [](EntityList& l, TransformMode m) {
                                    MirrorSelected(l, {{1, 0}, {1, 5}}, m);
                                  },
                                  [](Point p) {
                                    return Point{2 - p.x, p.y};
                                  },
                                  true},
                    SelectionCase{"MirrorDiagonal",  // across y = x, given right to left
                                  [](EntityList& l, TransformMode m) {
                                    MirrorSelected(l, {{3, 3}, {0, 0}}, m);
                                  },
                                  [](Point p) {
                                    return Point{p.y, p.x};
                                  },
                                  true},
                    SelectionCase{"Scale",
                                  [](EntityList& l, TransformMode m) {
                                    // Factors of equal size: arcs map exactly (unequal
                                    // ones rebuild them, tested below).
                                    ScaleSelected(l, {1, 2}, 2, -2, m);
                                  },
                                  [](Point p) {
                                    return Point{1 + (p.x - 1) * 2, 2 + (p.y - 2) * -2};
                                  },
                                  true}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(RotateSelectedTest, RotatedArcKeepsItsKindAndMirroredArcCoversTheMirroredCurve) {
  const Entity arc = MakeArc(kCw, {1, 0}, {0, 1}, {0, 0});  // three quarters, clockwise
  EntityList list = {arc};
  list[0].selected = true;
  RotateSelected(list, {0, 0}, 90, TransformMode::kReplace);
  EXPECT_EQ(list[0].kind, kCw);
  ExpectNear(list[0].start, {0, 1});
  ExpectNear(list[0].end, {-1, 0});

  list = {arc};
  list[0].selected = true;
  MirrorSelected(list, {{0, -1}, {0, 1}}, TransformMode::kReplace);
  EXPECT_EQ(list[0].kind, kCcw);
  EXPECT_NEAR(ArcSweep(list[0]), ArcSweep(arc), 1e-12);
  // Points of the original curve, mirrored, lie on the new arc; points of the missing quarter
  // do not.
  const ArcRecord mirrored = ToArcRecord(list[0]);
  for (double angle : {-0.5, -2.0, 3.5}) {
    const Point p = PolarPoint({0, 0}, 1, angle);
    EXPECT_TRUE(IsOnArc(mirrored, {-p.x, p.y})) << angle;
  }
  const Point gap = PolarPoint({0, 0}, 1, 0.7);
  EXPECT_FALSE(IsOnArc(mirrored, {-gap.x, gap.y}));
}

// An O of two half circles of radius 10.5 about (5, 10.5), one stroke, selected.
EntityList TwoHalfCircleO() {
  EntityList o = {ToEntity({{5, 0}, {5, 21}, {5, 10.5}, 10.5, kCcw}),
                  ToEntity({{5, 21}, {5, 0}, {5, 10.5}, 10.5, kCcw})};
  for (Entity& e : o) {
    e.chain = 1;
    e.selected = true;
  }
  return o;
}

// Unequal factors make an ellipse: the arcs are rebuilt from chords within the fitting tolerance,
// still one closed stroke; a negative factor mirrors, so the pieces run the other way round.
TEST(ScaleSelectedTest, UnequalFactorsTurnAnOIntoAnEllipse) {
  const struct {
    double fx, fy;
    AxisEllipse ellipse;
  } cases[] = {
      {2, 1, {{10, 10.5}, 21, 10.5}},
      {-2, 1, {{-10, 10.5}, 21, 10.5}},
      {1, 0.5, {{5, 5.25}, 10.5, 5.25}},
  };
  const ArcFitSettings fitting;  // the default tolerance, 0.01
  for (const auto& c : cases) {
    EntityList o = TwoHalfCircleO();
    const ShearResult result =
        ScaleSelected(o, {0, 0}, c.fx, c.fy, TransformMode::kReplace, fitting);
    EXPECT_EQ(result.arcsKept, 0u);
    EXPECT_LE(LargestStray(o, c.ellipse), 0.01 + 0.005) << c.fx << " " << c.fy;
    EXPECT_TRUE(IsOneClosedStroke(o)) << c.fx << " " << c.fy;
    for (const Entity& e : o) EXPECT_TRUE(e.selected);
  }
}

TEST(ScaleSelectedTest, FactorsOfEqualSizeKeepArcsAsArcs) {
  const struct {
    double fx, fy;
    EntityKind kind;
  } cases[] = {{2, 2, kCcw}, {-1, -1, kCcw}, {1, -1, kCw}, {-3, 3, kCw}};
  for (const auto& c : cases) {
    EntityList o = TwoHalfCircleO();
    ScaleSelected(o, {0, 0}, c.fx, c.fy, TransformMode::kReplace);
    ASSERT_EQ(o.size(), 2u);
    for (const Entity& e : o) {
      EXPECT_EQ(e.kind, c.kind) << c.fx << " " << c.fy;
      EXPECT_NEAR(Distance(e.center, e.start), Distance(e.center, e.end), 1e-9);
    }
    EXPECT_TRUE(IsOneClosedStroke(o));
    // The right half of the O stays on the side the factors send it to.
    const Point onArc = SamplePieces({o[0]})[5];
    EXPECT_EQ(onArc.x > o[0].center.x, c.fx > 0) << c.fx << " " << c.fy;
  }
}

// The largest distance from points of the sheared original arc to the nearest output piece.
double WorstGap(const EntityList& pieces, const Entity& arc, double amount) {
  double worst = 0;
  const double a = PointAngle(arc.center, arc.start);
  const double sweep = ArcSweep(arc);
  const double direction = arc.kind == kCw ? -1 : 1;
  const double r = Distance(arc.center, arc.start);
  for (int k = 0; k <= 200; ++k) {
    Point p = PolarPoint(arc.center, r, a + direction * sweep * k / 200);
    p.x += p.y * amount;
    double best = 1e9;
    for (const Entity& e : pieces) {
      best = std::min(best, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment(ToSegment(e), p));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

TEST(ShearSelectedTest, LinesShearExactlyAndArcsAreRebuiltAtTheirPlace) {
  const Entity arc = MakeArc(kCcw, {5, 0}, {0, 5}, {0, 0}, 7);
  EntityList list = {MakeLine({0, 0}, {1, 0}, 1), MakeLine({0, 2}, {3, 4}, 1), arc,
                     MakeLine({9, 9}, {9, 8}, 8)};
  list[1].selected = true;
  list[2].selected = true;
  ShearSelected(list, 0.5, TransformMode::kReplace);

  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list.front(), MakeLine({0, 0}, {1, 0}, 1));
  EXPECT_EQ(list.back(), MakeLine({9, 9}, {9, 8}, 8));
  EXPECT_EQ(list[1].start, (Point{1, 2}));
  EXPECT_EQ(list[1].end, (Point{5, 4}));
  EXPECT_EQ(list[1].center, (Point{0, 0}));

  const EntityList pieces(list.begin() + 2, list.end() - 1);
  ASSERT_FALSE(pieces.empty());
  EXPECT_TRUE(pieces.front().IsArc());
  EXPECT_EQ(pieces.front().start, (Point{5, 0}));
  ExpectNear(pieces.back().end, {2.5, 5}, 0.006);
  for (const Entity& e : pieces) {
    EXPECT_EQ(e.chain, 7);
    EXPECT_TRUE(e.selected);
  }
  EXPECT_LT(WorstGap(pieces, arc, 0.5), 0.02);
}

TEST(ShearSelectedTest, CopyModeAppendsTheShearedPiecesAndKeepsTheOriginals) {
  const Entity arc = MakeArc(kCw, {0, 5}, {5, 0}, {0, 0}, 3);
  EntityList list = {MakeLine({0, 2}, {3, 4}, 1), arc};
  list[0].selected = true;
  list[1].selected = true;
  const EntityList before = list;
  ShearSelected(list, -0.25, TransformMode::kAppendCopy);
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], before[0]);
  EXPECT_EQ(list[1], before[1]);
  EXPECT_EQ(list[2].start, (Point{-0.5, 2}));
  EXPECT_EQ(list[2].end, (Point{2, 4}));
  const EntityList pieces(list.begin() + 3, list.end());
  EXPECT_EQ(pieces.front().start, (Point{-1.25, 5}));
  EXPECT_LT(WorstGap(pieces, arc, -0.25), 0.02);
}

struct HugeArcCase {
  const char* name;
  double radius;
  double sweep;  // 0 for a full circle
  bool kept;     // too large to walk in chords
};

class ShearHugeArcTest : public testing::TestWithParam<HugeArcCase> {};

// A circle of radius 1e12 once needed tens of millions of chords and ran out of memory; one of
// 1e14 gave a chord step that rounds to nothing and vanished. Such arcs stay as they were (in copy
// mode with no copy) and are counted; smaller ones are sheared in a bounded number of pieces.
TEST_P(ShearHugeArcTest, ArcsBeyondTheChordBoundAreKeptAndCounted) {
  const HugeArcCase& c = GetParam();
  const Point center{0, 0};
  const Entity arc = MakeArc(kCcw, PolarPoint(center, c.radius, 0.25),
                             PolarPoint(center, c.radius, 0.25 + c.sweep), center, 2);
  Entity line = MakeLine({0, 2}, {3, 4}, 1);
  line.selected = true;
  Entity selectedArc = arc;
  selectedArc.selected = true;
  const Entity other = MakeLine({9, 9}, {9, 8}, 3);
  Entity shearedLine = line;
  shearedLine.start = {1, 2};
  shearedLine.end = {5, 4};
  for (const TransformMode mode : {TransformMode::kReplace, TransformMode::kAppendCopy}) {
    // In place: line, pieces, other. In copy mode: line, arc, other, then the copies.
    const bool copy = mode == TransformMode::kAppendCopy;
    EntityList list = {line, selectedArc, other};
    const ShearResult result = ShearSelected(list, 0.5, mode);
    EXPECT_EQ(result.arcsKept, c.kept ? 1u : 0u) << c.name;
    const std::size_t at = copy ? 3 : 0;
    ASSERT_GE(list.size(), at + 1) << c.name;
    if (copy) {
      EXPECT_EQ(list[1], selectedArc) << c.name;
    } else {
      EXPECT_EQ(list.back(), other) << c.name;
    }
    EXPECT_EQ(list[at], shearedLine) << c.name;
    const EntityList pieces(list.begin() + static_cast<std::ptrdiff_t>(at + 1),
                            copy ? list.end() : list.end() - 1);
    if (c.kept) {
      EXPECT_EQ(pieces, copy ? EntityList{} : EntityList{selectedArc}) << c.name;
      continue;
    }
    ASSERT_FALSE(pieces.empty()) << c.name;
    EXPECT_LE(pieces.size(), static_cast<std::size_t>(kMaxChordsPerArc)) << c.name;
    EXPECT_EQ(pieces.front().start, (Point{arc.start.x + arc.start.y * 0.5, arc.start.y}));
    EXPECT_EQ(pieces.back().end, (Point{arc.end.x + arc.end.y * 0.5, arc.end.y}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShearHugeArcTest,
                         testing::Values(HugeArcCase{"circle of 1e12", 1e12, 0, true},
                                         HugeArcCase{"circle of 1e14", 1e14, 0, true},
                                         HugeArcCase{"quarter of 1e12", 1e12, kQuarterTurn, true},
                                         HugeArcCase{"sliver of 1e12", 1e12, 1e-9, false},
                                         HugeArcCase{"circle of 1000", 1000, 0, false}));

TEST(MoveVertexTest, MovesEveryEndOnThePointAndNothingElse) {
  EntityList list = {MakeLine({0, 0}, {1, 1}), MakeLine({1, 1}, {2, 0}),
                     MakeLine({1.0002, 1}, {3, 3})};
  MoveVertex(list, {1, 1.00005}, {1, 2});
  EXPECT_EQ(list[0].end, (Point{1, 2}));
  EXPECT_EQ(list[1].start, (Point{1, 2}));
  EXPECT_EQ(list[0].start, (Point{0, 0}));
  EXPECT_EQ(list[2].start, (Point{1.0002, 1}));  // beyond 0.0001
}

struct VertexArcCase {
  std::string name;
  Entity arc;
  Point from, to;
  Point center;
  double sweepAbove;  // the moved arc's sweep must stay on the same side of a half turn
};

class MoveVertexArcTest : public testing::TestWithParam<VertexArcCase> {};

TEST_P(MoveVertexArcTest, ArcKeepsItsRadiusAndItsWayRound) {
  const VertexArcCase& c = GetParam();
  EntityList list = {c.arc};
  MoveVertex(list, c.from, c.to);
  const Entity& moved = list[0];
  EXPECT_EQ(moved.kind, c.arc.kind);
  ExpectNear(moved.center, c.center);
  if (c.sweepAbove > 0) {
    EXPECT_GT(ArcSweep(moved), kHalfTurnLimit);
  } else {
    EXPECT_LE(ArcSweep(moved), kHalfTurnLimit + 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveVertexArcTest,
    testing::Values(
        // Short counter-clockwise quarter of radius 2: the end moves along, the radius stays.
        VertexArcCase{
            "ShortEnd", MakeArc(kCcw, {2, 0}, {0, 2}, {0, 0}), {0, 2}, {-2, 0}, {0, 0}, 0},
        VertexArcCase{
            "ShortStart", MakeArc(kCcw, {2, 0}, {0, 2}, {0, 0}), {2, 0}, {0, -2}, {0, 0}, 0},
        // Long clockwise three quarters keeps the long way.
        VertexArcCase{"LongEnd", MakeArc(kCw, {2, 0}, {0, 2}, {0, 0}), {0, 2}, {-2, 0}, {0, 0}, 1},
        // Dragged beyond the diameter: a half circle about the chord's midpoint.
        VertexArcCase{
            "BeyondDiameter", MakeArc(kCcw, {2, 0}, {0, 2}, {0, 0}), {0, 2}, {2, 10}, {2, 5}, 0}),
    [](const testing::TestParamInfo<VertexArcCase>& info) { return info.param.name; });

TEST(MoveVertexTest, CircleRunsThroughTheNewPointAboutItsOldCentre) {
  EntityList list = {CircleEntity({0, 0}, 2)};
  MoveVertex(list, {2, 0}, {0, 3});
  EXPECT_EQ(list[0].start, (Point{0, 3}));
  EXPECT_EQ(list[0].end, (Point{0, 3}));
  EXPECT_EQ(list[0].center, (Point{0, 0}));
}

TEST(SingleEntityTransformTest, AllThreePointsMoveAndTheKindStays) {
  const Entity arc = MakeArc(kCw, {2, 0}, {0, 2}, {1, 1}, 5);
  const Entity rotated = RotateEntity(arc, {0, 0}, 90);
  ExpectNear(rotated.start, {0, 2});
  ExpectNear(rotated.end, {-2, 0});
  ExpectNear(rotated.center, {-1, 1});
  EXPECT_EQ(rotated.kind, kCw);
  EXPECT_EQ(rotated.chain, 5);

  const Entity scaled = ScaleEntity(arc, {1, 0}, -2);
  EXPECT_EQ(scaled.start, (Point{-1, 0}));
  EXPECT_EQ(scaled.end, (Point{3, -4}));
  EXPECT_EQ(scaled.center, (Point{1, -2}));
  EXPECT_EQ(scaled.kind, kCw);  // a mirroring factor is the caller's concern

  const Entity moved = TranslateEntity(arc, {1, -1});
  EXPECT_EQ(moved.start, (Point{3, -1}));
  EXPECT_EQ(moved.end, (Point{1, 1}));
  EXPECT_EQ(moved.center, (Point{2, 0}));
}

}  // namespace
}  // namespace quillane
