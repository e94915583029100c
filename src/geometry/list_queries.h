// Questions asked of a whole entity list: its bounding box and the selected entry nearest a point.
#pragma once

#include <cstddef>
#include <optional>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// Box over every line's ends and every arc's extents; (0, 0)–(0, 0) for an empty list.
Box ListExtents(const EntityList& list);

struct NearestEntity {
  std::ptrdiff_t position = 0;  // 1-based
  double distance = 0.0;
};

// The selected entry nearest to p (no distance limit); among equally near ones the later wins.
// Nothing when no entry is selected.
std::optional<NearestEntity> NearestSelected(const EntityList& list, Point p);

}  // namespace quillane
