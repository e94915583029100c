// Curves as lines and arcs fitted to the curve itself: the span polynomials agree with de Boor's
// evaluation, the pieces run joined from end to end, lie within the tolerance of the curve both
// ways, keep corners, and are few.
#include "processing/nurbs_arcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/arcs.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

constexpr double kTolerance = 0.0035;
constexpr double kShortest = 0.001;

NurbsCurve RandomCurve(std::mt19937& random, int degree, std::size_t count) {
  std::uniform_real_distribution<double> coordinate(-20.0, 20.0), gap(0.0, 2.0);
  NurbsCurve curve;
  curve.degree = degree;
  for (std::size_t i = 0; i < count; ++i)
    curve.points.push_back({coordinate(random), coordinate(random)});
  // Non-uniform, with a repeated inner knot now and then (never so often that the curve breaks).
  double knot = 0.0;
  int repeats = 0;
  for (std::size_t i = 0; i < count + static_cast<std::size_t>(degree) + 1; ++i) {
    if (i > static_cast<std::size_t>(degree) && i <= count &&
        (random() % 4 != 0 || repeats + 1 >= degree)) {
      knot += 0.1 + gap(random);
      repeats = 0;
    } else if (i > static_cast<std::size_t>(degree)) {
      ++repeats;
    }
    curve.knots.push_back(knot);
  }
  return curve;
}

double DistanceToPieces(const EntityList& pieces, Point p) {
  double best = INFINITY;
  for (const Entity& e : pieces)
    best = std::min(best, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment({e.start, e.end}, p));
  return best;
}

// Points along a piece, ends included.
std::vector<Point> Along(const Entity& e, int steps) {
  std::vector<Point> points;
  if (!e.IsArc()) {
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      points.push_back(
          {e.start.x + (e.end.x - e.start.x) * t, e.start.y + (e.end.y - e.start.y) * t});
    }
    return points;
  }
  const double radius = Distance(e.center, e.start);
  const double from = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
  double sweep = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x) - from;
  const bool ccw = e.kind == EntityKind::kArcCounterClockwise;
  while (ccw && sweep <= 0.0) sweep += 2.0 * M_PI;
  while (!ccw && sweep >= 0.0) sweep -= 2.0 * M_PI;
  for (int i = 0; i <= steps; ++i) {
    const double a = from + sweep * i / steps;
    points.push_back({e.center.x + radius * std::cos(a), e.center.y + radius * std::sin(a)});
  }
  return points;
}

TEST(NurbsEvaluatorTest, SpanPolynomialsAgreeWithDeBoor) {
  std::mt19937 random(11);
  for (int degree = 1; degree <= 7; ++degree) {
    const NurbsCurve curve = RandomCurve(random, degree, 12);
    ASSERT_TRUE(ValidKnots(curve.knots, curve.points.size(), degree + 1));
    NurbsEvaluator at(curve);
    const auto [lo, hi] = NurbsDomain(curve);
    for (int i = 0; i <= 500; ++i) {
      // Back and forth, so the span remembered from the last point is sometimes wrong.
      const double u = lo + (hi - lo) * ((i * 7919) % 501) / 500.0;
      const Point fast = at(u), exact = NurbsPoint(curve, u);
      EXPECT_NEAR(fast.x, exact.x, 1e-9) << degree << " " << u;
      EXPECT_NEAR(fast.y, exact.y, 1e-9) << degree << " " << u;
    }
  }
}

