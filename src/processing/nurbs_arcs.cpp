// Lines and arcs fitted to a B-spline, each the longest stretch of the curve that fits.
#include "processing/nurbs_arcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Curve points a candidate piece is checked at, ends included: enough that the curve cannot stray
// between two of them by more than a small part of the tolerance on any stretch that fits.
// Weights can crowd a rational curve's points in places and spread them elsewhere, so those are
// checked at twice as many.
constexpr int kChecks = 12;
constexpr int kRationalChecks = 24;
// Halving this often narrows a range a million million times; no curve needs more.
constexpr int kMaxDepth = 40;
// A stretch is sought to an eighth of its length: the walk tries the last piece's length, then
// an eighth more or less, so that on a curve whose pieces change little two tries find each.
constexpr double kFineSteps = 8.0;
// The share of the tolerance a stretch's worst point is aimed at, as the cube root.
constexpr double kAim = 0.93;
// (8/9)³: a stretch straying this share of the tolerance is taken as the longest that fits.
constexpr double kCloseEnough = 0.70;
// What a stretch failing only by turning too far is taken to stray, in tolerances.
constexpr double kOffTurn = 8.0;

double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The square of the distance from p to the segment from a to b.
double GapSquared(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}

// A number in [0, 4) that rises with the direction's angle from the x axis.
double PseudoAngle(Point v) {
  const double size = std::fabs(v.x) + std::fabs(v.y);
  if (size == 0.0) return 0.0;
  const double t = v.y / size;  // -1 .. 1
  if (v.x >= 0.0) return t >= 0.0 ? t : 4.0 + t;
  return 2.0 - t;
}

// What fits a stretch of the curve: a line or an arc about `center`.
struct Shape {
  bool arc = false;
  bool counterClockwise = false;
  Point center;
  Point middle;  // the curve point halfway through the stretch's parameters
  Point end;     // the curve point at the stretch's end
  double endParameter = 0.0;
};

class PieceFitter {
 public:
  PieceFitter(const NurbsCurve& curve, double tolerance, double shortest, std::size_t maxPieces,
              EntityList& out)
      : curve_(curve),
        at_(curve),
        tolerance_(tolerance),
        shortest_(shortest),
        maxPieces_(maxPieces),
        out_(out),
        first_(out.size()),
        checks_(curve.weights.empty() ? kChecks : kRationalChecks) {
    // The quarters first: a stretch that does not fit mostly shows it there.
    order_[0] = checks_ / 4;
    order_[1] = 3 * checks_ / 4;
    orderCount_ = 2;
    for (int i = 1; i < checks_; ++i)
      if (i != checks_ / 4 && i != checks_ / 2 && i != 3 * checks_ / 4)
        order_[static_cast<std::size_t>(orderCount_++)] = i;
  }

  void Run() {
    const auto [lo, hi] = NurbsDomain(curve_);
    start_ = at_(lo);
    // A knot repeated `degree` times is a corner: no piece spans it.
    std::vector<double> corners = {lo};
    const std::vector<double>& k = curve_.knots;
    const std::size_t p = static_cast<std::size_t>(curve_.degree);
    for (std::size_t i = p + 1; i < curve_.points.size(); ++i) {
      if (k[i] <= lo || k[i] >= hi || k[i] == k[i - 1]) continue;
      std::size_t repeats = 1;
      while (i + repeats < k.size() && k[i + repeats] == k[i]) ++repeats;
      if (repeats >= p) corners.push_back(k[i]);
    }
    corners.push_back(hi);
    for (std::size_t c = 1; c < corners.size(); ++c) {
      last_ = c + 1 == corners.size();
      Walk(corners[c - 1], corners[c]);
    }
    // A curve shorter than the shortest piece is still drawn, as one line.
    const Point end = at_(hi);
    if (out_.size() == first_ && start_ != end) out_.push_back(MakeLine(start_, end));
  }

 private:
  // The curve at b, remembered for the end of the stretch being walked, which most walks try
  // several times.
  Point At(double b) {
    if (b == endParameter_) return endPoint_;
    return at_(b);
  }

