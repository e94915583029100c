// Centre lines of synthetic shapes whose strokes are known: bars with cut and round ends, the
// junctions of an L, a T, a plus and an oblique X, a ring; and the inputs that give nothing.
#include "processing/centre_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "support/strokes.h"

namespace quillane {
namespace {

constexpr double kPi = 3.14159265358979323846;

Point Dir(double degrees) {
  return {std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0)};
}

std::optional<Point> LineCrossing(Point p, Point d, Point q, Point e) {
  const double denom = d.x * e.y - d.y * e.x;
  if (std::fabs(denom) < 1e-12) return std::nullopt;
  const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / denom;
  return Point{p.x + t * d.x, p.y + t * d.y};
}

// Arms of half-width w leaving the origin at the given angles (increasing), cut square at their
// lengths: the outline of a bar, an L, a T, a plus or an X.
PointRing StarOutline(const std::vector<double>& angles, const std::vector<double>& lengths,
                      double w) {
  PointRing ring;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const Point u = Dir(angles[i]);
    const Point n{-u.y, u.x};
    const double l = lengths[i];
    ring.push_back({l * u.x - w * n.x, l * u.y - w * n.y});
    ring.push_back({l * u.x + w * n.x, l * u.y + w * n.y});
    const Point v = Dir(angles[(i + 1) % angles.size()]);
    const Point m{-v.y, v.x};
    const auto corner = LineCrossing({w * n.x, w * n.y}, u, {-w * m.x, -w * m.y}, v);
    if (corner) ring.push_back(*corner);
  }
  return ring;
}

PointRing Circle(Point c, double r, int count) {
  PointRing ring;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * i / count;
    ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return ring;
}

// A bar from (-l, 0) to (l, 0) with round ends, as a pen of radius w draws it.
PointRing Capsule(double l, double w) {
  PointRing ring;
  for (int i = 0; i <= 24; ++i) {
    const double a = -kPi / 2.0 + kPi * i / 24;
    ring.push_back({l + w * std::cos(a), w * std::sin(a)});
  }
  for (int i = 0; i <= 24; ++i) {
    const double a = kPi / 2.0 + kPi * i / 24;
    ring.push_back({-l + w * std::cos(a), w * std::sin(a)});
  }
  return ring;
}

// The ring with every point rounded to a grid of `step`, as a font's integer units leave a round
// end: its short lines no longer all the same.
PointRing Snapped(PointRing ring, double step) {
  for (Point& p : ring) p = {std::round(p.x / step) * step, std::round(p.y / step) * step};
  return ring;
}

double OneWay(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
  double worst = 0.0;
  for (const Polyline& line : from) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const double len = Distance(line[i - 1], line[i]);
      const int steps = std::max(1, static_cast<int>(len / 0.02));
      for (int k = 0; k <= steps; ++k) {
        worst = std::max(
            worst, DistanceToStrokes(PointTowards(line[i - 1], line[i], len * k / steps), to));
      }
    }
  }
  return worst;
}

double Hausdorff(const std::vector<Polyline>& a, const std::vector<Polyline>& b) {
  return std::max(OneWay(a, b), OneWay(b, a));
}

struct ShapeCase {
  std::string name;
  std::vector<PointRing> rings;
  std::vector<Polyline> expected;
  double tolerance;
};

class CentreLinesShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(CentreLinesShapes, FindTheStrokesAHandWouldDraw) {
  const ShapeCase& c = GetParam();
  const EntityList result = CentreLines(c.rings);
  const std::vector<Polyline> strokes = StrokePolylines(result);
  ASSERT_EQ(strokes.size(), c.expected.size());
  EXPECT_LE(Hausdorff(strokes, c.expected), c.tolerance);
  // Chains are numbered 1..n, consecutive, every stroke connected, nothing selected.
  std::int32_t chain = 0;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const Entity& e = result[i];
    EXPECT_FALSE(e.selected);
    EXPECT_TRUE(e.kind == EntityKind::kLine || e.IsArc());
    if (e.chain != chain) {
      EXPECT_EQ(e.chain, chain + 1);
      chain = e.chain;
    } else {
      EXPECT_LT(Distance(result[i - 1].end, e.start), 1e-9);
    }
  }
}

Polyline Through(std::initializer_list<Point> points) {
  return Polyline(points);
}

Polyline Rotated(Polyline line, double degrees) {
  for (Point& p : line) p = RotatePoint({0.0, 0.0}, p, degrees);
  return line;
}

