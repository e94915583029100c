// Spline evaluation: knot vectors, the sampler's ends and shape, and the local-support sum against
// the plain sum over every control point.
#include "processing/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace quillane {
namespace {

// The sum over every control point, as the recursion defines the curve.
Point FullSum(const KnotVector& u, int n, int t, float v, const std::vector<Point>& p) {
  Point sum{0.0, 0.0};
  for (int k = 0; k <= n; ++k) {
    const double w = BasisWeight(k, t, u, v);
    sum.x += w * p[static_cast<std::size_t>(k)].x;
    sum.y += w * p[static_cast<std::size_t>(k)].y;
  }
  return sum;
}

TEST(UniformKnotsTest, ClampedWithConsecutiveInnerValues) {
  struct Case {
    int n, t;
    KnotVector expected;
  };
  const Case cases[] = {
      {3, 3, {0, 0, 0, 1, 2, 2, 2}},
      {3, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
      {4, 2, {0, 0, 1, 2, 3, 4, 4}},
      {2, 1, {0, 1, 2, 3}},
      {0, 1, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(UniformKnots(c.n, c.t), c.expected) << c.n << " " << c.t;
}

TEST(EvaluateSplineTest, OrderOneRepeatsTheControlPoints) {
  const std::vector<Point> p = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  const std::vector<Point> out = EvaluateSpline(p, 3, UniformKnots(3, 1), 1, 20);
  ASSERT_EQ(out.size(), 20u);
  for (const Point& q : out) EXPECT_NE(std::find(p.begin(), p.end(), q), p.end());
  EXPECT_EQ(out.front(), p.front());
  EXPECT_EQ(out.back(), p.back());
  // Each control point shows up, in order: the chain is the control polygon with repeats.
  std::vector<Point> distinct;
  for (const Point& q : out)
    if (distinct.empty() || distinct.back() != q) distinct.push_back(q);
  EXPECT_EQ(distinct, p);
}

TEST(EvaluateSplineTest, OrderTwoRunsAlongTheControlPolygonEvenly) {
  const std::vector<Point> p = {{0, 0}, {4, 0}, {4, 4}};
  // Knots 0 0 1 2 2: two spans, 8 steps of 0.25 each.
  const std::vector<Point> out = EvaluateSpline(p, 2, UniformKnots(2, 2), 2, 9);
  ASSERT_EQ(out.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const Point expected = i <= 4 ? Point{i * 1.0, 0.0} : Point{4.0, (i - 4) * 1.0};
    EXPECT_NEAR(out[i].x, expected.x, 1e-6) << i;
    EXPECT_NEAR(out[i].y, expected.y, 1e-6) << i;
  }
}

TEST(EvaluateSplineTest, DegreeThreeStaysInTheConvexHullFromFirstToLast) {
  const std::vector<Point> p = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  const std::vector<Point> out = EvaluateSpline(p, 3, UniformKnots(3, 3), 3, 20);
  ASSERT_EQ(out.size(), 20u);
  EXPECT_EQ(out.front(), (Point{0, 0}));
  EXPECT_EQ(out.back(), (Point{4, 0}));
  for (const Point& q : out) {
    // The hull is the trapezoid under y = 2x, y = 2 and y = 8 - 2x, above y = 0.
    EXPECT_GE(q.y, -1e-12);
    EXPECT_LE(q.y, 2.0 + 1e-12);
    EXPECT_LE(q.y, 2.0 * q.x + 1e-12);
    EXPECT_LE(q.y, 8.0 - 2.0 * q.x + 1e-12);
  }
  // Symmetric control points give a symmetric curve, up to the float parameter's rounding.
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].x, 4.0 - out[out.size() - 1 - i].x, 1e-5);
    EXPECT_NEAR(out[i].y, out[out.size() - 1 - i].y, 1e-5);
  }
}

TEST(EvaluateSplineTest, LocalSumEqualsTheFullSumExactly) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
  for (int n = 0; n <= 12; ++n) {
    std::vector<Point> p;
    for (int k = 0; k <= n; ++k) p.push_back({coordinate(random), coordinate(random)});
    for (int t = 1; t <= std::min(4, n + 1); ++t) {
      const KnotVector u = UniformKnots(n, t);
      const int res = 5 * (n + 1);
      const std::vector<Point> out = EvaluateSpline(p, n, u, t, res);
      ASSERT_EQ(out.size(), static_cast<std::size_t>(res));
      const float step = static_cast<float>(n - t + 2) / static_cast<float>(res - 1);
      float v = 0.0f;
      for (int i = 0; i + 1 < res; ++i) {
        EXPECT_EQ(out[i], FullSum(u, n, t, v, p)) << "n " << n << " t " << t << " i " << i;
        v += step;
      }
      EXPECT_EQ(out.back(), p.back());
    }
  }
}

TEST(EvaluateSplineTest, LongSplineStaysOnTheCurveToItsEnd) {
  // 100,000 points on a line: every sample must lie on it, none may fall back to the origin
  // when the float parameter drifts near the end.
  std::vector<Point> p;
  for (int k = 0; k < 100000; ++k) p.push_back({k * 1.0 + 10.0, 5.0});
  const int n = static_cast<int>(p.size()) - 1;
  const std::vector<Point> out = EvaluateSpline(p, n, UniformKnots(n, 4), 4, 5 * (n + 1));
  ASSERT_EQ(out.size(), 500000u);
  for (const Point& q : out) {
    ASSERT_NEAR(q.y, 5.0, 1e-9);
    ASSERT_GE(q.x, 10.0 - 1e-9);
  }
  EXPECT_EQ(out.back(), p.back());
}

}  // namespace
}  // namespace quillane