  // The stretch [a, b] as a line or an arc within the tolerance, or nothing. `from` is the curve
  // at a.
  std::optional<Shape> Fit(double a, Point from, double b) {
    const int n = checks_;
    // Left unset: only the points reached are written, and this runs a million times.
    struct Sample {
      double x, y;
    };
    std::array<Sample, kRationalChecks + 1> p;
    const auto point = [&](int i) {
      const Point q = i == n ? At(b) : at_(a + (b - a) * i / n);
      p[static_cast<std::size_t>(i)] = {q.x, q.y};
      return q;
    };
    p[0] = {from.x, from.y};
    const Point to = point(n);
    Shape shape;
    shape.end = to;
    shape.endParameter = b;
    shape.middle = point(n / 2);
    // Squares compared, no roots taken: this runs for every point checked.
    const double tolerance2 = tolerance_ * tolerance_;
    double lineWorst2 = GapSquared(shape.middle, from, to);
    bool line = lineWorst2 <= tolerance2;
    // The circle through the ends and the middle; none when they are (nearly) in line.
    const double bx = shape.middle.x - from.x, by = shape.middle.y - from.y;
    const double cx = to.x - from.x, cy = to.y - from.y;
    const double d = 2.0 * (bx * cy - by * cx);
    double radius = INFINITY;
    if (d != 0.0) {
      const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
      shape.center = {from.x + (cy * b2 - by * c2) / d, from.y + (bx * c2 - cx * b2) / d};
      radius = Distance(shape.center, from);
    }
    bool arc = std::isfinite(radius) && radius <= kImportMaxArcRadius;
    const double inner = std::max(0.0, radius - tolerance_), outer = radius + tolerance_;
    const double inner2 = inner * inner, outer2 = outer * outer, radius2 = radius * radius;
    double arcWorst = 0.0;  // the largest |d² - r²| seen
    // How far the worst point strays, in tolerances, by the best shape: what the walk's next try
    // is scaled by.
    const auto worst = [&] {
      const double byLine = std::sqrt(lineWorst2) / tolerance_;
      const double byArc =
          std::isfinite(radius) ? arcWorst / (2.0 * radius * tolerance_) : INFINITY;
      return std::min(byLine, byArc);
    };
    for (int k = 0; k < orderCount_; ++k) {
      if (!line && !arc) {
        worst_ = worst();
        return std::nullopt;
      }
      const Point q = point(order_[static_cast<std::size_t>(k)]);
      if (line) {
        const double gap2 = GapSquared(q, from, to);
        lineWorst2 = std::max(lineWorst2, gap2);
        line = gap2 <= tolerance2;
      }
      if (arc) {
        const double dx = q.x - shape.center.x, dy = q.y - shape.center.y;
        const double d2 = dx * dx + dy * dy;
        arcWorst = std::max(arcWorst, std::fabs(d2 - radius2));
        arc = d2 >= inner2 && d2 <= outer2;
      }
    }
    const double fitted = worst();
    worst_ = fitted;
    if (line) return shape;
    if (!arc) return std::nullopt;
    // Failing only by the turning test: the stretch is far too long.
    worst_ = kOffTurn;
    shape.arc = true;
    shape.counterClockwise = d > 0.0;
    // The points going round the circle one way, each step less than a quarter turn and all of
    // them less than a turn: then the arc from end to end through the middle is the stretch.
    double turned = 0.0;  // the sum of the steps' cross products
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
      const Point u = {p[i - 1].x - shape.center.x, p[i - 1].y - shape.center.y};
      const Point v = {p[i].x - shape.center.x, p[i].y - shape.center.y};
      const double cross = u.x * v.y - u.y * v.x;
      if (cross != 0.0 && (cross > 0.0) != shape.counterClockwise) return std::nullopt;
      if (u.x * v.x + u.y * v.y < 0.0) return std::nullopt;
      turned += std::fabs(cross);
    }
    // A step under a quarter turn is at most a quarter turn times its cross product over the
    // radii, which are at least the inner one: under half a turn in all when this holds.
    if (!(turned <= 2.0 * inner2) && !WithinATurn(p.data(), n, shape)) return std::nullopt;
    worst_ = fitted;
    return shape;
  }

  // Whether the points, known to go round the centre one way in steps under a quarter turn, go
  // round less than a turn in all. Angles are measured as pseudo-angles (4 to a turn, rising
  // with the angle), which need no trigonometry.
  template <typename Sample>
  static bool WithinATurn(const Sample* p, int n, const Shape& shape) {
    double swept = 0.0;
    double angleU = PseudoAngle({p[0].x - shape.center.x, p[0].y - shape.center.y});
    for (int i = 1; i <= n; ++i) {
      const double angleV = PseudoAngle({p[i].x - shape.center.x, p[i].y - shape.center.y});
      double step = angleV - angleU;
      if (!shape.counterClockwise) step = -step;
      if (step < 0.0) step += 4.0;
      swept += step;
      angleU = angleV;
    }
    return swept < 4.0;
  }

  // From each start the longest stretch that fits, to an eighth of its length: the last one's
  // length tried first, then lengthened while it fits or shortened until it does, then the gap
  // between the longest stretch that fitted and the shortest that did not halved.
  void Walk(double from, double to) {
    double a = from, length = to - from;
    endParameter_ = to;
    endPoint_ = at_(to);
    while (a < to) {
      const Point at = at_(a);
      if (pieces_ >= maxPieces_) {
        // The bound: the rest as one chord.
        Emit(std::nullopt, to, true);
        return;
      }
      // A length too short to move the parameter: the rest of the stretch as one piece.
      double t = std::min(to, a + length);
      if (!(t > a)) t = to;
      double good = a, bad = to;
      bool badKnown = false;
      std::optional<Shape> shape;
      for (int tries = 0; tries < kMaxDepth; ++tries) {
        std::optional<Shape> fit = Fit(a, at, t);
        if (fit) {
          good = t;
          shape = fit;
          if (t >= to) break;
        } else {
          bad = t;
          badKnown = true;
        }
        if (good > a && badKnown && bad - good <= (good - a) / kFineSteps) break;
        // A stretch straying this close to the tolerance would not fit an eighth longer, if
        // its error grows with the cube of the length: the search is done without trying.
        if (fit && worst_ >= kCloseEnough) break;
        // Next the length at which the worst point would stray about four fifths of the
        // tolerance, taking the error to grow with the cube of the length, as an arc's does;
        // at least an eighth more or less, and inside what is known.
        const double scale = worst_ > 0.0 ? kAim / std::cbrt(worst_) : 2.0;
        double next = a + (t - a) * std::clamp(scale, 1.0 / 16.0, 2.0);
        if (fit) {
          next = std::max(next, t + (t - a) / kFineSteps);
        } else {
          next = std::min(next, t - (t - a) / kFineSteps);
        }
        if (badKnown && !(next < bad)) next = good + (bad - good) / 2.0;
        if (good > a && !(next > good)) next = good + (bad - good) / 2.0;
        next = std::min(next, to);
        if (!(next > good && next < bad) && !(next == to && !badKnown)) break;
        t = next;
      }
      if (!(good > a)) {
        // Nothing fitted: a chord too short to matter, or the rest of the stretch.
        good = badKnown && bad > a ? bad : to;
      }
      Emit(shape, good, good >= to);
      length = good - a;
      a = good;
    }
  }

  void Emit(const std::optional<Shape>& shape, double t, bool final) {
    const Point end = shape && shape->endParameter == t ? shape->end : At(t);
    ++pieces_;
    if (Distance(start_, end) < shortest_) {
      // Too short to keep: the next piece starts where this one did, or the last piece made
      // ends where the curve ends.
      if (final && last_ && out_.size() > first_) Reshape(out_.back(), end);
      return;
    }
    Entity piece = MakeLine(start_, end);
    if (shape && shape->arc) {
      const Point middle = shape->middle;
      if (const std::optional<Point> center = CenterThrough(start_, middle, end)) {
        piece = MakeArc(Cross(start_, middle, end) > 0.0 ? EntityKind::kArcCounterClockwise
                                                         : EntityKind::kArcClockwise,
                        start_, end, *center);
      }
      lastMiddle_ = middle;
    } else {
      lastMiddle_ = {(start_.x + end.x) / 2.0, (start_.y + end.y) / 2.0};
    }
    out_.push_back(piece);
    start_ = end;
  }

  // The last piece made, ending at `end` instead.
  void Reshape(Entity& piece, Point end) {
    piece.end = end;
    if (!piece.IsArc()) return;
    if (const std::optional<Point> center = CenterThrough(piece.start, lastMiddle_, end))
      piece.center = *center;
    else
      piece = MakeLine(piece.start, end);
  }

  static std::optional<Point> CenterThrough(Point a, Point b, Point c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    if (d == 0.0) return std::nullopt;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const Point center{a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
    if (!(Distance(center, a) <= kImportMaxArcRadius)) return std::nullopt;
    return center;
  }

  const NurbsCurve& curve_;
  NurbsEvaluator at_;
  double tolerance_;
  double shortest_;
  std::size_t maxPieces_;
  EntityList& out_;
  std::size_t first_;
  int checks_;                              // stretches are checked at this many parts
  std::array<int, kRationalChecks> order_;  // the inner points in the order they are checked
  int orderCount_ = 0;
  double endParameter_ = 0.0;  // the end of the stretch being walked
  Point endPoint_;             // and the curve there
  std::size_t pieces_ = 0;
  double worst_ = 0.0;  // how far the last stretch tried strays, in tolerances
  bool last_ = false;   // walking the last stretch between corners
  Point start_;
  Point lastMiddle_;
};

}  // namespace

void AppendNurbsPieces(const NurbsCurve& curve, double tolerance, double shortest,
                       std::size_t maxPieces, EntityList& out) {
  PieceFitter(curve, tolerance, shortest, maxPieces, out).Run();
}

}  // namespace quillane
