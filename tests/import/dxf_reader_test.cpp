// The DXF reader on small hand-written drawings: each entity type's rules, bulges, blocks and
// inserts, the order of layers, line ends, and what a damaged file still gives.
#include "import/dxf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <tuple>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/dxf_lines.h"
#include "import/dxf_shapes.h"
#include "import/dxf_test_support.h"

namespace quillane {
namespace {

using dxf_test::Drawing;
using dxf_test::Line;
using dxf_test::Pairs;

// Tolerance for results that differ from the exact value only by rounding.
constexpr double kNear = 1e-9;

// Seventeen significant digits let a double read back to the same value, so parameters such as 2π
// reach the reader unrounded.
std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void ExpectPoint(Point actual, Point expected, double tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Every read is checked for kOk here, and the result is returned either way so the caller can
// still inspect it.
DXFReadResult Read(const std::string& text) {
  DXFReadResult result = ReadDXFText(text);
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  return result;
}

// The unit square (0, 0), (1, 0), (1, 1), (0, 1). The 42 group after the last vertex is that
// vertex's bulge, which only matters when the square is closed, for the side from (0, 1) back to
// (0, 0).
std::string LwSquare(bool closed, std::string_view lastBulge) {
  return Pairs({"0",  "LWPOLYLINE", "8",  "0", "90", "4", "70", closed ? "1" : "0",
                "10", "0",          "20", "0", "10", "1", "20", "0",
                "10", "1",          "20", "1", "10", "0", "20", "1",
                "42", lastBulge});
}

TEST(DXFEntityTest, LineAndPoint) {
  const DXFReadResult result = Read(Drawing(Line("0", "1", "1", "1", "1") +
                                            Pairs({"0", "POINT", "8", "0", "10", "2", "20", "3"}) +
                                            Line("0", "1", "2", "3", "4")));
  ASSERT_EQ(result.entities.size(), 2u);
  const Entity& mark = result.entities[0];
  EXPECT_EQ(mark.kind, EntityKind::kLine);
  EXPECT_EQ(mark.start, (Point{2, 3}));
  EXPECT_EQ(mark.end, (Point{2.001, 3}));
  EXPECT_EQ(result.entities[1], MakeLine({1, 2}, {3, 4}));
  // Imported entities start unselected and in chain 0.
  EXPECT_FALSE(result.entities[1].selected);
  EXPECT_EQ(result.entities[1].chain, 0);
}

TEST(DXFEntityTest, CircleAndArcsWithTheirExtrusion) {
  // The circle about (1, 2) of radius 3 comes in as a full counterclockwise arc that starts and
  // ends at (4, 2). The extrusion (0, 0, -1) on the third entity mirrors x: the center (1, 2)
  // becomes (-1, 2), the start at 0 degrees becomes (-4, 2), and the arc runs clockwise.
  const DXFReadResult result = Read(Drawing(
      Pairs({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "40", "3"}) +
      Pairs({"0", "ARC", "8", "0", "10", "1", "20", "2", "40", "3", "50", "0", "51", "90"}) +
      Pairs({"0",   "ARC", "8",   "0", "10",  "1",  "20", "2", "40", "3",
             "210", "0",   "220", "0", "230", "-1", "50", "0", "51", "90"}) +
      // An arc without an extrusion group is seen from above, whatever the arc before said.
      Pairs({"0", "ARC", "8", "0", "10", "1", "20", "2", "40", "3", "50", "0", "51", "90"})));
  ASSERT_EQ(result.entities.size(), 4u);
  const Entity& circle = result.entities[0];
  EXPECT_EQ(circle.kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(circle.start, (Point{4, 2}));
  EXPECT_EQ(circle.end, (Point{4, 2}));
  EXPECT_EQ(circle.center, (Point{1, 2}));
  const Entity& arc = result.entities[1];
  EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
  ExpectPoint(arc.start, {4, 2});
  ExpectPoint(arc.end, {1, 5});
  const Entity& mirrored = result.entities[2];
  EXPECT_EQ(mirrored.kind, EntityKind::kArcClockwise);
  ExpectPoint(mirrored.start, {-4, 2});
  ExpectPoint(mirrored.end, {-1, 5});
  ExpectPoint(mirrored.center, {-1, 2});
  // The extrusion read for one entity does not carry into the next.
  EXPECT_EQ(result.entities[3], arc);

  // A circle seen from below is mirrored too, and so is a polyline with its bulges.
  const DXFReadResult below = Read(
      Drawing(Pairs({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "40", "3", "210", "0", "220",
                     "0", "230", "-1"}) +
              Pairs({"0", "LWPOLYLINE", "8", "0",  "90", "2",   "10", "0",   "20", "0",   "42",
                     "1", "10",         "2", "20", "0",  "210", "0",  "220", "0",  "230", "-1"})));
  // The lightweight polyline with bulge 1 from (0, 0) to (2, 0) mirrors to a clockwise half circle
  // ending at (-2, 0) about (-1, 0).
  ASSERT_EQ(below.entities.size(), 2u);
  EXPECT_EQ(below.entities[0].kind, EntityKind::kArcClockwise);
  ExpectPoint(below.entities[0].center, {-1, 2});
  ExpectPoint(below.entities[0].start, {-4, 2});
  EXPECT_EQ(below.entities[1].kind, EntityKind::kArcClockwise);
  ExpectPoint(below.entities[1].start, {0, 0});
  ExpectPoint(below.entities[1].end, {-2, 0});
  ExpectPoint(below.entities[1].center, {-1, 0});
}

TEST(DXFPolylineTest, ClosedSquareWithAndWithoutABulge) {
  // Bulge 0 on the closing side leaves all four sides straight.
  const DXFReadResult plain = Read(Drawing(LwSquare(true, "0")));
  ASSERT_EQ(plain.entities.size(), 4u);
  for (const Entity& e : plain.entities) EXPECT_EQ(e.kind, EntityKind::kLine);
  EXPECT_EQ(plain.entities[3].start, (Point{0, 1}));
  EXPECT_EQ(plain.entities[3].end, (Point{0, 0}));

  const DXFReadResult bulged = Read(Drawing(LwSquare(true, "1")));
  ASSERT_EQ(bulged.entities.size(), 4u);
  // Bulge 1 is a half circle, so the sweep is π and the center is the chord's midpoint.
  const Entity& side = bulged.entities[3];
  EXPECT_EQ(side.kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(side.start, (Point{0, 1}));
  EXPECT_EQ(side.end, (Point{0, 0}));
  // A half circle on the right of travel (downwards), outside the square.
  ExpectPoint(side.center, {0, 0.5});
  EXPECT_NEAR(ArcSweep(side), 3.14159265358979, 1e-9);

  // Without closing there is no side from (0, 1) to (0, 0): three sides come in, and the last
  // bulge shapes nothing.
  const DXFReadResult open = Read(Drawing(LwSquare(false, "1")));
  EXPECT_EQ(open.entities.size(), 3u);
}

TEST(DXFPolylineTest, NegativeHalfBulgeGivesAClockwiseArcOfRadiusTwoAndAHalf) {
  const DXFReadResult result =
      Read(Drawing(Pairs({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "0", "20", "0",
                          "42", "-0.5", "10", "4", "20", "0"})));
  // Chord 4 and bulge -0.5 give a sagitta of 0.5·4/2 = 1 and a radius of (2² + 1²)/(2·1) = 2.5.
  // The center lies 2.5 - 1 = 1.5 from the chord's midpoint (2, 0), and the negative sign makes
  // the arc clockwise.
  ASSERT_EQ(result.entities.size(), 1u);
  const Entity& arc = result.entities[0];
  EXPECT_EQ(arc.kind, EntityKind::kArcClockwise);
  EXPECT_NEAR(Distance(arc.center, arc.start), 2.5, kNear);
  ExpectPoint(arc.center, {2, -1.5});  // the arc bulges above the chord, left of travel
}

// An open polyline's last bulge has no side to shape; if it lingered, the next polyline's first
// side would come in as an arc. Both the lightweight form and the POLYLINE, VERTEX, SEQEND form
// are checked.
TEST(DXFPolylineTest, BulgeOfALastVertexIsNotCarriedIntoTheNextPolyline) {
  const std::string bulgedLast = Pairs({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10",
                                        "0", "20", "0", "10", "4", "20", "0", "42", "1"});
  const std::string next = Pairs({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "0",
                                  "20", "5", "10", "4", "20", "5"});
  const std::string oldBulged =
      Pairs({"0",  "POLYLINE", "8",  "0", "66", "1", "70", "0",      "0", "VERTEX",
             "8",  "0",        "10", "0", "20", "0", "0",  "VERTEX", "8", "0",
             "10", "4",        "20", "0", "42", "1", "0",  "SEQEND"});
  const std::string oldNext = Pairs(
      {"0", "POLYLINE", "8", "0", "66",     "1", "70", "0",  "0", "VERTEX", "8", "0", "10",
       "0", "20",       "5", "0", "VERTEX", "8", "0",  "10", "4", "20",     "5", "0", "SEQEND"});
  for (const std::string& text : {Drawing(bulgedLast + next), Drawing(oldBulged + oldNext)}) {
    const DXFReadResult result = Read(text);
    ASSERT_EQ(result.entities.size(), 2u);
    EXPECT_EQ(result.entities[0], MakeLine({0, 0}, {4, 0}));
    EXPECT_EQ(result.entities[1], MakeLine({0, 5}, {4, 5}));
  }
}

TEST(DXFPolylineTest, ClosedOldStylePolylineClosesWithTheLastBulge) {
  // The POLYLINE's own 10 and 20 groups are not a vertex; only the three VERTEX entities count.
  // They give two straight sides and the closing side from (2, 2) to (0, 0), whose bulge -1 makes
  // it a clockwise half circle about the midpoint (1, 1).
  const DXFReadResult result = Read(Drawing(
      Pairs({"0", "POLYLINE", "8",      "P",  "66", "1",  "10",     "0",      "20", "0", "70",
             "1", "0",        "VERTEX", "8",  "P",  "10", "0",      "20",     "0",  "0", "VERTEX",
             "8", "P",        "10",     "2",  "20", "0",  "0",      "VERTEX", "8",  "P", "10",
             "2", "20",       "2",      "42", "-1", "0",  "SEQEND", "8",      "P"})));
  ASSERT_EQ(result.entities.size(), 3u);
  EXPECT_EQ(result.entities[0], MakeLine({0, 0}, {2, 0}));
  EXPECT_EQ(result.entities[1], MakeLine({2, 0}, {2, 2}));
  EXPECT_EQ(result.entities[2].kind, EntityKind::kArcClockwise);
  EXPECT_EQ(result.entities[2].start, (Point{2, 2}));
  EXPECT_EQ(result.entities[2].end, (Point{0, 0}));
  ExpectPoint(result.entities[2].center, {1, 1});
}

TEST(DXFCurveTest, EllipsesRunThreeDegreesOfParameterPerLine) {
  const double turn = 2 * 3.14159265358979323846;
  // The ellipse about (5, 5) has major axis (4, 0) and ratio 0.5, so half axes 4 and 2. Start and
  // end are parameters in radians.
  const auto ellipse = [](double start, double end) {
    return Drawing(Pairs({"0", "ELLIPSE", "8", "0", "10", "5", "20", "5", "11", "4", "21", "0",
                          "40", "0.5", "41", Exact(start), "42", Exact(end)}));
  };
  const DXFReadResult full = Read(ellipse(0, turn));
  // 360 degrees at 3 per line is 120 lines, starting and ending at (9, 5).
  ASSERT_EQ(full.entities.size(), 120u);
  ExpectPoint(full.entities.front().start, {9, 5}, 1e-6);
  ExpectPoint(full.entities.back().end, {9, 5}, 1e-6);
  ExpectPoint(full.entities[29].end, {5, 7}, 1e-6);  // 90 degrees: the minor axis, b = 2

  const double degree = turn / 360;
  // An end below the start runs through 0: 300 to 60 degrees is 120 degrees, 40 lines, and the
  // 20th ends at 360.
  const DXFReadResult wrapped = Read(ellipse(300 * degree, 60 * degree));
  ASSERT_EQ(wrapped.entities.size(), 40u);
  ExpectPoint(wrapped.entities[19].end, {9, 5}, 1e-4);  // through 0 degrees after 20 steps
  // The lines join end to start with no gap.
  for (std::size_t i = 1; i < wrapped.entities.size(); ++i)
    EXPECT_EQ(wrapped.entities[i].start, wrapped.entities[i - 1].end);
}

// The pieces run joined from `from` to `to`.
void ExpectJoinedRun(const EntityList& list, Point from, Point to, const char* name) {
  // An empty list fails here, before front() and back() are used.
  ASSERT_FALSE(list.empty()) << name;
  ExpectPoint(list.front().start, from);
  ExpectPoint(list.back().end, to);
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_EQ(list[i].start, list[i - 1].end) << name << " " << i;
}

// Distance from p to the nearest piece, with arcs measured as arcs.
double DistanceToList(const EntityList& list, Point p) {
  double best = INFINITY;
  for (const Entity& e : list)
    best = std::min(best, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment({e.start, e.end}, p));
  return best;
}

TEST(DXFCurveTest, SplineOfDegreeThreeIsTheCubicAsAFewArcs) {
  // Four knots at 0 and four at 1 with four control points make one cubic Bezier segment from (0,
  // 0) to (4, 0).
  const std::string spline = Pairs(
      {"0",  "SPLINE", "8",  "0", "70", "8", "71", "3", "72", "8", "73", "4", "74", "0", "40", "0",
       "40", "0",      "40", "0", "40", "0", "40", "1", "40", "1", "40", "1", "40", "1", "10", "0",
       "20", "0",      "10", "1", "20", "2", "10", "3", "20", "2", "10", "4", "20", "0"});
  const DXFReadResult result = Read(Drawing(spline));
  ExpectJoinedRun(result.entities, {0, 0}, {4, 0}, "cubic");
  // At most six pieces: the curve is fitted with arcs rather than many chords.
  EXPECT_LE(result.entities.size(), 6u);
  // The cubic Bezier of the four points: at t = 1/2 it passes (2, 1.5), at t = 1/4
  // 27/64·(1, 2) + 9/64·(3, 2) + 1/64·(4, 0).
  EXPECT_LT(DistanceToList(result.entities, {2, 1.5}), kPointTolerance);
  EXPECT_LT(DistanceToList(result.entities, {(27.0 + 27.0 + 4.0) / 64.0, (54.0 + 18.0) / 64.0}),
            kPointTolerance);
}

TEST(DXFCurveTest, SplineCountsThatDisagreeWithThePointsUseThePointsGiven) {
  struct Case {
    const char* name;
    std::string counts;  // the groups before the points
    std::size_t points;
  };
  // Each case's counts or knots disagree with the points that follow. Degree 2 with 4 points needs
  // 7 knots and gets 3; degree 4 needs at least 5 points and gets 2.
  const Case cases[] = {
      {"missing count", Pairs({"71", "3"}), 4},
      {"negative count", Pairs({"71", "3", "73", "-4"}), 4},
      {"count above the points", Pairs({"71", "3", "73", "50"}), 4},
      {"fewer points than the order", Pairs({"71", "4", "73", "2"}), 2},
      {"knots that do not fit", Pairs({"71", "2", "40", "0", "40", "5", "40", "1"}), 4},
  };
  for (const Case& c : cases) {
    std::string text = Pairs({"0", "SPLINE", "8", "0"}) + c.counts;
    // The points (i, i mod 2) zigzag from (0, 0); with 4 points they are (0, 0), (1, 1), (2, 0),
    // (3, 1).
    for (std::size_t i = 0; i < c.points; ++i)
      text += Pairs({"10", std::to_string(i), "20", std::to_string(i % 2)});
    const DXFReadResult result = Read(Drawing(text));
    // Whatever the counts say, the result must run from the first point to the last one given.
    const Point last{static_cast<double>(c.points - 1), static_cast<double>((c.points - 1) % 2)};
    ExpectJoinedRun(result.entities, {0, 0}, last, c.name);
    // No piece may end outside x from 0 to points - 1, the span of the points given.
    for (const Entity& e : result.entities) {
      EXPECT_GE(e.end.x, -kNear) << c.name;  // never a sample at the origin's other side
      EXPECT_LE(e.end.x, c.points - 1 + kNear) << c.name;
    }
  }
}

TEST(DXFLayerTest, LayersComeInOrderOfFirstAppearanceWithZeroAsDefault) {
  // Layer names compare without case and come in upper case, so "a" and "A" are one layer. "0" is
  // named DEFAULT but keeps its place of first appearance.
  const DXFReadResult result =
      Read(Drawing(Line("a", "0", "0", "1", "0") + Line("0", "0", "1", "1", "1") +
                   Line("A", "0", "2", "1", "2") + Line("Bee", "0", "3", "1", "3") +
                   Line("0", "0", "4", "1", "4")));
  ASSERT_EQ(result.entities.size(), 5u);
  // Entities are grouped by layer in that order: A's at y = 0 and 2, DEFAULT's at 1 and 4, BEE's
  // at 3.
  const double ys[] = {0, 2, 1, 4, 3};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(result.entities[i].start.y, ys[i]) << i;
  ASSERT_EQ(result.layers.size(), 3u);
  EXPECT_EQ(result.layers[0].name, "A");
  EXPECT_EQ(result.layers[1].name, "DEFAULT");
  EXPECT_EQ(result.layers[2].name, "BEE");
  // first and last bound the layer's entities, with last one past the end: DEFAULT holds indices 2
  // and 3.
  EXPECT_EQ(result.layers[1].first, 2u);
  EXPECT_EQ(result.layers[1].last, 4u);
}

// Reading each layer's entities alone and joining the results in layer order gives what the
// whole drawing gives: each layer keeps its own polylines and its own last point.
TEST(DXFLayerTest, OnePassEqualsOnePassPerLayer) {
  // With inserts the layers are joined by copying; without, the list is reordered in place.
  for (const int kinds : {5, 4}) {
    // The fixed seed builds the same 60 pieces on every run. With kinds 5 the switch can reach the
    // insert case; with kinds 4 it cannot.
    std::mt19937 random(5);
    const char* layers[] = {"L1", "0", "L2"};
    std::vector<std::pair<int, std::string>> pieces;
    for (int i = 0; i < 60; ++i) {
      const int layer = static_cast<int>(random() % 3);
      const std::string l = layers[layer];
      // Coordinates are integers 0 to 49, written as text.
      const std::string x = std::to_string(random() % 50), y = std::to_string(random() % 50);
      std::string piece;
      switch (random() % kinds) {
        case 0:
          piece = Line(l, x, y, y, x);
          break;
        case 1:
          piece = Pairs({"0", "ARC", "8", l, "10", x, "20", y, "40", "2", "50", "10", "51", "200"});
          break;
        // Three vertices, closed, with bulge -2 on the closing side, more than a half circle.
        case 2:
          piece = Pairs({"0",  "LWPOLYLINE", "8",  l, "90", "3", "70", "1", "10", x,   "20", y,
                         "42", "0.3",        "10", y, "20", x,   "10", "7", "20", "9", "42", "-2"});
          break;
        case 3:
          piece = Pairs({"0",  "POLYLINE", "8",  l,    "70", "1",   "0",      "VERTEX", "8",
                         l,    "10",       x,    "20", y,    "0",   "VERTEX", "8",      l,
                         "10", y,          "20", "3",  "42", "0.5", "0",      "VERTEX", "8",
                         l,    "10",       "1",  "20", x,    "0",   "SEQEND", "8",      l});
          break;
        default:
          piece = Pairs({"0", "INSERT", "8", l, "2", "B", "10", x, "20", y, "41", "2", "50", "30"});
          break;
      }
      pieces.emplace_back(layer, piece);
    }
    // Block B holds one line, so each insert adds one piece.
    const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "B", "70", "0"}) +
                               Line("0", "0", "0", "1", "1") + Pairs({"0", "ENDBLK"});
    std::string all;
    for (const auto& [layer, piece] : pieces) all += piece;
    const DXFReadResult whole = Read(Drawing(all, blocks));

    EntityList joined;
    std::vector<int> order;
    // Layers are taken in order of first appearance, the order the whole read groups them in.
    for (const auto& [layer, piece] : pieces)
      if (std::find(order.begin(), order.end(), layer) == order.end()) order.push_back(layer);
    for (int layer : order) {
      std::string only;
      for (const auto& [l, piece] : pieces)
        if (l == layer) only += piece;
      // The same blocks section goes with each part, so its inserts expand there too.
      const DXFReadResult part = Read(Drawing(only, blocks));
      joined.insert(joined.end(), part.entities.begin(), part.entities.end());
    }
    EXPECT_EQ(whole.entities, joined) << kinds;
    // Each polyline gives three pieces, so the total exceeds the 60 pieces written.
    EXPECT_GT(whole.entities.size(), 60u);
  }
}

TEST(DXFBlockTest, InsertTurnsScalesAndMovesTheBlock) {
  // The block is named Part and the insert asks for PART: block names match without case.
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "Part", "70", "0"}) +
                             Line("0", "1", "0", "2", "0") + Pairs({"0", "ENDBLK", "8", "0"});
  const std::string insert =
      Pairs({"0", "INSERT", "8", "0", "2", "PART", "10", "10", "20", "10", "41", "2", "50", "90"});
  const DXFReadResult result = Read(Drawing(insert + Line("0", "0", "0", "0", "1"), blocks));
  ASSERT_EQ(result.entities.size(), 2u);
  // The block line (1, 0)-(2, 0), scaled 2 in x, turned 90 degrees and moved to (10, 10), runs
  // from (10, 12) to (10, 14).
  ExpectPoint(result.entities[0].start, {10, 12});
  ExpectPoint(result.entities[0].end, {10, 14});

