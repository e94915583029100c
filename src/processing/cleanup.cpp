// The cleanup pass over a character's entity list.
#include "processing/cleanup.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/chains.h"
#include "processing/point_grid.h"

namespace quillane {
namespace {

bool Near(double a, double b) {
  return std::fabs(a - b) < kCoincidence;
}

bool LinesRepeat(const Entity& a, const Entity& b) {
  const bool sameWay =
      Distance(a.start, b.start) < kCoincidence && Distance(a.end, b.end) < kCoincidence;
  const bool otherWay =
      Distance(a.start, b.end) < kCoincidence && Distance(a.end, b.start) < kCoincidence;
  return sameWay || otherWay;
}

// Angles are compared as plain numbers in [0, 2π): two arcs whose ends straddle the 0 direction
// by a hair are not recognised as one. That only leaves a harmless copy behind.
bool ArcsRepeat(const Entity& a, const Entity& b) {
  if (Distance(a.center, b.center) >= kCoincidence) return false;
  double bStart = PointAngle(b.center, b.start);
  double bEnd = PointAngle(b.center, b.end);
  if (a.kind != b.kind) std::swap(bStart, bEnd);
  return Near(PointAngle(a.center, a.start), bStart) && Near(PointAngle(a.center, a.end), bEnd) &&
         Near(ArcSweep(a), ArcSweep(b)) && Near(ToArcRecord(a).radius, ToArcRecord(b).radius);
}

// Marks the entities the first two steps remove. An entity goes when it is zero length or when any
// earlier entity, marked or not, is a duplicate of it; so the marks do not depend on the order in
// which pairs are visited, and a grid can find the earlier partners directly. Lines are looked up
// by their start points (a repeat's start lies near one end of the later line), arcs by centre and
// radius together, so concentric circles of different sizes do not crowd one cell.
std::vector<char> MarkRemovals(const EntityList& list, const CleanupOptions& options) {
  std::vector<char> marked(list.size(), 0);
  if (options.removeZeroLengthObjects) {
    for (std::size_t i = 0; i < list.size(); ++i) marked[i] = IsZeroLength(list[i]);
  }
  if (!options.removeDuplicateObjects) return marked;
  PointGrid lineStarts(kCoincidence);
  PointGrid arcCircles(kCoincidence, true);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entity& e = list[i];
    const auto id = static_cast<std::uint32_t>(i);
    if (e.IsArc()) {
      arcCircles.Add(e.center.x, e.center.y, ToArcRecord(e).radius, id);
    } else {
      lineStarts.Add(e.start, id);
    }
  }
  lineStarts.Build();
  arcCircles.Build();
  for (std::size_t j = 0; j < list.size(); ++j) {
    if (marked[j]) continue;
    const Entity& later = list[j];
    const auto repeats = [&](std::uint32_t i) {
      if (!marked[j] && i < j && IsDuplicate(list[i], later)) marked[j] = 1;
    };
    if (later.IsArc()) {
      arcCircles.ForEachNear(later.center.x, later.center.y, ToArcRecord(later).radius, repeats);
    } else {
      lineStarts.ForEachNear(later.start, repeats);
      lineStarts.ForEachNear(later.end, repeats);
    }
  }
  return marked;
}

void EraseMarked(EntityList& list, const std::vector<char>& marked) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!marked[i]) list[kept++] = list[i];
  }
  list.resize(kept);
}

}  // namespace

CleanupOptions CleanupOptionsFrom(const Settings& settings) {
  const GeneralSettings& general = settings.general;
  CleanupOptions options;
  options.removeZeroLengthObjects = general.removeZeroLengthObjects;
  options.removeDuplicateObjects = general.removeDuplicateObjects;
  options.reChainGeometry = general.reChainGeometry;
  options.removeColinearObjects = general.removeColinearObjects;
  options.colinearTolerance =
      std::fabs(static_cast<double>(general.colinearTolerance)) / kColinearSettingScale;
  return options;
}

std::string CleanupMessage(std::size_t removed) {
  if (removed < 1) return "Cleanup complete";
  if (removed == 1) return "Cleanup complete, 1 entity was removed";
  return "Cleanup complete, " + std::to_string(removed) + " entities were removed";
}

bool IsZeroLength(const Entity& entity) {
  if (entity.IsArc()) return ArcSweep(entity) < kCoincidence;
  return Distance(entity.start, entity.end) < kCoincidence;
}

bool IsDuplicate(const Entity& earlier, const Entity& later) {
  if (earlier.IsArc() != later.IsArc()) return false;
  return earlier.IsArc() ? ArcsRepeat(earlier, later) : LinesRepeat(earlier, later);
}

CleanupResult CleanupCharacter(EntityList& list, const CleanupOptions& options) {
  CleanupResult result;
  const std::size_t before = list.size();
  for (Entity& e : list) e.selected = false;
  EraseMarked(list, MarkRemovals(list, options));
  if (options.reChainGeometry) {
    const ReChainResult chains = ReChainGeometry(list, 1, static_cast<std::ptrdiff_t>(list.size()));
    if (chains.Failed()) result.errors.push_back(chains.error);
  }
  if (options.removeColinearObjects) {
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(list.size());
    RemoveColinearObjects(list, 1, last, options.colinearTolerance);
  }
  result.removed = before - list.size();
  result.message = CleanupMessage(result.removed);
  return result;
}

}  // namespace quillane
