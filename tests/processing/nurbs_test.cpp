// General B-splines: agreement with the clamped evaluator on its own case, exact conics from
// weights, unclamped knots, interpolation through fit points, and the flattening's chord bound.
#include "processing/nurbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/primitives.h"
#include "processing/spline.h"

namespace quillane {
namespace {

double GapToPolyline(const std::vector<Point>& line, Point p) {
  double best = INFINITY;
  for (std::size_t i = 1; i < line.size(); ++i)
    best = std::min(best, DistanceToSegment({line[i - 1], line[i]}, p));
  return best;
}

TEST(NurbsTest, ClampedNonRationalCaseIsTheSimpleEvaluatorsCurve) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  for (int order = 2; order <= 4; ++order) {
    std::vector<Point> points(7);
    for (Point& p : points) p = {coordinate(random), coordinate(random)};
    const int n = static_cast<int>(points.size()) - 1;
    const KnotVector integer = UniformKnots(n, order);
    NurbsCurve curve;
    curve.degree = order - 1;
    curve.points = points;
    curve.knots = ClampedUniformKnots(points.size(), order);
    ASSERT_TRUE(ValidKnots(curve.knots, points.size(), order));
    for (float v = 0.0f; v < static_cast<float>(n - order + 2); v += 0.37f) {
      const Point simple = SplineCurvePoint(integer, n, order, v, points);
      const Point general = NurbsPoint(curve, v);
      EXPECT_NEAR(simple.x, general.x, 1e-9) << order << " " << v;
      EXPECT_NEAR(simple.y, general.y, 1e-9) << order << " " << v;
    }
  }
}

TEST(NurbsTest, WeightsMakeAnExactQuarterCircle) {
  NurbsCurve curve;
  curve.degree = 2;
  curve.points = {{10, 0}, {10, 10}, {0, 10}};
  curve.weights = {1, std::sqrt(0.5), 1};
  curve.knots = {0, 0, 0, 1, 1, 1};
  for (double u = 0.0; u <= 1.0; u += 0.05)
    EXPECT_NEAR(Distance(NurbsPoint(curve, u), {0, 0}), 10.0, 1e-12) << u;
  const std::vector<Point> flat = FlattenNurbs(curve, 0.001, 100000);
  EXPECT_EQ(flat.front(), (Point{10, 0}));
  EXPECT_EQ(flat.back(), (Point{0, 10}));
  // Chords of a radius-10 circle within 0.001: about 2·acos(1 − 0.0001) apart, 56 for a quarter.
  EXPECT_GE(flat.size(), 30u);
  EXPECT_LE(flat.size(), 130u);
}

TEST(NurbsTest, UnclampedKnotsUseOnlyTheDefinedRange) {
  // Uniform knots 0..10 over 7 wrapped control points: the closed curve runs from 3 to 7.
  NurbsCurve curve;
  curve.degree = 3;
  curve.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}};
  for (int i = 0; i <= 10; ++i) curve.knots.push_back(i);
  EXPECT_EQ(NurbsDomain(curve), (std::pair<double, double>{3.0, 7.0}));
  const Point start = NurbsPoint(curve, 3.0), end = NurbsPoint(curve, 7.0);
  EXPECT_NEAR(start.x, end.x, 1e-12);
  EXPECT_NEAR(start.y, end.y, 1e-12);
  EXPECT_NEAR(start.x, 25.0 / 3.0, 1e-12);  // (10 + 4·10 + 0) / 6
  // Outside the range the curve is clamped to its ends, never the sums of missing terms.
  EXPECT_EQ(NurbsPoint(curve, 0.0), start);
}

TEST(NurbsTest, KnotVectorsAreCheckedBeforeUse) {
  struct Case {
    std::vector<double> knots;
    bool valid;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 1, 1, 1, 1}, true},    {{0, 0, 0, 1, 1, 1, 1}, false},  // one short
      {{0, 0, 0, 0, 2, 1, 1, 1}, false},                                    // decreasing
      {{1, 1, 1, 1, 1, 1, 1, 1}, false},                                    // no range
      {{0, 0, 0, 0, NAN, 1, 1, 1}, false},                                  // not a number
  };
  for (const Case& c : cases) EXPECT_EQ(ValidKnots(c.knots, 4, 4), c.valid);
}

TEST(NurbsTest, InterpolationPassesThroughTheFitPointsWithTheGivenTangents) {
  const std::vector<Point> fit = {{0, 0}, {4, 5}, {9, 3}, {13, 8}, {17, 1}};
  for (const bool withTangents : {false, true}) {
    const auto tangents =
        withTangents ? std::optional(std::pair<Point, Point>{{0, 1}, {1, 0}}) : std::nullopt;
    const std::optional<NurbsCurve> curve = InterpolateFitPoints(fit, tangents);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->points.size(), fit.size() + 2);
    const std::vector<Point> flat = FlattenNurbs(*curve, 0.0001, 100000);
    for (Point p : fit) EXPECT_LT(GapToPolyline(flat, p), 1e-6) << withTangents;
    if (withTangents) {
      // The first leg of the control polygon points along the start tangent, the last along
      // the end tangent.
      EXPECT_NEAR(curve->points[1].x, 0.0, 1e-9);
      EXPECT_GT(curve->points[1].y, 0.0);
      EXPECT_NEAR(curve->points[curve->points.size() - 2].y, 1.0, 1e-9);
    }
  }
  // A thousand points round a circle: the banded solve stays exact and linear in the count.
  std::vector<Point> circle;
  for (int i = 0; i < 1000; ++i) circle.push_back(PolarPoint({0, 0}, 50.0, i * 6.0 / 1000.0));
  const std::optional<NurbsCurve> round = InterpolateFitPoints(circle, std::nullopt);
  ASSERT_TRUE(round);
  const std::vector<Point> flat = FlattenNurbs(*round, 0.0001, 1000000);
  for (std::size_t i = 0; i < circle.size(); i += 97)
    EXPECT_LT(GapToPolyline(flat, circle[i]), 1e-6);
  EXPECT_FALSE(InterpolateFitPoints({{1, 1}, {1, 1}}, std::nullopt));
}

TEST(NurbsTest, FlatteningKeepsEveryChordWithinItsHeight) {
  NurbsCurve curve;
  curve.degree = 3;
  curve.points = {{0, 0}, {3, 8}, {7, -4}, {11, 6}, {15, 0}, {18, 5}};
  curve.knots = ClampedUniformKnots(curve.points.size(), 4);
  const std::vector<Point> flat = FlattenNurbs(curve, 0.001, 100000);
  const auto [lo, hi] = NurbsDomain(curve);
  for (int i = 0; i <= 5000; ++i)
    EXPECT_LT(GapToPolyline(flat, NurbsPoint(curve, lo + (hi - lo) * i / 5000.0)), 0.0011);
  // The bound on the count holds whatever the tolerance asks, give or take the spans and the
  // splits under way when it is reached.
  EXPECT_LE(FlattenNurbs(curve, 1e-12, 50).size(), 50u + 3 + 12);  // + the spans and the depth
}

}  // namespace
}  // namespace quillane