PointRing RotatedRing(PointRing ring, double degrees) {
  return Rotated(std::move(ring), degrees);
}

Polyline Arm(double degrees, double length) {
  const Point u = Dir(degrees);
  return Through({{0.0, 0.0}, {length * u.x, length * u.y}});
}

Polyline Across(double degrees, double length) {
  const Point u = Dir(degrees);
  return Through({{-length * u.x, -length * u.y}, {length * u.x, length * u.y}});
}

Polyline CircleLine(double r) {
  Polyline line = Circle({0.0, 0.0}, r, 720);
  line.push_back(line.front());
  return line;
}

// An arc of the circle about c of radius r, from one angle to another (degrees).
Polyline ArcLine(Point c, double r, double from, double to) {
  Polyline line;
  for (int i = 0; i <= 180; ++i) {
    const Point u = Dir(from + (to - from) * i / 180.0);
    line.push_back({c.x + r * u.x, c.y + r * u.y});
  }
  return line;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CentreLinesShapes,
    testing::Values(
        // Cut ends: the stroke reaches the glyph's edge, not half a width short of it.
        ShapeCase{"Bar", {StarOutline({0, 180}, {8, 8}, 1)}, {Across(0, 8)}, 0.05},
        ShapeCase{"ObliqueBar",
                  {RotatedRing(StarOutline({0, 180}, {8, 8}, 0.75), 37)},
                  {Across(37, 8)},
                  0.05},
        // Round ends are the pen's footprint: the stroke ends at their centres.
        ShapeCase{"Capsule", {Capsule(6, 1)}, {Across(0, 6)}, 0.1},
        // ... also when the round ends' lines are uneven, as a font's are: no run out to the
        // outline's edge, no hook.
        ShapeCase{"CapsuleInFontUnits", {Snapped(Capsule(6, 1), 0.013)}, {Across(0, 6)}, 0.1},
        ShapeCase{"ObliqueCapsuleInFontUnits",
                  {Snapped(RotatedRing(Capsule(6, 0.7), 23), 0.011)},
                  {Across(23, 6)},
                  0.1},
        // A square corner is put back where the axis rounds it off, and the pen lifts there.
        ShapeCase{"L", {StarOutline({0, 90}, {8, 8}, 1)}, {Arm(0, 8), Arm(90, 8)}, 0.1},
        // A gentle bend stays one stroke, its corner sharp.
        ShapeCase{"Bend",
                  {StarOutline({0, 130}, {8, 8}, 0.75)},
                  {Through({{8, 0},
                            {0, 0},
                            {8 * std::cos(130 * kPi / 180), 8 * std::sin(130 * kPi / 180)}})},
                  0.1},
        // A sharp V: the branch the axis sends into the tip is not a stroke of its own.
        ShapeCase{"V", {StarOutline({60, 100}, {9, 9}, 0.75)}, {Arm(60, 9), Arm(100, 9)}, 0.15},
        // Legs meeting under a flat top, as in a sans-serif A: the apex is drawn out to the
        // middle of the cut.
        ShapeCase{"FlatTopA",
                  {{{0, 0}, {3, 0}, {10, 18}, {17, 0}, {20, 0}, {11.6, 21}, {8.4, 21}}},
                  {Through({{1.5, 0}, {10, 21}}), Through({{10, 21}, {18.5, 0}})},
                  0.3},
        ShapeCase{
            "T", {StarOutline({0, 180, 270}, {8, 8, 8}, 1)}, {Across(0, 8), Arm(270, 8)}, 0.1},
        ShapeCase{"Plus",
                  {RotatedRing(StarOutline({0, 90, 180, 270}, {6, 6, 6, 6}, 1), 20)},
                  {Across(20, 6), Across(110, 6)},
                  0.1},
        // The two forks of an oblique crossing join into one junction on both strokes.
        ShapeCase{"X",
                  {StarOutline({30, 150, 210, 330}, {7, 7, 7, 7}, 0.75)},
                  {Across(30, 7), Across(150, 7)},
                  0.15},
        ShapeCase{"Ring", {Circle({0, 0}, 5, 96), Circle({0, 0}, 3, 64)}, {CircleLine(4)}, 0.05},
        // A ring drawn the other way round, and as one self-touching contour pair, is the same.
        ShapeCase{"RingBothClockwise",
                  {[] {
                     PointRing r = Circle({0, 0}, 5, 96);
                     std::reverse(r.begin(), r.end());
                     return r;
                   }(),
                   Circle({0, 0}, 3, 64)},
                  {CircleLine(4)},
                  0.05}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(CentreLines, ARingGivesOneClosedStroke) {
  const EntityList result = CentreLines({Circle({2, 3}, 5, 96), Circle({2, 3}, 3, 64)});
  ASSERT_FALSE(result.empty());
  EXPECT_LT(Distance(result.front().start, result.back().end), 1e-9);
  // Fitted with arcs, a circle needs only a handful of them.
  EXPECT_LE(result.size(), 8u);
  for (const Entity& e : result) EXPECT_TRUE(e.IsArc());
}

// Dots: one wider than the pen beside a stroke is the ring the pen drew round inside it, one pen
// radius in; one alone, or no wider than the pen, is a touch of the pen at its centre.
struct DotCase {
  std::string name;
  std::vector<PointRing> rings;
  std::vector<Polyline> expected;
  double tolerance;
};

class CentreLinesDots : public testing::TestWithParam<DotCase> {};

TEST_P(CentreLinesDots, AreDrawnAsThePenWould) {
  const DotCase& c = GetParam();
  const std::vector<Polyline> strokes = StrokePolylines(CentreLines(c.rings));
  ASSERT_EQ(strokes.size(), c.expected.size());
  EXPECT_LE(Hausdorff(strokes, c.expected), c.tolerance);
}

PointRing Shifted(PointRing ring, Point by) {
  for (Point& p : ring) p = {p.x + by.x, p.y + by.y};
  return ring;
}

Polyline Short(Point at) {
  return Through({at, at});
}

INSTANTIATE_TEST_SUITE_P(
    Dots, CentreLinesDots,
    testing::Values(
        // The dot of an i: a stem drawn with a pen of radius 0.75 and a dot of radius 1.75 above
        // it, which the pen filled going round a circle of radius 1.
        DotCase{"WideDotAboveAStem",
                {RotatedRing(Capsule(5, 0.75), 90), Circle({0, 8}, 1.75, 96)},
                {Across(90, 5), Shifted(CircleLine(1), {0, 8})},
                0.1},
        // The same with a dot whose edge is not a circle: a rounded diamond.
        DotCase{
            "RoundedDiamondDot",
            {RotatedRing(Capsule(5, 0.75), 90),
             [] {
               PointRing ring;
               for (int i = 0; i < 96; ++i) {
                 const double a = 2.0 * kPi * i / 96 - kPi / 4.0;
                 const Point corner = Dir(90.0 * std::floor(i / 24.0));
                 ring.push_back({corner.x + 0.75 * std::cos(a), 8 + corner.y + 0.75 * std::sin(a)});
               }
               return ring;
             }()},
            // The ring round the diamond's rounded corners is fitted with arcs at the plotter
            // tolerance, which may cut its corners a little more than the traced line does.
            {Across(90, 5), Through({{1, 8}, {0, 9}, {-1, 8}, {0, 7}, {1, 8}})},
            0.2},
        DotCase{"DotAlone", {Circle({3, 2}, 1, 64)}, {Short({3, 2})}, 0.15},
        // A square dot as wide as the stem's pen is a touch of that pen.
        DotCase{"SquareDotAsWideAsThePen",
                {RotatedRing(Capsule(5, 0.75), 90),
                 Shifted(StarOutline({0, 180}, {0.75, 0.75}, 0.75), {0, 8})},
                {Across(90, 5), Short({0, 8})},
                0.15}),
    [](const testing::TestParamInfo<DotCase>& info) { return info.param.name; });

// Where strokes drawn with a round pen meet, the ink runs together and the axis bends away from
// them; the strokes found still meet where the pen's did.
struct JoinCase {
  std::string name;
  std::vector<Polyline> strokes;
  double pen = 0.75;  // the radius of the pen that drew them
  double grid = 0.0;  // the ink's points rounded to this grid, as a font's units leave them
};

class CentreLinesJoins : public testing::TestWithParam<JoinCase> {};

TEST_P(CentreLinesJoins, MeetWhereThePenStrokesMet) {
  const JoinCase& c = GetParam();
  std::vector<PointRing> ink = StrokeInk(c.strokes, c.pen);
  if (c.grid > 0.0) {
    for (PointRing& ring : ink) ring = Snapped(ring, c.grid);
  }
  const std::vector<Polyline> found = StrokePolylines(CentreLines(ink));
  EXPECT_EQ(found.size(), c.strokes.size());
  EXPECT_LE(Hausdorff(found, c.strokes), 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Joins, CentreLinesJoins,
    testing::Values(
        // An arch leaving a stem 20° off it, as in an n or an r: it reaches the stem's centre
        // line where it left it, not where the ink parts.
        JoinCase{"ArchLeavingAStem",
                 {Through({{0, 12}, {0, 0}}), Through({{0, 4}, {1.4, 7.8}, {4, 10}, {7, 10.5}})}},
        // The same with a pen as wide as a text font's stems: the branch's underside meets the
        // stem in a notch, and the branch joins the stem's centre line there, not down along it.
        JoinCase{"BranchLeavingAWideStem",
                 {Through({{0, 14}, {0, 0}}), Through({{0, 8}, {4, 12}, {9, 13}})},
                 1.5},
        // The arm and stem of a Y drawn as one stroke keep their corner where the other arm
        // joins.
        JoinCase{"Y", {Through({{-5, 12}, {0, 6}, {0, 0}}), Through({{5, 12}, {0, 6}})}},
        // Strokes meeting at a sharp point drawn with a wide round pen: the pen turned there on
        // the spot, so both run on straight to the round end's centre, not round the fork the
        // axis makes where their ink runs together; also when the round end's lines are uneven.
        JoinCase{"SharpPointsOfAWidePen",
                 {Through({{0, 14}, {4, 0}}), Through({{8, 14}, {4, 0}}),
                  Through({{8, 14}, {12, 0}}), Through({{16, 14}, {12, 0}})},
                 1.5},
        JoinCase{"SharpPointsOfAWidePenInFontUnits",
                 {Through({{0, 14}, {4, 0}}), Through({{8, 14}, {4, 0}}),
                  Through({{8, 14}, {12, 0}}), Through({{16, 14}, {12, 0}})},
                 1.5,
                 0.01},
        // A stroke that turns back on the spot at a sharp point and runs on into a curve (the
        // middle of a 3): both sides are drawn to the round end's centre, the pen lifted there
        // and at the other sharp corner as everywhere.
        JoinCase{"SharpPointTurningIntoACurve",
                 {Through({{5, 21}, {16, 21}}), Through({{16, 21}, {10, 13}}),
                  Through({{10, 13},
                           {13, 13},
                           {15, 12},
                           {16, 11},
                           {17, 8},
                           {17, 6},
                           {16, 3},
                           {14, 1},
                           {11, 0},
                           {8, 0},
                           {5, 1},
                           {4, 2},
                           {3, 4}})},
                 1.5},
        // A stroke that turns twice close together, each bend drawn round by the pen (the lower
        // right of an S): the flat side between the bends is not a cut to draw a corner out to.
        JoinCase{
            "TwoBendsDrawnRound",
            {Through(
                {{7, 12}, {13, 10}, {15, 9}, {16, 8}, {17, 6}, {17, 3}, {15, 1}, {12, 0}, {8, 0}})},
            1.5},
        // A bowl meeting a stem just above its round foot (an a): the stem is drawn across the
        // join to the foot's centre, not out to the foot's uneven edge.
        JoinCase{"BowlJoiningAboveARoundFoot",
                 {Through({{15, 14}, {15, 0}}), Through({{15, 11},
                                                         {13, 13},
                                                         {11, 14},
                                                         {8, 14},
                                                         {6, 13},
                                                         {4, 11},
                                                         {3, 8},
                                                         {3, 6},
                                                         {4, 3},
                                                         {6, 1},
                                                         {8, 0},
                                                         {11, 0},
                                                         {13, 1},
                                                         {15, 3}})},
                 1.5,
                 0.01},
        // A stroke that starts with a run shorter than the pen is wide (the top of a 2): it
        // starts at the round end's centre, not at the run's far end, nor out at the edge.
        JoinCase{"ShortRunFromARoundEnd",
                 {Through({{4, 16}, {4, 17}, {5, 19}, {6, 20}, {8, 21}, {12, 21}})},
                 1.5,
                 0.01},
        // A stem and a bowl drawn from the same points (a D): the loop's square corners are put
        // back wherever the loop's ends lie, though the runs beside them bend a little further
        // on.
        JoinCase{"BowlFromTheEndsOfAStem",
                 {Through({{4, 21}, {4, 0}}), Through({{4, 21},
                                                       {11, 21},
                                                       {14, 20},
                                                       {16, 18},
                                                       {17, 16},
                                                       {18, 13},
                                                       {18, 8},
                                                       {17, 5},
                                                       {16, 3},
                                                       {14, 1},
                                                       {11, 0},
                                                       {4, 0}})},
                 1.5},
        // A leg leaving a bar where the bar turns into a bowl (an R): the bar keeps a pen radius
        // inside its unbroken upper edge across the join, round the turn, not straight across.
        JoinCase{"LegLeavingWhereABarTurns",
                 {Through({{4, 11}, {13, 11}, {15, 12}, {16, 13}, {17, 15}, {17, 17}, {16, 19}}),
                  Through({{11, 11}, {18, 0}})},
                 1.5},
        // A square corner with a short run after it before the next bend (the bar of a G): the
        // corner is put back though the runs beside it are short.
        JoinCase{"SquareCornerBeforeAShortRun",
                 {Through({{18, 16},
                           {17, 18},
                           {15, 20},
                           {13, 21},
                           {9, 21},
                           {7, 20},
                           {5, 18},
                           {4, 16},
                           {3, 13},
                           {3, 8},
                           {4, 5},
                           {5, 3},
                           {7, 1},
                           {9, 0},
                           {13, 0},
                           {15, 1},
                           {17, 3},
                           {18, 5},
                           {18, 8}}),
                  Through({{13, 8}, {18, 8}})},
                 1.5},
        // The arm of a k meeting the stem at a slant above its round foot: the stem still runs
        // straight through.
        JoinCase{
            "ArmMeetingAStemAtASlant",
            {Through({{0, 21}, {0, 0}}), Through({{10, 14}, {0, 4}}), Through({{4, 8}, {11, 0}})},
            1.5},
        // A round bowl running into a stem at 34° (a b): the bowl is drawn on round its curve
        // to the stem's centre line, not along the axis's straight spur into the join.
        JoinCase{"BowlCurvingIntoAStem",
                 {Through({{0, 16}, {0, 0}}), ArcLine({5, 7}, 6, 146.4, -146.4)},
                 1.5},
        // The dot of an i drawn as a small diamond loop, filled by the pen.
        JoinCase{
            "DiamondDot",
            {Through({{-1, 12}, {0, 13}, {1, 12}, {0, 11}, {-1, 12}}), Through({{0, 7}, {0, 0}})}}),
    [](const testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST(CentreLines, InputsWithoutAnAreaGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(CentreLines({}).empty());
  EXPECT_TRUE(CentreLines({{{0, 0}, {5, 0}}}).empty());
  EXPECT_TRUE(CentreLines({{{0, 0}, {5, 0}, {10, 0}}}).empty());
  EXPECT_TRUE(CentreLines({{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}).empty());
  EXPECT_TRUE(CentreLines({{{nan, 0}, {nan, nan}, {0, nan}}}).empty());
  // The same contour twice encloses nothing under the even-odd rule.
  const PointRing bar = StarOutline({0, 180}, {8, 8}, 1);
  EXPECT_TRUE(CentreLines({bar, bar}).empty());
}

TEST(CentreLines, ContoursAsChainsGiveTheSameStrokes) {
  EntityList contours;
  std::int32_t chain = 0;
  for (const PointRing& ring : {Circle({0, 0}, 5, 96), Circle({0, 0}, 3, 64)}) {
    ++chain;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      contours.push_back(MakeLine(ring[i], ring[(i + 1) % ring.size()], chain));
    }
  }
  // A contour given as a full circle arc counts as its chords.
  EntityList withArc = contours;
  withArc.erase(
      std::remove_if(withArc.begin(), withArc.end(), [](const Entity& e) { return e.chain == 2; }),
      withArc.end());
  withArc.push_back(MakeArc(EntityKind::kArcCounterClockwise, {3, 0}, {3, 0}, {0, 0}, 2));
  for (const EntityList& input : {contours, withArc}) {
    const std::vector<Polyline> strokes = StrokePolylines(CentreLinesOfContours(input));
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_LE(Hausdorff(strokes, {CircleLine(4)}), 0.05);
  }
}

TEST(CentreLines, PlainLinesWhenArcFittingIsOff) {
  CentreLineOptions options;
  options.fitArcs = false;
  const EntityList result = CentreLines({Circle({0, 0}, 5, 96), Circle({0, 0}, 3, 64)}, options);
  EXPECT_GT(result.size(), 20u);
  for (const Entity& e : result) EXPECT_EQ(e.kind, EntityKind::kLine);
}

}  // namespace
}  // namespace quillane
