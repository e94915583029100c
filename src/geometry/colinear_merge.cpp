// Merging of consecutive pieces that continue each other.
#include "geometry/colinear_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

bool IsAxisParallel(const Entity& e) {
  return e.start.x == e.end.x || e.start.y == e.end.y;
}

// Merges b into a when they continue each other; b is left collapsed for the sweep to remove.
// Every test is written as "merge only when below": a coordinate that is not a number (or a
// distance that overflows) then never merges, where "reject when at least" would merge it and
// leave a piece that can never collapse.
bool TryMerge(Entity& a, Entity& b, double tolerance) {
  if (!(Distance(a.end, b.start) < kCoincidence)) return false;
  if (!a.IsArc() && !b.IsArc()) {
    const double detour =
        Distance(a.start, a.end) + Distance(b.start, b.end) - Distance(a.start, b.end);
    // Axis-parallel lines only merge with each other: a drawn horizontal must not be tilted by a
    // neighbour that is off by a hair.
    if (!(std::fabs(detour) < tolerance) || IsAxisParallel(a) != IsAxisParallel(b)) return false;
    a.end = b.end;
    b.start = b.end;
    return true;
  }
  if (a.IsArc() && b.IsArc() && a.kind == b.kind) {
    if (!(ArcSweep(a) + ArcSweep(b) <= kFullTurn)) return false;
    if (!(Distance(a.center, b.center) < tolerance)) return false;
    a.end = b.end;
    b.start = b.end;
    b.center = b.end;
    return true;
  }
  return false;
}

bool IsCollapsed(const Entity& e) {
  if (e.IsArc()) return e.start == e.center;
  return Distance(e.start, e.end) < kCoincidence;
}

// How far the points a merged piece replaces may lie from it, given how far the two pieces'
// own replaced points lie from them. For lines the dropped joint adds its distance from the
// merged line: the distance to a segment is convex along a, so no point of a lies farther from
// the merged line than its ends, and a point within `boundA` of a lies within boundA plus that.
// For arcs the second piece's circle stays within the centres' distance plus the radii's
// difference of the first's.
double MergedBound(const Entity& a, const Entity& b, double boundA, double boundB) {
  double added = 0.0;
  if (a.IsArc()) {
    added = Distance(a.center, b.center) +
            std::fabs(Distance(a.center, a.start) - Distance(b.center, b.start));
  } else {
    const Segment merged{a.start, b.end};
    added = std::max(DistanceToSegment(merged, a.end), DistanceToSegment(merged, b.start));
  }
  return std::max(boundA, boundB) + added;
}

}  // namespace

std::ptrdiff_t MergeColinearRun(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last,
                                double tolerance, double maxDeviation) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  std::ptrdiff_t n = last - first + 1;
  if (n < 2) return last;
  const auto lo = first - 1;  // 0-based
  const bool limited = maxDeviation < std::numeric_limits<double>::infinity();
  // For every piece of the range, how far the points merged into it may lie from it.
  std::vector<double> bound(static_cast<std::size_t>(n), 0.0);
  for (;;) {
    bool merged = false;
    // After a merge the collapsed partner is skipped; later passes pick up longer runs.
    for (std::ptrdiff_t j = lo; j <= lo + n - 2;) {
      const auto k = static_cast<std::size_t>(j - lo);
      const double joined =
          limited ? MergedBound(list[j], list[j + 1], bound[k], bound[k + 1]) : 0.0;
      if ((!limited || joined < maxDeviation) && TryMerge(list[j], list[j + 1], tolerance)) {
        bound[k] = joined;
        merged = true;
        j += 2;
      } else {
        ++j;
      }
    }
    // Drop the collapsed pieces, keeping each survivor's bound beside it.
    std::ptrdiff_t kept = 0;
    for (std::ptrdiff_t k = 0; k < n; ++k) {
      Entity& e = list[lo + k];
      if (IsCollapsed(e)) continue;
      e.selected = false;
      list[lo + kept] = e;
      bound[kept] = bound[k];
      ++kept;
    }
    list.erase(list.begin() + lo + kept, list.begin() + lo + n);
    n = kept;
    if (!merged || n <= 1) return first + n - 1;
  }
}

}  // namespace quillane