  // Blocks written after the drawing that uses them still expand; an unknown block adds nothing.
  const std::string late =
      dxf_test::Section("ENTITIES", insert + Pairs({"0", "INSERT", "8", "0", "2", "NONE"})) +
      dxf_test::Section("BLOCKS", blocks) + Pairs({"0", "EOF"});
  // Only the PART insert gives a piece; the insert of NONE gives none.
  const DXFReadResult after = Read(late);
  ASSERT_EQ(after.entities.size(), 1u);
  ExpectPoint(after.entities[0].end, {10, 14});
}

TEST(DXFBlockTest, BasePointBothScalesAndMirrors) {
  // A block with its base point at (5, 5), holding the line (6, 5)-(7, 5) and the half circle
  // about (5, 6) from (6, 6) to (4, 6).
  const std::string blocks =
      Pairs({"0", "BLOCK", "8", "0", "2", "P", "70", "0", "10", "5", "20", "5"}) +
      Line("0", "6", "5", "7", "5") +
      Pairs({"0", "ARC", "8", "0", "10", "5", "20", "6", "40", "1", "50", "0", "51", "180"}) +
      Pairs({"0", "ENDBLK"});
  const auto read = [&](const char* xScale, const char* yScale) {
    // Group 41 is the x scale and 42 the y scale.
    return Read(Drawing(Pairs({"0", "INSERT", "8", "0", "2", "P", "10", "10", "20", "10", "41",
                               xScale, "42", yScale}),
                        blocks));
  };
  const DXFReadResult moved = read("1", "1");
  ASSERT_EQ(moved.entities.size(), 2u);
  // The base point (5, 5) is subtracted before placing: (6, 5) becomes (1, 0), then (11, 10) at
  // the insert point.
  EXPECT_EQ(moved.entities[0], MakeLine({11, 10}, {12, 10}));
  ExpectPoint(moved.entities[1].center, {10, 11});

  // An x scale of -1 flips left and right and turns the arc clockwise. Its start (6, 6) goes to
  // (1, 1), then (-1, 1), then (9, 11).
  const DXFReadResult mirrored = read("-1", "1");
  ASSERT_EQ(mirrored.entities.size(), 2u);
  EXPECT_EQ(mirrored.entities[0], MakeLine({9, 10}, {8, 10}));
  EXPECT_EQ(mirrored.entities[1].kind, EntityKind::kArcClockwise);
  ExpectPoint(mirrored.entities[1].start, {9, 11});
  ExpectPoint(mirrored.entities[1].end, {11, 11});

  // x 2, y 0.5: the line stretches, the half circle becomes half an ellipse of half axes 2 and
  // 0.5, fitted with arcs that run from (12, 10.5) over (10, 11) to (8, 10.5).
  const DXFReadResult stretched = read("2", "0.5");
  ASSERT_GE(stretched.entities.size(), 3u);
  EXPECT_EQ(stretched.entities[0], MakeLine({12, 10}, {14, 10}));
  const EntityList half(stretched.entities.begin() + 1, stretched.entities.end());
  ExpectJoinedRun(half, {12, 10.5}, {8, 10.5}, "half ellipse");
  // Checks the top half of the ellipse about (10, 10.5) every 0.1 radians against the fitted arcs.
  for (double t = 0.0; t <= 3.14159; t += 0.1)
    EXPECT_LT(DistanceToList(half, {10 + 2 * std::cos(t), 10.5 + 0.5 * std::sin(t)}),
              kPointTolerance)
        << t;
}

TEST(DXFBlockTest, MinsertPlacesRowsAndColumns) {
  // One line from (0, 0) to (1, 0).
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "DOT"}) +
                             Line("0", "0", "0", "1", "0") + Pairs({"0", "ENDBLK"});
  // 3 columns and 2 rows (groups 70 and 71), column spacing 10 and row spacing -5 (groups 44 and
  // 45).
  const DXFReadResult result =
      Read(Drawing(Pairs({"0", "INSERT", "8", "0", "2", "DOT", "10", "100", "20", "0", "70", "3",
                          "71", "2", "44", "10", "45", "-5"}),
                   blocks));
  // Cells come row by row, columns within a row: index 2 is row 0, column 2, at x 120; index 5 is
  // row 1, column 2, at y -5.
  ASSERT_EQ(result.entities.size(), 6u);
  EXPECT_EQ(result.entities[0], MakeLine({100, 0}, {101, 0}));
  EXPECT_EQ(result.entities[2], MakeLine({120, 0}, {121, 0}));
  EXPECT_EQ(result.entities[5], MakeLine({120, -5}, {121, -5}));
}