TEST(NurbsPiecesTest, PiecesRunJoinedWithinTheToleranceBothWays) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 8; ++trial) {
    NurbsCurve curve = RandomCurve(random, 1 + trial % 4, 6 + static_cast<std::size_t>(trial));
    if (trial % 3 == 2) {
      curve.weights.clear();
      for (std::size_t i = 0; i < curve.points.size(); ++i) curve.weights.push_back(0.5 + (i % 3));
    }
    EntityList pieces;
    AppendNurbsPieces(curve, kTolerance, kShortest, 1000000, pieces);
    ASSERT_FALSE(pieces.empty()) << trial;
    const auto [lo, hi] = NurbsDomain(curve);
    EXPECT_EQ(pieces.front().start, NurbsPoint(curve, lo)) << trial;
    EXPECT_EQ(pieces.back().end, NurbsPoint(curve, hi)) << trial;
    // The curve densely, its corners (the knots) among the points.
    std::vector<double> at = curve.knots;
    for (int i = 0; i <= 20000; ++i) at.push_back(lo + (hi - lo) * i / 20000);
    std::sort(at.begin(), at.end());
    std::vector<Point> dense;
    for (double u : at)
      if (u >= lo && u <= hi) dense.push_back(NurbsPoint(curve, u));
    double curveToPieces = 0.0, piecesToCurve = 0.0;
    for (std::size_t k = 0; k < dense.size(); k += 4)
      curveToPieces = std::max(curveToPieces, DistanceToPieces(pieces, dense[k]));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        ASSERT_EQ(pieces[i].start, pieces[i - 1].end) << trial << " " << i;
      }
      for (Point p : Along(pieces[i], 12)) {
        // The chords either side of the nearest curve point.
        std::size_t nearest = 0;
        double best = INFINITY;
        for (std::size_t k = 0; k < dense.size(); ++k) {
          const double dx = dense[k].x - p.x, dy = dense[k].y - p.y;
          if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = k;
        }
        best = std::sqrt(best);
        for (std::size_t k = std::max<std::size_t>(nearest, 50) - 49;
             k < std::min(dense.size(), nearest + 50); ++k)
          best = std::min(best, DistanceToSegment({dense[k - 1], dense[k]}, p));
        // Where the curve passes close to itself the nearest point may be on the wrong pass.
        for (std::size_t k = 1; best > kTolerance && k < dense.size(); ++k)
          best = std::min(best, DistanceToSegment({dense[k - 1], dense[k]}, p));
        piecesToCurve = std::max(piecesToCurve, best);
      }
    }
    // A little over the tolerance: the curve is checked at points, not everywhere between them.
    EXPECT_LT(curveToPieces, kTolerance * 1.1) << trial;
    EXPECT_LT(piecesToCurve, kTolerance * 1.1) << trial;
  }
}

TEST(NurbsPiecesTest, CornersStayAndConicsAreOnePiece) {
  // A polyline of degree 1 is its own lines, corner to corner.
  NurbsCurve polyline;
  polyline.degree = 1;
  polyline.points = {{0, 0}, {10, 0}, {10, 5}, {20, 5}};
  polyline.knots = {0, 0, 1, 2, 3, 3};
  EntityList lines;
  AppendNurbsPieces(polyline, kTolerance, kShortest, 1000, lines);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(lines[i].IsArc());
    EXPECT_EQ(lines[i].end, polyline.points[i + 1]);
  }
  // A rational quarter circle is one arc about its centre.
  NurbsCurve quarter;
  quarter.degree = 2;
  quarter.points = {{10, 0}, {10, 10}, {0, 10}};
  quarter.weights = {1, std::sqrt(0.5), 1};
  quarter.knots = {0, 0, 0, 1, 1, 1};
  EntityList arc;
  AppendNurbsPieces(quarter, kTolerance, kShortest, 1000, arc);
  ASSERT_EQ(arc.size(), 1u);
  EXPECT_EQ(arc[0].kind, EntityKind::kArcCounterClockwise);
  EXPECT_NEAR(arc[0].center.x, 0.0, 1e-9);
  EXPECT_NEAR(arc[0].center.y, 0.0, 1e-9);
}

TEST(NurbsPiecesTest, TheBoundOnPiecesHolds) {
  std::mt19937 random(8);
  NurbsCurve curve = RandomCurve(random, 3, 400);
  curve.knots = ClampedUniformKnots(400, 4);
  EntityList pieces;
  AppendNurbsPieces(curve, 1e-9, 0.0, 50, pieces);
  // The bound, then the rest as one chord.
  EXPECT_LE(pieces.size(), 51u);
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.back().end, NurbsPoint(curve, NurbsDomain(curve).second));
}

TEST(NurbsPiecesTest, KnotsTooCloseToHalveStillEnd) {
  // Knots 2 apart near 1e16, where that is the doubles' own spacing: no stretch can be halved.
  NurbsCurve curve;
  curve.degree = 3;
  curve.points = {{0, 0}, {1, 5}, {2, -5}, {3, 5}, {4, -5}, {5, 0}};
  const double k = 1e16;
  curve.knots = {k, k, k, k, k + 2, k + 4, k + 6, k + 6, k + 6, k + 6};
  ASSERT_TRUE(ValidKnots(curve.knots, 6, 4));
  EntityList pieces;
  AppendNurbsPieces(curve, 1e-9, 0.0, 1000, pieces);
  ASSERT_FALSE(pieces.empty());
  EXPECT_LE(pieces.size(), 100u);
  EXPECT_EQ(pieces.front().start, (Point{0, 0}));
  EXPECT_EQ(pieces.back().end, (Point{5, 0}));
}

}  // namespace
}  // namespace quillane
