// How closely sheared arcs follow the true sheared curve, and that they stay one joined stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/transforms.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

// Sampling distance of the measurements; finer for fine tolerances.
constexpr double kSpacing = 0.001;

Point Sheared(Point p, double amount) {
  return Point{p.x + p.y * amount, p.y};
}

// The exact image of an arc under the shear, an ellipse arc, as points at most `spacing` apart.
std::vector<Point> ShearedCurvePoints(const Entity& arc, double amount, double spacing) {
  const double r = Distance(arc.center, arc.start);
  const double from = PointAngle(arc.center, arc.start);
  const double sweep = (arc.kind == kCw ? -1.0 : 1.0) * ArcSweep(arc);
  // The shear stretches no length by more than |amount| + 1.
  const double length = std::fabs(sweep) * r * (std::fabs(amount) + 1.0);
  const int n = std::max(64, static_cast<int>(std::ceil(length / spacing)));
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double angle = from + sweep * k / n;
    points.push_back(Sheared(
        Point{arc.center.x + r * std::cos(angle), arc.center.y + r * std::sin(angle)}, amount));
  }
  return points;
}

// Points along a piece at most `spacing` apart, ends included.
std::vector<Point> PointsAlong(const Entity& piece, double spacing) {
  std::vector<Point> points;
  if (!piece.IsArc()) {
    const int n =
        std::max(1, static_cast<int>(std::ceil(Distance(piece.start, piece.end) / spacing)));
    for (int k = 0; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      points.push_back({piece.start.x + (piece.end.x - piece.start.x) * t,
                        piece.start.y + (piece.end.y - piece.start.y) * t});
    }
    return points;
  }
  const double r = Distance(piece.center, piece.start);
  const double sweep = ArcSweep(piece) * (piece.kind == kCw ? -1.0 : 1.0);
  const double from = PointAngle(piece.center, piece.start);
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * r / spacing)));
  for (int k = 0; k <= n; ++k) points.push_back(PolarPoint(piece.center, r, from + sweep * k / n));
  return points;
}

// The squared distance by plain projection: the kernel's DistanceToSegment is too slow for the
// millions of queries below.
double SquaredSegmentDistance(const Segment& s, Point p) {
  const double dx = s.end.x - s.start.x;
  const double dy = s.end.y - s.start.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0 ? ((p.x - s.start.x) * dx + (p.y - s.start.y) * dy) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (s.start.x + t * dx);
  const double ey = p.y - (s.start.y + t * dy);
  return ex * ex + ey * ey;
}

// Nearest-segment queries over many short segments through a grid of square cells.
class SegmentGrid {
 public:
  explicit SegmentGrid(double cell) : cell_(cell) {}

  void AddPolyline(const std::vector<Point>& points) {
    for (std::size_t k = 1; k < points.size(); ++k) {
      const Segment s{points[k - 1], points[k]};
      const std::size_t index = segments_.size();
      segments_.push_back(s);
      for (long ix = Cell(std::min(s.start.x, s.end.x)); ix <= Cell(std::max(s.start.x, s.end.x));
           ++ix) {
        for (long iy = Cell(std::min(s.start.y, s.end.y)); iy <= Cell(std::max(s.start.y, s.end.y));
             ++iy) {
          cells_[Key(ix, iy)].push_back(index);
        }
      }
    }
  }

  // The distance from p to the nearest segment, searching square rings of cells outwards until no
  // farther cell can hold anything nearer. A caller after the largest of many such distances
  // passes the largest so far as `enough`: once something that near turns up, p cannot raise it.
  // The search gives up a hundred cells out and answers at most that distance, still far beyond
  // any tolerance, which is all a failing check needs to know.
  double DistanceFrom(Point p, double enough) const {
    const long cx = Cell(p.x);
    const long cy = Cell(p.y);
    const double enoughSquared = enough * enough;
    double best = INFINITY;
    auto visit = [&](long ix, long iy) {
      const auto found = cells_.find(Key(ix, iy));
      if (found == cells_.end()) return;
      for (const std::size_t index : found->second) {
        best = std::min(best, SquaredSegmentDistance(segments_[index], p));
        if (best <= enoughSquared) return;
      }
    };
    visit(cx, cy);
    constexpr long kRings = 100;
    for (long ring = 1; best > enoughSquared && best > Squared((ring - 1) * cell_); ++ring) {
      if (ring > kRings) return std::min(std::sqrt(best), kRings * cell_);
      for (long k = -ring; k <= ring; ++k) {
        visit(cx + k, cy - ring);
        visit(cx + k, cy + ring);
        if (k != -ring && k != ring) {
          visit(cx - ring, cy + k);
          visit(cx + ring, cy + k);
        }
      }
    }
    return std::sqrt(best);
  }

 private:
  static double Squared(double v) { return v * v; }
  long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }
  static std::uint64_t Key(long ix, long iy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) |
           static_cast<std::uint32_t>(iy);
  }

  double cell_;
  std::vector<Segment> segments_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

struct Deviation {
  double resultToCurve = 0;  // farthest point of the result from the true curve
  double curveToResult = 0;  // farthest point of the true curve from the result
};