TEST(DXFBlockTest, InsertInsideABlockUsesAnyBlockOfTheDrawing) {
  const std::string inner = Pairs({"0", "BLOCK", "8", "0", "2", "INNER"}) +
                            Line("0", "0", "0", "1", "0") + Pairs({"0", "ENDBLK"});
  const std::string outer = Pairs({"0", "BLOCK", "8",  "0", "2",  "OUTER", "0", "INSERT", "8", "0",
                                   "2", "INNER", "10", "0", "20", "5",     "0", "INSERT", "8", "0",
                                   "2", "INNER", "10", "0", "20", "7",     "0", "ENDBLK"});
  // Either order of the two blocks must work: an insert inside a block is resolved against all
  // blocks of the drawing.
  for (const std::string& blocks : {inner + outer, outer + inner}) {
    const DXFReadResult result = Read(
        Drawing(Pairs({"0", "INSERT", "8", "0", "2", "OUTER", "10", "100", "20", "0"}), blocks));
    ASSERT_EQ(result.entities.size(), 2u);
    // OUTER at (100, 0) places INNER's line, inserted at (0, 5) and (0, 7), at (100, 5) and (100,
    // 7).
    EXPECT_EQ(result.entities[0], MakeLine({100, 5}, {101, 5}));
    EXPECT_EQ(result.entities[1], MakeLine({100, 7}, {101, 7}));
  }
}

