// Checks for a stroke that should follow an axis-aligned ellipse: how far its lines and arcs stray
// from the curve, and whether its pieces still run as one closed stroke.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/entity.h"

namespace quillane {

struct AxisEllipse {
  Point center;
  double semiX = 1.0;
  double semiY = 1.0;

  // Distance of p from the curve, by a fine walk round it (plenty for a test's accuracy).
  double DistanceTo(Point p) const {
    constexpr int kSamples = 20000;
    double best = 1e300;
    for (int k = 0; k < kSamples; ++k) {
      const double t = kFullTurn * k / kSamples;
      best = std::min(
          best, Distance(p, {center.x + semiX * std::cos(t), center.y + semiY * std::sin(t)}));
    }
    return best;
  }
};

// Points along every piece: lines at ten places, arcs every few degrees of their sweep.
inline std::vector<Point> SamplePieces(const EntityList& pieces) {
  std::vector<Point> points;
  for (const Entity& e : pieces) {
    if (!e.IsArc()) {
      for (int k = 0; k <= 10; ++k)
        points.push_back({e.start.x + (e.end.x - e.start.x) * k / 10.0,
                          e.start.y + (e.end.y - e.start.y) * k / 10.0});
      continue;
    }
    const double r = Distance(e.center, e.start);
    const double from = PointAngle(e.center, e.start);
    const double sweep = ArcSweep(e);
    const double sense = e.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
    const int steps = std::max(4, static_cast<int>(sweep / 0.02));
    for (int k = 0; k <= steps; ++k)
      points.push_back(PolarPoint(e.center, r, from + sense * sweep * k / steps));
  }
  return points;
}

inline double LargestStray(const EntityList& pieces, const AxisEllipse& ellipse) {
  double worst = 0.0;
  for (const Point p : SamplePieces(pieces)) worst = std::max(worst, ellipse.DistanceTo(p));
  return worst;
}

// One chain, each piece starting where the one before ended, the last ending at the first start.
inline bool IsOneClosedStroke(const EntityList& pieces) {
  if (pieces.empty()) return false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].chain != pieces[0].chain) return false;
    const Point next = pieces[(k + 1) % pieces.size()].start;
    if (Distance(pieces[k].end, next) > kChainTolerance) return false;
  }
  return true;
}

}  // namespace quillane
