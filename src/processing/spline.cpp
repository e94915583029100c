// B-spline evaluation: knot vector, basis recursion and sampling.
#include "processing/spline.h"

#include <algorithm>

namespace quillane {

KnotVector UniformKnots(int n, int t) {
  KnotVector u(static_cast<std::size_t>(std::max(0, n + t + 1)));
  for (int i = 0; i <= n + t; ++i) {
    if (i < t) {
      u[static_cast<std::size_t>(i)] = 0;
    } else if (i <= n) {
      u[static_cast<std::size_t>(i)] = i - t + 1;
    } else {
      u[static_cast<std::size_t>(i)] = n - t + 2;
    }
  }
  return u;
}

double BasisWeight(int k, int t, const KnotVector& u, float v) {
  const auto at = [&u](int i) { return static_cast<double>(u[static_cast<std::size_t>(i)]); };
  if (t == 1) return (at(k) <= v && v < at(k + 1)) ? 1.0 : 0.0;
  const double a = at(k + t - 1) - at(k);
  const double b = at(k + t) - at(k + 1);
  if (a == 0.0 && b == 0.0) return 0.0;
  if (a == 0.0) return (at(k + t) - v) / b * BasisWeight(k + 1, t - 1, u, v);
  if (b == 0.0) return (v - at(k)) / a * BasisWeight(k, t - 1, u, v);
  return (v - at(k)) / a * BasisWeight(k, t - 1, u, v) +
         (at(k + t) - v) / b * BasisWeight(k + 1, t - 1, u, v);
}

Point SplineCurvePoint(const KnotVector& u, int n, int t, float v, const std::vector<Point>& p) {
  Point sum{0.0, 0.0};
  if (n < 0 || t < 1 || u.size() < static_cast<std::size_t>(n + t + 1)) return sum;
  // The span j with u[j] <= v < u[j + 1]; with repeated knots the last of the equal run, the
  // only one of positive width. N(k, t) is zero outside u[k]..u[k + t], so only k = j - t + 1..j
  // can contribute; the terms left out are exact zeros of the full sum.
  const auto end = u.begin() + (n + t + 1);
  const auto above = std::upper_bound(u.begin(), end, v, [](float value, int knot) {
    return static_cast<double>(value) < static_cast<double>(knot);
  });
  if (above == u.begin() || above == end) return sum;
  const int j = static_cast<int>(above - u.begin()) - 1;
  for (int k = std::max(0, j - t + 1); k <= std::min(j, n); ++k) {
    const double w = BasisWeight(k, t, u, v);
    sum.x += w * p[static_cast<std::size_t>(k)].x;
    sum.y += w * p[static_cast<std::size_t>(k)].y;
  }
  return sum;
}

std::vector<Point> EvaluateSpline(const std::vector<Point>& p, int n, const KnotVector& u, int t,
                                  int res) {
  std::vector<Point> out;
  if (res < 2 || n < 0 || p.size() < static_cast<std::size_t>(n + 1)) return out;
  out.reserve(static_cast<std::size_t>(res));
  const float last = static_cast<float>(n - t + 2);
  const float step = last / static_cast<float>(res - 1);
  float v = 0.0f;
  for (int i = 0; i < res; ++i) {
    out.push_back(v < last ? SplineCurvePoint(u, n, t, v, p) : p[static_cast<std::size_t>(n)]);
    v += step;
  }
  out.back() = p[static_cast<std::size_t>(n)];
  return out;
}

}  // namespace quillane
