// Whole-list queries of the geometry kernel.
#include "geometry/list_queries.h"

#include "geometry/arcs.h"

namespace quillane {

// Each query makes one pass over the list: the box grows by each line's ends or each arc's
// extents, and the nearest search measures each selected entry to its arc or segment.
Box ListExtents(const EntityList& list) {
  if (list.empty()) return Box{};
  // Seeded from the first entry rather than the origin, so (0, 0) enters the box only when the
  // drawing reaches it.
  Box box{list.front().start, list.front().start};
  for (const Entity& e : list) {
    if (e.IsArc()) {
      const Box arc = ArcExtents(e);
      WidenBox(box, arc.min);
      WidenBox(box, arc.max);
    } else {
      WidenBox(box, e.start);
      WidenBox(box, e.end);
    }
  }
  return box;
}

std::optional<NearestEntity> NearestSelected(const EntityList& list, Point p) {
  std::optional<NearestEntity> nearest;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entity& e = list[i];
    if (!e.selected) continue;
    const double d = e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment(ToSegment(e), p);
    // The <= lets a later entry take over an equal distance; the position stored is i + 1, so
    // index 0 becomes position 1.
    if (!nearest || d <= nearest->distance) {
      nearest = NearestEntity{static_cast<std::ptrdiff_t>(i) + 1, d};
    }
  }
  return nearest;
}

}  // namespace quillane