// Both curves become polylines with points `spacing` apart; a distance changes no faster than the
// point it is measured from moves, so each sampled maximum is within `spacing` of the true one.
Deviation MeasureDeviation(const EntityList& pieces, const Entity& arc, double amount,
                           double spacing) {
  const std::vector<Point> curve = ShearedCurvePoints(arc, amount, spacing);
  SegmentGrid curveGrid(10 * spacing);
  curveGrid.AddPolyline(curve);
  SegmentGrid resultGrid(10 * spacing);
  Deviation deviation;
  for (const Entity& piece : pieces) {
    const std::vector<Point> points = PointsAlong(piece, spacing);
    resultGrid.AddPolyline(points);
    for (const Point& p : points) {
      deviation.resultToCurve =
          std::max(deviation.resultToCurve, curveGrid.DistanceFrom(p, deviation.resultToCurve));
    }
  }
  for (const Point& p : curve) {
    deviation.curveToResult =
        std::max(deviation.curveToResult, resultGrid.DistanceFrom(p, deviation.curveToResult));
  }
  return deviation;
}

// A random arc or full circle of either direction, radius 0.05 to 20 (evenly on a log scale).
Entity RandomArc(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const Point center{-10 + 20 * unit(random), -10 + 20 * unit(random)};
  const double radius = 0.05 * std::pow(400.0, unit(random));
  const double from = kFullTurn * unit(random);
  const bool circle = unit(random) < 0.1;
  const double sweep = circle ? 0.0 : 0.01 + (kFullTurn - 0.02) * unit(random);
  const EntityKind kind = unit(random) < 0.5 ? kCw : kCcw;
  const Point start = PolarPoint(center, radius, from);
  const Point end =
      circle ? start : PolarPoint(center, radius, from + (kind == kCw ? -sweep : sweep));
  return MakeArc(kind, start, end, center, 4);
}

EntityList ShearOne(const Entity& arc, double amount, const ArcFitSettings& settings = {}) {
  EntityList list = {arc};
  list[0].selected = true;
  ShearSelected(list, amount, TransformMode::kReplace, settings);
  return list;
}

std::string Describe(const Entity& arc, double amount, double setting) {
  std::ostringstream text;
  text.precision(17);
  text << "kind " << static_cast<int>(arc.kind) << " from (" << arc.start.x << ", " << arc.start.y
       << ") to (" << arc.end.x << ", " << arc.end.y << ") about (" << arc.center.x << ", "
       << arc.center.y << "), shear " << amount << ", Arc Fit Tolerance " << setting;
  return text.str();
}

TEST(ShearFitTest, AShallowArcStaysAnArcWithinTheFitTolerance) {
  // A 0.2-radian arc of radius 5 over the top: its chords turn so little that they used to be
  // merged as if straight, leaving one line 0.025 below the curve.
  const Entity arc = MakeArc(kCw, {-0.499, 9.975}, {0.499, 9.975}, {0, 5}, 1);
  for (const double amount : {0.3, -0.3, 3.0}) {
    const EntityList pieces = ShearOne(arc, amount);
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](const Entity& e) {
      return e.IsArc();
    })) << amount;
    const Deviation deviation = MeasureDeviation(pieces, arc, amount, kSpacing);
    EXPECT_LE(deviation.resultToCurve, 0.01 + kSpacing) << amount;
    EXPECT_LE(deviation.curveToResult, 0.01 + kSpacing) << amount;
  }
}

// Arcs of every size and sweep, sheared from −3 to 3 under a range of Arc Fit Tolerance settings.
TEST(ShearFitTest, RandomArcsFollowTheShearedCurveWithinTheFitTolerance) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> amounts(-3.0, 3.0);
  const double settings[] = {5, 10, 10, 30, 100};
  for (int i = 0; i < 300; ++i) {
    const Entity arc = RandomArc(random);
    const double amount = amounts(random);
    const double setting = settings[i % std::size(settings)];
    const double tolerance = setting / 1000;
    const double spacing = std::min(kSpacing, tolerance / 10);
    const EntityList pieces = ShearOne(arc, amount, {setting, kDefaultColinearSetting});
    const Deviation deviation = MeasureDeviation(pieces, arc, amount, spacing);
    EXPECT_LE(deviation.resultToCurve, tolerance + spacing) << Describe(arc, amount, setting);
    EXPECT_LE(deviation.curveToResult, tolerance + spacing) << Describe(arc, amount, setting);
  }
}

// A stroke is a run of joined entities, so the pieces of one arc must join exactly, from the
// sheared start to the sheared end, under the arc's chain number.
TEST(ShearFitTest, ThePiecesOfAnArcRunJoinedFromItsShearedStartToItsShearedEnd) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> amounts(-3.0, 3.0);
  for (int i = 0; i < 300; ++i) {
    const Entity arc = RandomArc(random);
    const double amount = amounts(random);
    const EntityList pieces = ShearOne(arc, amount);
    ASSERT_FALSE(pieces.empty()) << Describe(arc, amount, 10);
    EXPECT_EQ(pieces.front().start, Sheared(arc.start, amount)) << Describe(arc, amount, 10);
    EXPECT_EQ(pieces.back().end, Sheared(arc.end, amount)) << Describe(arc, amount, 10);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_EQ(pieces[k].chain, arc.chain);
      if (k > 0) {
        EXPECT_EQ(pieces[k].start, pieces[k - 1].end) << Describe(arc, amount, 10);
      }
    }
  }
}

}  // namespace
}  // namespace quillane
