// General B-splines: evaluation, adaptive flattening and interpolation through fit points.
#include "processing/nurbs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Left unset on purpose: de Boor's triangle writes each entry it reads, and clearing a full
// array of them cost more than the triangle.
struct Homogeneous {
  double x, y, w;
};

// The span k with knots[k] <= u < knots[k + 1] inside the domain; the last span at its end.
std::size_t FindSpan(const NurbsCurve& curve, double u) {
  const std::size_t p = static_cast<std::size_t>(curve.degree);
  const std::size_t count = curve.points.size();
  const auto first = curve.knots.begin() + static_cast<std::ptrdiff_t>(p);
  const auto last = curve.knots.begin() + static_cast<std::ptrdiff_t>(count);
  const auto above = std::upper_bound(first, last, u);
  const std::size_t span = static_cast<std::size_t>(above - curve.knots.begin());
  return std::clamp<std::size_t>(span == 0 ? 0 : span - 1, p, count - 1);
}

double SegmentGap(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The curve point at u on span k (knots[k] <= u < knots[k + 1]), by de Boor's algorithm in
// homogeneous coordinates.
Point DeBoor(const NurbsCurve& curve, std::size_t k, double u) {
  const int p = curve.degree;
  const bool rational = !curve.weights.empty();
  constexpr int kMaxOrder = 32;
  std::array<Homogeneous, kMaxOrder> d;
  for (int j = 0; j <= p; ++j) {
    const std::size_t i = k - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
    const double w = rational ? curve.weights[i] : 1.0;
    d[static_cast<std::size_t>(j)] = {curve.points[i].x * w, curve.points[i].y * w, w};
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const std::size_t i = k - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
      const double width = curve.knots[i + static_cast<std::size_t>(p - r) + 1] - curve.knots[i];
      const double alpha = width > 0.0 ? (u - curve.knots[i]) / width : 0.0;
      Homogeneous& to = d[static_cast<std::size_t>(j)];
      const Homogeneous& from = d[static_cast<std::size_t>(j) - 1];
      to.x = (1.0 - alpha) * from.x + alpha * to.x;
      to.y = (1.0 - alpha) * from.y + alpha * to.y;
      to.w = (1.0 - alpha) * from.w + alpha * to.w;
    }
  }
  const Homogeneous& h = d[static_cast<std::size_t>(p)];
  if (!rational) return {h.x, h.y};
  return h.w != 0.0 ? Point{h.x / h.w, h.y / h.w} : Point{h.x, h.y};
}

class Flattener {
 public:
  Flattener(const NurbsCurve& curve, double tolerance, std::size_t maxPoints)
      : curve_(curve), tolerance_(tolerance), maxPoints_(maxPoints) {}

  std::vector<Point> Run() {
    const auto [lo, hi] = NurbsDomain(curve_);
    // The knot values inside the domain split it into spans where the curve is one polynomial.
    std::vector<double> cuts = {lo};
    for (double k : curve_.knots)
      if (k > cuts.back() && k < hi) cuts.push_back(k);
    cuts.push_back(hi);
    Point previous = NurbsPoint(curve_, lo);
    out_.push_back(previous);
    for (std::size_t i = 1; i < cuts.size(); ++i) {
      if (curve_.weights.empty()) {
        Even(cuts[i - 1], cuts[i]);
        continue;
      }
      const Point next = NurbsPoint(curve_, cuts[i]);
      Split(cuts[i - 1], previous, cuts[i], next, 0);
      previous = next;
    }
    return std::move(out_);
  }

 private:
  static constexpr int kMaxDepth = 12;
  static constexpr double kMaxPerSpan = 1 << kMaxDepth;

  // A polynomial span in even steps of the parameter: with |C''| <= M over the span, a chord of
  // parameter width d strays at most M·d²/8 from the curve, so the step count follows from a
  // bound on M taken from the second differences of the span's control points. One evaluation
  // per point, and no S-bend can hide between the checks.
  void Even(double a, double b) {
    const std::size_t k = FindSpan(curve_, a);
    const double bound = SecondDerivativeBound(k);
    double steps = std::ceil((b - a) * std::sqrt(bound / (8.0 * tolerance_)));
    if (!(steps >= 1.0)) steps = 1.0;
    steps = std::min(steps, kMaxPerSpan);
    const double room = static_cast<double>(maxPoints_) - static_cast<double>(out_.size());
    steps = std::max(1.0, std::min(steps, room));
    const int n = static_cast<int>(steps);
    for (int i = 1; i < n; ++i) out_.push_back(NurbsPoint(curve_, a + (b - a) * i / n));
    out_.push_back(NurbsPoint(curve_, b));
  }

