// B-spline evaluation for imported drawings: an open uniform knot vector built from the number of
// control points and the order alone, the Cox-de Boor basis, and a sampler along the curve.
#pragma once

#include <cstddef>
#include <vector>

#include "model/entity.h"

namespace quillane {

// Knot values are whole numbers. They are kept in 32 bits: a 16-bit vector would overflow on
// splines of more than about 32,000 control points, which traced artwork does produce.
using KnotVector = std::vector<int>;

// The clamped knot vector u[0..n + t] for control points 0..n and order t (degree t - 1): t
// zeros, then 1, 2, ..., then t copies of n - t + 2. Needs 1 <= t <= n + 1.
KnotVector UniformKnots(int n, int t);

// The basis function N(k, t) at v by the Cox-de Boor recursion; a zero-width knot span contributes
// nothing. Spans are half-open, so every basis function is 0 at the very end of the range.
double BasisWeight(int k, int t, const KnotVector& u, float v);

// The curve point at v: the sum of BasisWeight(k) * P[k] for k = 0..n. Only the t basis functions
// whose span holds v can be non-zero, so only those are summed: the same sums, in the same order,
// as over all n + 1, at a cost that does not grow with n. Beyond the last knot it is (0, 0).
Point SplineCurvePoint(const KnotVector& u, int n, int t, float v, const std::vector<Point>& p);

// res >= 2 points from P[0] to P[n], evenly spaced in the parameter (a 32-bit float running from 0
// in steps of (n - t + 2) / (res - 1)). The last point is P[n] itself, where the clamped curve
// ends; so is any earlier sample whose accumulated parameter has drifted past the last knot, where
// the sum would otherwise fall to (0, 0).
std::vector<Point> EvaluateSpline(const std::vector<Point>& p, int n, const KnotVector& u, int t,
                                  int res);

}  // namespace quillane
