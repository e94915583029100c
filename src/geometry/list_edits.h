// Deletions of entity-list entries by 1-based position, as users and commands number them.
#pragma once

#include <cstddef>

#include "model/entity.h"

namespace quillane {

// Removes entries first to last (1-based, inclusive). Positions outside the list are clamped to
// it and an empty range removes nothing. Answers how many entries went.
std::size_t DeleteRange(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last);
// Removes every selected entry, keeping the order of the rest.
std::size_t DeleteSelected(EntityList& list);
// Removes the selected entries among first to last; first below 1 means 1, last beyond the list
// means its end; nothing happens when last < first.
std::size_t DeleteSelectedInRange(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last);

}  // namespace quillane
