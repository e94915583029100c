// An independent judge of ring offsets: Boost.Geometry's buffer with round joins of the same ring,
// flattened finely, against which an offset's pieces are measured both ways. Shared by the glyph
// offset tests and the whole-font benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

// Boost.Geometry pulls in a header Boost itself has deprecated; the notice is only noise here.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include "model/entity.h"

namespace quillane::reference {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;
using BMultiPolygon = bg::model::multi_polygon<BPolygon>;

inline constexpr double kPi = 3.14159265358979323846;
// How finely curves and the reference are flattened, and how densely the result is sampled.
inline constexpr double kFlatness = 0.001;
inline constexpr double kSampleStep = 0.02;
// Distances are measured up to this; anything further is reported as this much, which is far
// beyond any limit the checks hold to.
inline constexpr double kHausdorffReach = 0.05;
inline constexpr double kGridCell = 0.05;

// The entity as points from start to end, arcs with chords no further than kFlatness from the
// true curve.
inline std::vector<Point> Flatten(const Entity& e) {
  if (!e.IsArc()) return {e.start, e.end};
  const double r = std::hypot(e.start.x - e.center.x, e.start.y - e.center.y);
  const double a0 = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
  const double a1 = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
  const bool clockwise = e.kind == EntityKind::kArcClockwise;
  double sweep = clockwise ? a0 - a1 : a1 - a0;
  while (sweep <= 0.0) sweep += 2.0 * kPi;
  if (sweep > 2.0 * kPi) sweep -= 2.0 * kPi;
  const double step = r > kFlatness ? 2.0 * std::acos(1.0 - kFlatness / r) : kPi / 2;
  const int count = std::max(1, static_cast<int>(std::ceil(sweep / step)));
  std::vector<Point> points;
  for (int k = 0; k <= count; ++k) {
    const double a = a0 + (clockwise ? -1.0 : 1.0) * sweep * k / count;
    points.push_back({e.center.x + r * std::cos(a), e.center.y + r * std::sin(a)});
  }
  points.back() = e.end;
  return points;
}

// Segments of every entity's flattened form.
inline std::vector<BSegment> Segments(const EntityList& entities) {
  std::vector<BSegment> segments;
  for (const Entity& e : entities) {
    const std::vector<Point> points = Flatten(e);
    for (std::size_t k = 1; k < points.size(); ++k) {
      segments.emplace_back(BPoint(points[k - 1].x, points[k - 1].y),
                            BPoint(points[k].x, points[k].y));
    }
  }
  return segments;
}

// Points along the segments, no two neighbours further apart than kSampleStep.
inline std::vector<BPoint> Samples(const std::vector<BSegment>& segments) {
  std::vector<BPoint> points;
  for (const BSegment& s : segments) {
    const double length = bg::distance(s.first, s.second);
    const int count = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
    for (int k = 0; k <= count; ++k) {
      const double t = static_cast<double>(k) / count;
      points.emplace_back(s.first.x() + (s.second.x() - s.first.x()) * t,
                          s.first.y() + (s.second.y() - s.first.y()) * t);
    }
  }
  return points;
}

// Segments bucketed in a square grid, for the distance from many points to the nearest of them
// up to a reach: the tests only ask whether a distance passes a small limit.
class SegmentGrid {
 public:
  SegmentGrid(const std::vector<BSegment>& segments, double cell)
      : segments_(segments), cell_(cell) {
    for (std::size_t k = 0; k < segments_.size(); ++k) {
      const BSegment& s = segments_[k];
      const long x0 = Cell(std::min(s.first.x(), s.second.x()));
      const long x1 = Cell(std::max(s.first.x(), s.second.x()));
      const long y0 = Cell(std::min(s.first.y(), s.second.y()));
      const long y1 = Cell(std::max(s.first.y(), s.second.y()));
      for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(k);
      }
    }
  }

  bool Empty() const { return segments_.empty(); }

  // The distance from p to the nearest segment, or `reach` when none is nearer than that.
  double Nearest(const BPoint& p, double reach) const {
    double best = reach * reach;
    const long span = static_cast<long>(std::ceil(reach / cell_));
    const long cx = Cell(p.x());
    const long cy = Cell(p.y());
    for (long x = cx - span; x <= cx + span; ++x) {
      for (long y = cy - span; y <= cy + span; ++y) {
        const auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) continue;
        for (const std::size_t k : found->second) best = std::min(best, Squared(p, segments_[k]));
      }
    }
    return std::sqrt(best);
  }

 private:
  long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }
  static long long Key(long x, long y) {
    return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffL);
  }

  // The squared distance from p to the segment.
  static double Squared(const BPoint& p, const BSegment& s) {
    const double dx = s.second.x() - s.first.x();
    const double dy = s.second.y() - s.first.y();
    const double squared = dx * dx + dy * dy;
    double t =
        squared > 0.0 ? ((p.x() - s.first.x()) * dx + (p.y() - s.first.y()) * dy) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x() - (s.first.x() + t * dx);
    const double ey = p.y() - (s.first.y() + t * dy);
    return ex * ex + ey * ey;
  }

  std::vector<BSegment> segments_;
  double cell_;
  std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

