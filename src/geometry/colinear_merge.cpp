// Merging of consecutive pieces that continue each other.
#include "geometry/colinear_merge.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

std::ptrdiff_t MergeColinearRun(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last,
                                double tolerance) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  std::ptrdiff_t n = last - first + 1;
  if (n < 2) return last;
  const auto lo = first - 1;  // 0-based
  for (;;) {
    bool merged = false;
    // After a merge the collapsed partner is skipped; later passes pick up longer runs.
    for (std::ptrdiff_t j = lo; j <= lo + n - 2;) {
      if (TryMerge(list[j], list[j + 1], tolerance)) {
        merged = true;
        j += 2;
      } else {
        ++j;
      }
    }
    const auto begin = list.begin() + lo;
    const auto end = begin + n;
    const auto kept = std::remove_if(begin, end, IsCollapsed);
    for (auto it = begin; it != kept; ++it) it->selected = false;
    n -= end - kept;
    list.erase(kept, end);
    if (!merged || n <= 1) return first + n - 1;
  }
}

}  // namespace quillane