// Handed to a sink run by run, a drawing is the same list in the same order with the same layer
// ranges: layers interleaved, inserts between entities, blocks defined after their inserts, and
// more entities than one chunk holds.
TEST(DXFSinkTest, RunsGivenToASinkAreTheListReadWhole) {
  const std::string block = Pairs({"0", "BLOCK", "8", "0", "2", "B"}) +
                            Line("0", "0", "0", "1", "0") + Line("0", "1", "0", "1", "1") +
                            Pairs({"0", "ENDBLK"});
  std::string entities;
  // 40000 lines, every third on A and the rest on B, with an insert every 997th line on A or C. So
  // runs span layers and inserts sit between entities.
  for (int i = 0; i < 40000; ++i) {
    const std::string x = std::to_string(i);
    entities += Line(i % 3 == 0 ? "A" : "B", x, "0", x, "1");
    if (i % 997 == 0)
      entities += Pairs({"0", "INSERT", "8", i % 2 ? "A" : "C", "2", "B", "10", x, "20", "5"});
  }
  dxf_test::TempFolder folder("dxf-sink");
  const std::string path = folder.Write("drawing.dxf", Drawing(entities, block));
  const DXFReadResult whole = ReadDXFFile(path);
  EntityList handed;
  std::size_t runs = 0;
  // The sink receives each run as a pointer and a count; appending them in arrival order must
  // rebuild the whole list.
  const DXFReadResult sunk = ReadDXFFile(path, [&](const Entity* first, std::size_t count) {
    handed.insert(handed.end(), first, first + count);
    ++runs;
  });
  ASSERT_EQ(whole.status, DXFReadStatus::kOk);
  ASSERT_EQ(sunk.status, DXFReadStatus::kOk);
  // With a sink, the entities are handed over and not also kept in the result.
  EXPECT_TRUE(sunk.entities.empty());
  // More than three runs shows that the drawing was split.
  EXPECT_GT(runs, 3u);
  EXPECT_EQ(handed, whole.entities);
  ASSERT_EQ(sunk.layers.size(), whole.layers.size());
  for (std::size_t i = 0; i < whole.layers.size(); ++i) {
    EXPECT_EQ(sunk.layers[i].name, whole.layers[i].name);
    // Layer ranges count positions in the handed sequence, the same as in the whole list.
    EXPECT_EQ(sunk.layers[i].first, whole.layers[i].first);
    EXPECT_EQ(sunk.layers[i].last, whole.layers[i].last);
  }
}

