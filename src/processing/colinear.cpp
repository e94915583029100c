// Merging of consecutive pieces that continue each other, as the cleanup pass and the chain
// commands need it.
#include <algorithm>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/cleanup.h"

namespace quillane {
namespace {

// Every condition below is written as "merge only when the test holds". A coordinate that is
// infinite, NaN or so large that a distance overflows makes the test fail, so such a piece is left
// alone; a merge that let it through would leave a partner that never collapses, and the passes
// would repeat for ever.

bool IsAxisParallel(const Entity& e) {
  return e.start.x == e.end.x || e.start.y == e.end.y;
}

bool LinesContinue(const Entity& a, const Entity& b, double tolerance) {
  const double detour =
      Distance(a.start, a.end) + Distance(b.start, b.end) - Distance(a.start, b.end);
  // A drawn horizontal or vertical must not be tilted by a neighbour that is off by a hair.
  return std::fabs(detour) < tolerance && IsAxisParallel(a) == IsAxisParallel(b);
}

bool ArcsContinue(const Entity& a, const Entity& b, double tolerance) {
  return a.kind == b.kind && ArcSweep(a) + ArcSweep(b) <= kFullTurn &&
         Distance(a.center, b.center) < tolerance;
}

// Merges b into a when they continue each other; b is left collapsed for the sweep to remove.
bool TryMerge(Entity& a, Entity& b, double tolerance) {
  if (!(Distance(a.end, b.start) < kCoincidence)) return false;
  if (!a.IsArc() && !b.IsArc() && LinesContinue(a, b, tolerance)) {
    a.end = b.end;
    b.start = b.end;
    return true;
  }
  if (a.IsArc() && b.IsArc() && ArcsContinue(a, b, tolerance)) {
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

std::size_t RemoveColinearObjects(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t& last,
                                  double tolerance) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  std::ptrdiff_t n = last - first + 1;
  if (n < 2) return 0;
  const std::size_t before = list.size();
  const auto lo = first - 1;
  for (;;) {
    bool merged = false;
    // After a merge the collapsed partner is skipped; a run of k pieces halves with every pass.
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
    if (!merged || n <= 1) break;
  }
  last = first + n - 1;
  return before - list.size();
}

}  // namespace quillane
