// Merging of consecutive pieces that continue each other, as the cleanup pass needs it: the
// kernel's colinear merge, with the cleanup's range conventions.
#include <algorithm>

#include "geometry/colinear_merge.h"
#include "processing/cleanup.h"

namespace quillane {

std::size_t RemoveColinearObjects(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t& last,
                                  double tolerance) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  if (last - first + 1 < 2) return 0;
  const std::size_t before = list.size();
  last = MergeColinearRun(list, first, last, tolerance);
  return before - list.size();
}

}  // namespace quillane