TEST(DXFSkipTest, EntitiesNotDrawnAreCountedByType) {
  // TITLE holds one TEXT and one MTEXT; inserted twice, it adds 2 of each.
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "TITLE", "0", "TEXT", "8", "0",
                                    "1", "hello", "0", "MTEXT", "8", "0", "0", "ENDBLK"});
  std::string entities;
  for (int i = 0; i < 3; ++i) entities += Pairs({"0", "TEXT", "8", "0", "1", "x"});
  // The lower-case "hatch" is counted under HATCH.
  entities += Pairs({"0", "hatch", "8", "0"}) + Pairs({"0", "DIMENSION", "8", "0"}) +
              Line("0", "0", "0", "1", "1") +
              Pairs({"0", "INSERT", "8", "0", "2", "TITLE", "0", "INSERT", "8", "0", "2", "TITLE"});
  const DXFReadResult result = Read(Drawing(entities, blocks));
  EXPECT_EQ(result.entities.size(), 1u);
  // TEXT counts three in the drawing plus two from the inserts: skipped entities inside a block
  // count once per insert.
  EXPECT_EQ(DXFSkippedSummary(result), "5 TEXT, 2 MTEXT, 1 DIMENSION, 1 HATCH skipped");
  // A drawing with nothing skipped gives an empty summary.
  EXPECT_EQ(DXFSkippedSummary(Read(Drawing(Line("0", "0", "0", "1", "1")))), "");
}