// The largest distance from a sample to the nearest segment of the grid, up to `reach`; `reach`
// when the grid is empty and there are samples.
inline double Farthest(const std::vector<BPoint>& samples, const SegmentGrid& grid, double reach) {
  double worst = 0.0;
  for (const BPoint& p : samples) worst = std::max(worst, grid.Nearest(p, reach));
  return worst;
}

// Boost's envelope code reads a box it has just set up in a way GCC cannot follow once inlined
// here, and warns that it may be uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The buffer of the area a closed ring encloses, grown (s > 0) or shrunk (s < 0) by |s|.
inline BMultiPolygon Buffer(const EntityList& ring, double s) {
  BPolygon polygon;
  for (const Entity& e : ring) {
    const std::vector<Point> points = Flatten(e);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      bg::append(polygon.outer(), BPoint(points[k].x, points[k].y));
    }
  }
  if (!ring.empty())
    bg::append(polygon.outer(), BPoint(ring.front().start.x, ring.front().start.y));
  bg::correct(polygon);
  // Chords of the round joins within 2e-5 of the circle at the radius 0.5 the tests use.
  const int perCircle = 360;
  BMultiPolygon result;
  bg::buffer(polygon, result, bg::strategy::buffer::distance_symmetric<double>(s),
             bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(perCircle),
             bg::strategy::buffer::end_round(perCircle),
             bg::strategy::buffer::point_circle(perCircle));
  return result;
}
#pragma GCC diagnostic pop

// Twice the signed area of the ring's flattened polygon; positive when it runs counter-clockwise.
inline double SignedArea2(const EntityList& ring) {
  double area = 0.0;
  for (const Entity& e : ring) {
    const std::vector<Point> points = Flatten(e);
    for (std::size_t k = 1; k < points.size(); ++k) {
      area += points[k - 1].x * points[k].y - points[k].x * points[k - 1].y;
    }
  }
  return area;
}

struct RingCheck {
  // The worst distance of an offset point from the reference and back, up to kHausdorffReach.
  double offsetToReference = 0.0;
  double referenceToOffset = 0.0;
  double clearance = 0.0;  // the least distance of an offset point from the ring, minus |d|
  bool referenceEmpty = false;
};

// Measures the offset pieces of one closed ring at signed distance d (positive to the left of the
// ring's direction) against the buffer of the area the ring encloses: a counter-clockwise ring
// has that area on its left, so d > 0 shrinks it, and a clockwise ring the other way round.
inline RingCheck CheckRingOffset(const EntityList& ring, const EntityList& pieces, double d) {
  const double s = SignedArea2(ring) > 0.0 ? -d : d;
  const BMultiPolygon buffered = Buffer(ring, s);
  std::vector<BSegment> boundary;
  const auto addRing = [&boundary](const auto& r) {
    for (std::size_t k = 1; k < r.size(); ++k) boundary.emplace_back(r[k - 1], r[k]);
  };
  for (const BPolygon& polygon : buffered) {
    addRing(polygon.outer());
    for (const auto& inner : polygon.inners()) addRing(inner);
  }
  const std::vector<BSegment> ours = Segments(pieces);
  const SegmentGrid referenceGrid(boundary, kGridCell);
  const SegmentGrid offsetGrid(ours, kGridCell);
  const SegmentGrid sourceGrid(Segments(ring), std::fabs(d) / 2.0 + kGridCell);
  const std::vector<BPoint> ourSamples = Samples(ours);
  RingCheck check;
  check.referenceEmpty = boundary.empty();
  check.offsetToReference = Farthest(ourSamples, referenceGrid, kHausdorffReach);
  check.referenceToOffset = Farthest(Samples(boundary), offsetGrid, kHausdorffReach);
  // Measured up to a little beyond |d|: only a shortfall matters.
  const double clearanceReach = std::fabs(d) + kGridCell;
  double nearest = clearanceReach;
  for (const BPoint& p : ourSamples)
    nearest = std::min(nearest, sourceGrid.Nearest(p, clearanceReach));
  check.clearance = ourSamples.empty() ? 0.0 : nearest - std::fabs(d);
  return check;
}

// The closed rings of a converted glyph: runs of entities with one chain number.
inline std::vector<EntityList> Rings(const EntityList& glyph) {
  std::vector<EntityList> rings;
  for (std::size_t k = 0; k < glyph.size(); ++k) {
    if (k == 0 || glyph[k].chain != glyph[k - 1].chain) rings.emplace_back();
    rings.back().push_back(glyph[k]);
  }
  return rings;
}

}  // namespace quillane::reference
