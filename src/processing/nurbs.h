// General B-splines as drawings store them: any degree, real knot values, weights, unclamped
// (periodic) knot vectors, and curves through fit points by global interpolation. The simpler
// evaluator in spline.h remains for the non-rational clamped integer-knot case.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "model/entity.h"

namespace quillane {

struct NurbsCurve {
  int degree = 3;
  std::vector<double> knots;    // count = points + degree + 1, non-decreasing
  std::vector<Point> points;    // control points
  std::vector<double> weights;  // empty, or one positive weight per control point
};

// True when the knots can be used with `count` control points of order `order`: the right count,
// non-decreasing, finite, with a parameter range of positive width.
bool ValidKnots(const std::vector<double>& knots, std::size_t count, int order);

// The clamped uniform knots 0,..,0, 1, 2, .., k,..,k (order copies at both ends).
std::vector<double> ClampedUniformKnots(std::size_t count, int order);

// The range of the parameter where the curve is defined: knots[degree]..knots[count].
std::pair<double, double> NurbsDomain(const NurbsCurve& curve);

// The curve point at parameter u (clamped into the domain), by de Boor's algorithm in
// homogeneous coordinates. The curve must be well formed (ValidKnots, weights sized).
Point NurbsPoint(const NurbsCurve& curve, double u);

// Many points of one curve. A non-rational curve of low degree is turned, span by span, into
// polynomials in the parameter once, so that each point costs a few multiplications instead of
// de Boor's triangle; other curves are evaluated by NurbsPoint. Keeps a reference to the curve.
class NurbsEvaluator {
 public:
  static constexpr int kMaxPolynomialDegree = 5;

  explicit NurbsEvaluator(const NurbsCurve& curve);
  // NurbsPoint(curve, u), to rounding; exactly at the ends of the domain. Inline: curve fitting
  // calls it for millions of points.
  Point operator()(double u) {
    // The ends exactly as de Boor gives them: a clamped curve's are its first and last points.
    if (starts_.empty() || !(u > starts_.front() && u < end_)) return NurbsPoint(curve_, u);
    if (!(u >= starts_[hint_] && (hint_ + 1 == starts_.size() || u < starts_[hint_ + 1]))) Seek(u);
    const Coefficients& c = powers_[hint_];
    const double s = u - starts_[hint_];
    Point value = c[degree_];
    for (std::size_t k = degree_; k-- > 0;) value = {value.x * s + c[k].x, value.y * s + c[k].y};
    return value;
  }

 private:
  using Coefficients = std::array<Point, kMaxPolynomialDegree + 1>;
  void Seek(double u);

  const NurbsCurve& curve_;
  std::vector<double> starts_;        // where each span begins; the first is the domain's start
  std::vector<Coefficients> powers_;  // per span, of the parameter less the span's start
  double end_ = 0.0;
  std::size_t degree_ = 0;
  std::size_t hint_ = 0;
};

// Points along the whole domain such that no chord strays more than `chordHeight` from the curve:
// each polynomial span in even steps from a bound on its second derivative, or for rational
// curves split in halves while a quarter, half or three-quarter point strays. A span takes at
// most 4096 chords; once `maxPoints` is reached the rest is refined no further.
std::vector<Point> FlattenNurbs(const NurbsCurve& curve, double chordHeight, std::size_t maxPoints);

// The cubic through the fit points as CAD programs build it: chord-length parameters, natural
// knots, and the end derivatives in the direction of the given tangents (or, without them,
// estimated from five neighbouring points), their length the fit polygon's length. Nothing for
// fewer than two distinct points or a singular system.
std::optional<NurbsCurve> InterpolateFitPoints(const std::vector<Point>& fit,
                                               std::optional<std::pair<Point, Point>> tangents);

}  // namespace quillane