// What is still being read when a section or the file ends is finished, not dropped.
TEST(DXFDamageTest, PendingEntitiesCompleteAtTheEndOfTheSectionOrFile) {
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "B"}) +
                             Line("0", "0", "0", "1", "0") + Pairs({"0", "ENDBLK"});
  struct Case {
    const char* name;
    std::string entities;
    std::size_t expected;
  };
  // The closed polyline of three vertices has three sides, and the POLYLINE has no SEQEND.
  const Case cases[] = {
      {"insert", Pairs({"0", "INSERT", "8", "0", "2", "B", "10", "3", "20", "3"}), 1},
      {"lightweight polyline",
       Pairs({"0", "LWPOLYLINE", "8", "0", "70", "1", "10", "0", "20", "0", "10", "1", "20", "0",
              "10", "1", "20", "1"}),
       3},
      {"polyline",
       Pairs({"0", "POLYLINE", "8",  "0", "70", "1", "0", "VERTEX", "10", "0", "20", "0",
              "0", "VERTEX",   "10", "1", "20", "0", "0", "VERTEX", "10", "1", "20", "1"}),
       3},
  };
  for (const Case& c : cases) {
    const std::string head =
        dxf_test::Section("BLOCKS", blocks) + Pairs({"0", "SECTION", "2", "ENTITIES"}) + c.entities;
    // First the section is closed but the entity is not; then the text stops right after the last
    // value, with no ENDSEC or EOF.
    EXPECT_EQ(Read(head + Pairs({"0", "ENDSEC", "0", "EOF"})).entities.size(), c.expected)
        << c.name << " at the end of the section";
    EXPECT_EQ(Read(head).entities.size(), c.expected) << c.name << " at the end of the file";
  }
}