  // The largest second-derivative control vector acting on span k (The NURBS Book, 3.3).
  double SecondDerivativeBound(std::size_t k) const {
    const int p = curve_.degree;
    if (p < 2) return 0.0;
    const std::vector<double>& u = curve_.knots;
    const std::vector<Point>& q = curve_.points;
    const auto first = [&](std::size_t j) {  // Q_j
      const double width = u[j + static_cast<std::size_t>(p) + 1] - u[j + 1];
      if (!(width > 0.0)) return Point{};
      return Point{p * (q[j + 1].x - q[j].x) / width, p * (q[j + 1].y - q[j].y) / width};
    };
    double largest = 0.0;
    for (std::size_t j = k - static_cast<std::size_t>(p); j + 2 <= k; ++j) {
      const double width = u[j + static_cast<std::size_t>(p) + 1] - u[j + 2];
      if (!(width > 0.0)) continue;
      const Point a = first(j), b = first(j + 1);
      largest = std::max(largest, (p - 1) * std::hypot(b.x - a.x, b.y - a.y) / width);
    }
    return largest;
  }

  void Split(double a, Point pa, double b, Point pb, int depth) {
    const double mid = (a + b) / 2.0;
    const Point pm = NurbsPoint(curve_, mid);
    const bool roomLeft = out_.size() < maxPoints_ && depth < kMaxDepth;
    if (roomLeft && Strays(a, pa, b, pb, pm)) {
      Split(a, pa, mid, pm, depth + 1);
      Split(mid, pm, b, pb, depth + 1);
      return;
    }
    out_.push_back(pb);
  }

  bool Strays(double a, Point pa, double b, Point pb, Point pm) const {
    if (SegmentGap(pm, pa, pb) > tolerance_) return true;
    // An S-bend can cross its chord in the middle: its quarters show it.
    for (double share : {0.25, 0.75})
      if (SegmentGap(NurbsPoint(curve_, a + (b - a) * share), pa, pb) > tolerance_) return true;
    return false;
  }

  const NurbsCurve& curve_;
  double tolerance_;
  std::size_t maxPoints_;
  std::vector<Point> out_;
};

// Solves A·x = b for a banded square matrix by Gaussian elimination with partial pivoting. Only
// the band is stored (pivoting widens its upper part by the lower width), so the cost and the
// memory grow linearly with the size.
class BandSolver {
 public:
  BandSolver(std::size_t size, std::size_t below, std::size_t above)
      : size_(size),
        below_(below),
        reach_(below + above),
        width_(2 * below + above + 1),
        band_(size * width_, 0.0) {}

  // False for an entry outside the band, which then stays unset.
  bool Set(std::size_t row, std::size_t column, double value) {
    if (column + below_ < row || column > row + reach_ - below_) return false;
    band_[Index(row, column)] = value;
    return true;
  }

  bool Solve(std::vector<Point>& rhs) {
    for (std::size_t k = 0; k < size_; ++k) {
      std::size_t pivot = k;
      const std::size_t lastRow = std::min(size_ - 1, k + below_);
      for (std::size_t r = k + 1; r <= lastRow; ++r)
        if (std::fabs(At(r, k)) > std::fabs(At(pivot, k))) pivot = r;
      if (!(std::fabs(At(pivot, k)) > 1e-300)) return false;
      const std::size_t lastColumn = std::min(size_ - 1, k + reach_);
      if (pivot != k) {
        for (std::size_t c = k; c <= lastColumn; ++c) std::swap(At(k, c), At(pivot, c));
        std::swap(rhs[k], rhs[pivot]);
      }
      for (std::size_t r = k + 1; r <= lastRow; ++r) {
        const double f = At(r, k) / At(k, k);
        if (f == 0.0) continue;
        for (std::size_t c = k; c <= lastColumn; ++c) At(r, c) -= f * At(k, c);
        rhs[r].x -= f * rhs[k].x;
        rhs[r].y -= f * rhs[k].y;
      }
    }
    for (std::size_t k = size_; k-- > 0;) {
      Point sum = rhs[k];
      const std::size_t lastColumn = std::min(size_ - 1, k + reach_);
      for (std::size_t c = k + 1; c <= lastColumn; ++c) {
        sum.x -= At(k, c) * rhs[c].x;
        sum.y -= At(k, c) * rhs[c].y;
      }
      rhs[k] = {sum.x / At(k, k), sum.y / At(k, k)};
    }
    return true;
  }

 private:
  // Row r keeps columns r - below .. r + below + above.
  std::size_t Index(std::size_t row, std::size_t column) const {
    return row * width_ + (column + below_ - row);
  }
  // The elimination only visits columns k.. k + reach of rows k.. k + below, all inside.
  double& At(std::size_t row, std::size_t column) { return band_[Index(row, column)]; }

  std::size_t size_, below_, reach_, width_;
  std::vector<double> band_;
};

