// Strokes as polylines, for checking centre lines against strokes that are known: the ink a round
// pen leaves along them, the polylines a result's chains make, and the distance to them. Shared by
// the centre-line tests and benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include <boost/polygon/polygon.hpp>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "model/entity.h"
#include "processing/centre_lines.h"

namespace quillane {

using Polyline = std::vector<Point>;

// The ink a round pen leaves along the strokes: the union of every segment's capsule, as closed
// outlines (outer rings and their holes).
inline std::vector<PointRing> StrokeInk(const std::vector<std::vector<Point>>& strokes,
                                        double penRadius) {
  namespace bp = boost::polygon;
  using namespace bp::operators;
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kGrid = 1000.0;  // the union works in integers: a thousandth of a unit
  constexpr int kHalfCircleSides = 24;
  bp::polygon_set_data<int> ink;
  for (const std::vector<Point>& s : strokes) {
    for (std::size_t i = 1; i < s.size(); ++i) {
      const double heading = std::atan2(s[i].y - s[i - 1].y, s[i].x - s[i - 1].x);
      std::vector<bp::point_data<int>> ring;
      // Half a circle round the segment's end, then half round its start.
      for (int half = 0; half < 2; ++half) {
        const Point c = half == 0 ? s[i] : s[i - 1];
        for (int k = 0; k <= kHalfCircleSides; ++k) {
          const double a = heading - kPi / 2 + half * kPi + kPi * k / kHalfCircleSides;
          ring.emplace_back(static_cast<int>(std::lround((c.x + penRadius * std::cos(a)) * kGrid)),
                            static_cast<int>(std::lround((c.y + penRadius * std::sin(a)) * kGrid)));
        }
      }
      bp::polygon_data<int> capsule;
      capsule.set(ring.begin(), ring.end());
      ink += capsule;
    }
  }
  std::vector<bp::polygon_with_holes_data<int>> pieces;
  ink.get(pieces);
  std::vector<PointRing> rings;
  auto add = [&rings](auto begin, auto end) {
    PointRing ring;
    for (auto it = begin; it != end; ++it) ring.push_back({it->x() / kGrid, it->y() / kGrid});
    rings.push_back(std::move(ring));
  };
  for (const auto& piece : pieces) {
    add(piece.begin(), piece.end());
    for (auto hole = piece.begin_holes(); hole != piece.end_holes(); ++hole) {
      add(hole->begin(), hole->end());
    }
  }
  return rings;
}

// One polyline per chain of the list, in chain order; arcs are followed within
// `chordTolerance`.
inline std::vector<Polyline> StrokePolylines(const EntityList& list,
                                             double chordTolerance = 0.001) {
  std::map<std::int32_t, Polyline> byChain;
  for (const Entity& e : list) {
    Polyline& line = byChain[e.chain];
    if (e.IsArc()) {
      EntityList chords;
      ArcToSegments(chords, ToArcRecord(e), chordTolerance);
      for (const Entity& c : chords) {
        if (line.empty()) line.push_back(c.start);
        line.push_back(c.end);
      }
    } else {
      if (line.empty()) line.push_back(e.start);
      line.push_back(e.end);
    }
  }
  std::vector<Polyline> out;
  for (auto& [chain, line] : byChain) out.push_back(std::move(line));
  return out;
}

// The distance from p to the nearest of the polylines; a polyline of one point is that point.
inline double DistanceToStrokes(Point p, const std::vector<Polyline>& strokes) {
  double best = std::numeric_limits<double>::infinity();
  for (const Polyline& line : strokes) {
    if (line.size() == 1) best = std::min(best, Distance(p, line.front()));
    for (std::size_t i = 1; i < line.size(); ++i) {
      best = std::min(best, DistanceToSegment({line[i - 1], line[i]}, p));
    }
  }
  return best;
}

}  // namespace quillane