TEST(DXFDamageTest, MalformedNumbersReadAsZeroAndAreCounted) {
  const DXFReadResult result =
      Read(Drawing(Line("0", "abc", "2", "3x", "") + Line("0", "1e1", "-.5", "+2", "1.5.5")));
  ASSERT_EQ(result.entities.size(), 2u);
  // The first line is (0, 2)-(3, 0), read from "abc", "2", "3x" and "". In the second, "1e1" is
  // 10, "+2" is 2, and "1.5.5" stops at 1.5.
  EXPECT_EQ(result.entities[0], MakeLine({0, 2}, {3, 0}));
  EXPECT_EQ(result.entities[1], MakeLine({10, -0.5}, {2, 1.5}));
  EXPECT_EQ(result.badNumbers, 2u);  // "abc" and the empty value; "3x" reads 3
}

TEST(DXFLineEndTest, LfCrLfAndCrAloneGiveTheSameDrawing) {
  // The same line and circle with any line end; Pairs takes the line end as its second argument.
  const auto drawing = [](std::string_view eol) {
    return Pairs({"0", "SECTION", "2", "ENTITIES"}, eol) +
           Pairs({"0", "LINE", "8", "0", "10", "1", "20", "2", "11", "3", "21", "4"}, eol) +
           Pairs({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "40", "3"}, eol) +
           Pairs({"0", "ENDSEC", "0", "EOF"}, eol);
  };
  const DXFReadResult lf = Read(drawing("\n"));
  ASSERT_EQ(lf.entities.size(), 2u);
  // CR LF and CR alone must give the same entities as LF.
  for (std::string_view eol : {"\r\n", "\r"}) EXPECT_EQ(Read(drawing(eol)).entities, lf.entities);
}