// The non-zero basis functions N(span - p .. span, p) at u (The NURBS Book, A2.2).
std::vector<double> BasisFunctions(const std::vector<double>& knots, std::size_t span, int p,
                                   double u) {
  std::vector<double> n(static_cast<std::size_t>(p) + 1, 0.0), left(n.size()), right(n.size());
  n[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - static_cast<std::size_t>(j)];
    right[j] = knots[span + static_cast<std::size_t>(j)] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      const double t = denominator != 0.0 ? n[r] / denominator : 0.0;
      n[r] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    n[j] = saved;
  }
  return n;
}

Point Minus(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point Scaled(Point a, double f) {
  return {a.x * f, a.y * f};
}
double Cross(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}

// End tangents from five neighbouring points (Akima's estimate), as CAD programs guess them when
// the drawing stores none. Needs three points or more.
std::pair<Point, Point> EstimatedTangents(const std::vector<Point>& p) {
  const int n = static_cast<int>(p.size());
  // q[k + 1] holds q_k for k = -1 .. n + 1.
  std::vector<Point> q(static_cast<std::size_t>(n) + 3);
  const auto at = [&q](int k) -> Point& { return q[static_cast<std::size_t>(k + 1)]; };
  for (int k = 1; k < n; ++k) at(k) = Minus(p[k], p[k - 1]);
  at(0) = Minus(Scaled(at(1), 2.0), at(2));
  at(n) = Minus(Scaled(at(n - 1), 2.0), at(n - 2));
  at(n + 1) = Minus(Scaled(at(n), 2.0), at(n - 1));
  at(-1) = Minus(Scaled(at(0), 2.0), at(1));
  const auto tangent = [&](int k) {
    const double v1 = std::fabs(Cross(at(k - 1), at(k)));
    const double v2 = std::fabs(Cross(at(k + 1), at(k + 2)));
    const double alpha = v1 + v2 > 0.0 ? v1 / (v1 + v2) : 0.5;
    const Point a = Scaled(at(k), 1.0 - alpha), b = Scaled(at(k + 1), alpha);
    return Point{a.x + b.x, a.y + b.y};
  };
  return {tangent(0), tangent(n - 1)};
}

Point WithLength(Point v, double length) {
  const double norm = std::hypot(v.x, v.y);
  return norm > 0.0 ? Scaled(v, length / norm) : Point{};
}

}  // namespace

bool ValidKnots(const std::vector<double>& knots, std::size_t count, int order) {
  if (order < 1 || knots.size() != count + static_cast<std::size_t>(order)) return false;
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i])) return false;
    if (i > 0 && knots[i] < knots[i - 1]) return false;
  }
  return knots[static_cast<std::size_t>(order) - 1] < knots[count];
}

std::vector<double> ClampedUniformKnots(std::size_t count, int order) {
  std::vector<double> knots;
  const std::size_t t = static_cast<std::size_t>(order);
  knots.reserve(count + t);
  for (std::size_t i = 0; i < count + t; ++i) {
    if (i < t) {
      knots.push_back(0.0);
    } else if (i < count) {
      knots.push_back(static_cast<double>(i - t + 1));
    } else {
      knots.push_back(static_cast<double>(count - t + 1));
    }
  }
  return knots;
}

std::pair<double, double> NurbsDomain(const NurbsCurve& curve) {
  return {curve.knots[static_cast<std::size_t>(curve.degree)], curve.knots[curve.points.size()]};
}

Point NurbsPoint(const NurbsCurve& curve, double u) {
  const auto [lo, hi] = NurbsDomain(curve);
  u = std::clamp(u, lo, hi);
  return DeBoor(curve, FindSpan(curve, u), u);
}

