// Helpers on entity lists that speak the 1-based positions users see ("Element Index  3").
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/entity.h"

namespace quillane {

// The largest chain number in the list plus 1, or 1 for an empty list; negative chain numbers
// count as 0. Every new stroke gets this number.
std::int32_t NextChainNumber(const EntityList& list);

// Inserts a copy of `entity` directly after the entity numbered `position` (1-based): 0 inserts at
// the front, the count appends. A position past the end appends and a negative one inserts at the
// front, so a stale pick can never corrupt the list.
void InsertEntity(EntityList& list, std::ptrdiff_t position, const Entity& entity);

// Clears the selected flag of every entity.
void DeselectAll(EntityList& list);

// Bounds-checked 1-based access; nullptr when the position names no entity.
Entity* EntityAt(EntityList& list, std::ptrdiff_t position);
const Entity* EntityAt(const EntityList& list, std::ptrdiff_t position);

// How many strokes the list holds: runs of consecutive entities with the same chain number.
std::size_t CountChains(const EntityList& list);

}  // namespace quillane