// The pair reader reads plain code lines where they lie and leaves every other line to the line
// splitter and the code parser: both ways must give the same pairs.
TEST(DXFLineEndTest, PairsReadAsLineByLine) {
  // Each text is read twice: line by line as the reference, and pair by pair.
  const std::string texts[] = {
      "  0\r\nLINE\r\n 10\r\n1.5\r\n",
      "0\nLINE\n10\n1.5",                       // LF, no end after the last value
      "  0\rLINE\r 10\r1.5\r",                  // CR alone, one at the very end
      "\n\n  10\n1\n\r\n \t \n 20\n2\n",        // blank lines before codes
      "\t10\n1\n10 \n2\n+10\n3\n1234567\n4\n",  // tab, trailing space, sign, 7 digits
      " 10.4\n1\nabc\n2\n\n\n",                 // a fraction, no number, blanks at the end
      "999999\nX\n 10\r",                       // six digits; a code at the end without value
      " 10\r\n",
      "",
  };
  for (const std::string& text : texts) {
    std::vector<std::tuple<int, bool, std::string>> expected;
    DXFLineSource lines(text);
    std::string_view line, value;
    // In the reference, blank lines are skipped where a code is expected, but a blank line after a
    // code is its value. A code with no line after it is recorded as "(none)" and ends the text.
    while (lines.Next(line)) {
      if (TrimDXF(line).empty()) continue;
      bool ok = false;
      const int code = ParseDXFCode(line, ok);
      const bool more = lines.Next(value);
      expected.emplace_back(code, ok, more ? std::string(value) : "(none)");
      if (!more) break;
    }
    std::vector<std::tuple<int, bool, std::string>> actual;
    DXFLineSource pairs(text);
    for (;;) {
      int code = 0;
      bool ok = false;
      // kNone ends the text, and kPair gives a code and value. Any other group is a code without a
      // value, recorded as "(none)", and it also ends the text, as in the reference.
      const DXFLineSource::Group group = pairs.NextPair(code, ok, value);
      if (group == DXFLineSource::Group::kNone) break;
      actual.emplace_back(code, ok,
                          group == DXFLineSource::Group::kPair ? std::string(value) : "(none)");
      if (group != DXFLineSource::Group::kPair) break;
    }
    // ok is compared too, so both readers must agree on which code lines parse.
    EXPECT_EQ(actual, expected) << text;
  }
}

// Short decimals are read by a quicker path than from_chars: both must give the same bits.
TEST(DXFLineEndTest, NumbersReadAsFromChars) {
  // Hand-picked texts: signs, missing digits, exponents, surrounding blanks, trailing junk, and
  // integers and decimals past 15 digits, where rounding decides the last bit.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1.0",
                                    "2.5",
                                    "-1234.5",
                                    ".5",
                                    "-.25",
                                    "5.",
                                    "+-5",
                                    "1.5.5",
                                    "3x",
                                    "1e1",
                                    "2.5E-3",
                                    "0.1",
                                    "0.3",
                                    "1e",
                                    " \t7.25 ",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.000000000000001",
                                    "9007199254740993",
                                    "4503599627370497.5"};
  // The fixed seed gives the same 2000 random texts on every run.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> values(-1e4, 1e4);
  for (int i = 0; i < 2000; ++i) {
    char text[64];
    // Every precision: from short decimals to the shortest text that reads back exactly.
    const auto end =
        std::to_chars(text, text + sizeof text, values(random), std::chars_format::fixed, i % 18);
    // Fixed notation with i % 18 decimals, from 0 to 17.
    texts.emplace_back(text, end.ptr);
  }
  for (const std::string& text : texts) {
    const std::string_view trimmed = TrimDXF(text);
    // from_chars does not accept a leading '+', so it is stripped for the reference value, as long
    // as something follows it.
    const std::size_t sign = trimmed.size() > 1 && trimmed[0] == '+' ? 1 : 0;
    double expected = 0.0;
    // The reference reads the longest number at the start, so "3x" gives 3 and "1e" gives 1.
    std::from_chars(trimmed.data() + sign, trimmed.data() + trimmed.size(), expected);
    bool ok = false;
    const double value = ParseDXFNumber(text, ok);
    EXPECT_TRUE(ok) << text;
    // signbit is compared as well, since -0 == 0 and "-0" must keep its sign.
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(DXFShapeTest, BulgeBeyondOneTakesTheLongWayRound) {
  // Bulge is the tangent of a quarter of the sweep, so a bulge above 1 means a sweep above π. A
  // positive bulge makes the arc run counterclockwise.
  const Entity arc = BulgeSegment({0, 0}, {2, 0}, 2.0);
  EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
  // Bulge 2 sweeps 4 * atan(2), more than half a circle.
  EXPECT_NEAR(ArcSweep(arc), 4 * std::atan(2.0), 1e-9);
}

}  // namespace
}  // namespace quillane