NurbsEvaluator::NurbsEvaluator(const NurbsCurve& curve) : curve_(curve) {
  const auto [lo, hi] = NurbsDomain(curve);
  end_ = hi;
  const int p = curve.degree;
  if (!curve.weights.empty() || p < 1 || p > kMaxPolynomialDegree) return;
  degree_ = static_cast<std::size_t>(p);
  std::vector<double> cuts = {lo};
  for (double k : curve.knots)
    if (k > cuts.back() && k < hi) cuts.push_back(k);
  cuts.push_back(hi);
  starts_.assign(cuts.begin(), cuts.end() - 1);
  powers_.resize(starts_.size());
  for (std::size_t span = 0; span < starts_.size(); ++span) {
    // The span's polynomial from p + 1 points strictly inside it (at a knot the curve may jump
    // to the next span's polynomial): Newton's divided differences, then expanded into powers of
    // s = u - start.
    const double width = cuts[span + 1] - cuts[span];
    std::array<double, kMaxPolynomialDegree + 1> at{};
    Coefficients newton{};
    // One span search for the span's points; each still checked to lie in it.
    const std::size_t k = FindSpan(curve, cuts[span] + width / 2.0);
    for (int j = 0; j <= p; ++j) {
      at[j] = width * (j + 0.5) / (p + 1);
      const double u = cuts[span] + at[j];
      const bool inside = curve.knots[k] <= u && u < curve.knots[k + 1];
      newton[j] = inside ? DeBoor(curve, k, u) : NurbsPoint(curve, u);
    }
    for (int j = 1; j <= p; ++j) {
      for (int i = p; i >= j; --i) {
        const double gap = at[i] - at[i - j];
        newton[i] = {(newton[i].x - newton[i - 1].x) / gap, (newton[i].y - newton[i - 1].y) / gap};
      }
    }
    Coefficients& power = powers_[span];
    power = {};
    power[0] = newton[p];
    for (int i = p - 1; i >= 0; --i) {
      // power = power · (s - at[i]) + newton[i]
      for (int k = p - i; k >= 1; --k)
        power[k] = {power[k - 1].x - at[i] * power[k].x, power[k - 1].y - at[i] * power[k].y};
      power[0] = {newton[i].x - at[i] * power[0].x, newton[i].y - at[i] * power[0].y};
    }
  }
}

void NurbsEvaluator::Seek(double u) {
  const auto above = std::upper_bound(starts_.begin(), starts_.end(), u);
  hint_ = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, above - starts_.begin()) - 1);
}

std::vector<Point> FlattenNurbs(const NurbsCurve& curve, double chordHeight,
                                std::size_t maxPoints) {
  return Flattener(curve, chordHeight, maxPoints).Run();
}

std::optional<NurbsCurve> InterpolateFitPoints(const std::vector<Point>& fit,
                                               std::optional<std::pair<Point, Point>> tangents) {
  std::vector<Point> points;
  for (Point p : fit)
    if (points.empty() || p != points.back()) points.push_back(p);
  if (points.size() < 2) return std::nullopt;
  const std::size_t n = points.size() - 1;
  constexpr int p = 3;
  // Chord-length parameters 0..1.
  std::vector<double> t(n + 1, 0.0);
  for (std::size_t i = 1; i <= n; ++i) t[i] = t[i - 1] + Distance(points[i - 1], points[i]);
  const double total = t[n];
  if (!(total > 0.0) || !std::isfinite(total)) return std::nullopt;
  for (double& v : t) v /= total;
  t[n] = 1.0;

  std::pair<Point, Point> ends;
  if (tangents) {
    ends = *tangents;
  } else if (points.size() >= 3) {
    ends = EstimatedTangents(points);
  } else {
    ends = {Minus(points[1], points[0]), Minus(points[1], points[0])};
  }
  const Point start = WithLength(ends.first, total), end = WithLength(ends.second, total);

  NurbsCurve curve;
  curve.degree = p;
  curve.knots.assign(p + 1, 0.0);
  for (std::size_t i = 1; i < n; ++i) curve.knots.push_back(t[i]);
  curve.knots.insert(curve.knots.end(), p + 1, 1.0);
  const std::size_t size = n + 3;
  // A row of basis values lies at most degree + 2 columns either side of the diagonal.
  constexpr std::size_t kBand = p + 2;
  BandSolver solver(size, kBand, kBand);
  bool inBand = true;
  std::vector<Point> rhs;
  rhs.reserve(size);
  std::size_t row = 0;
  const auto basisRow = [&](double u) {
    const std::size_t span = std::clamp<std::size_t>(
        static_cast<std::size_t>(
            std::upper_bound(curve.knots.begin() + p, curve.knots.begin() + size, u) -
            curve.knots.begin()) -
            1,
        p, size - 1);
    const std::vector<double> basis = BasisFunctions(curve.knots, span, p, u);
    for (int j = 0; j <= p; ++j)
      inBand &= solver.Set(row, span - p + static_cast<std::size_t>(j), basis[j]);
    ++row;
  };
  basisRow(t[0]);
  rhs.push_back(points[0]);
  inBand &= solver.Set(row, 0, -1.0) && solver.Set(row, 1, 1.0);
  ++row;
  rhs.push_back(Scaled(start, curve.knots[p + 1] / p));
  for (std::size_t i = 1; i < n; ++i) {
    basisRow(t[i]);
    rhs.push_back(points[i]);
  }
  inBand &= solver.Set(row, size - 2, -1.0) && solver.Set(row, size - 1, 1.0);
  ++row;
  rhs.push_back(Scaled(end, (1.0 - curve.knots[curve.knots.size() - p - 2]) / p));
  basisRow(t[n]);
  rhs.push_back(points[n]);
  if (!inBand || !solver.Solve(rhs)) return std::nullopt;
  curve.points = std::move(rhs);
  for (Point q : curve.points)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
  return curve;
}

}  // namespace quillane
