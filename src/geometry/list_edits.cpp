// Deletions of entity-list entries by 1-based position.
#include "geometry/list_edits.h"

#include <algorithm>

namespace quillane {
namespace {

// Clamps a 1-based inclusive range to the list; false when nothing of it remains.
bool ClampRange(const EntityList& list, std::ptrdiff_t& first, std::ptrdiff_t& last) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  return first <= last;
}

}  // namespace

std::size_t DeleteRange(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last) {
  // A stale pick must never cut outside the list, so the range is clamped rather than trusted.
  if (!ClampRange(list, first, last)) return 0;
  list.erase(list.begin() + (first - 1), list.begin() + last);
  return static_cast<std::size_t>(last - first + 1);
}

std::size_t DeleteSelected(EntityList& list) {
  return static_cast<std::size_t>(std::erase_if(list, [](const Entity& e) { return e.selected; }));
}

std::size_t DeleteSelectedInRange(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last) {
  if (!ClampRange(list, first, last)) return 0;
  const auto begin = list.begin() + (first - 1);
  const auto end = list.begin() + last;
  const auto kept = std::remove_if(begin, end, [](const Entity& e) { return e.selected; });
  const auto removed = static_cast<std::size_t>(end - kept);
  list.erase(kept, end);
  return removed;
}

}  // namespace quillane
