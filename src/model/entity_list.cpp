// Entity-list helpers: chain numbering, ordered insertion, selection reset.
#include "model/entity_list.h"

#include <algorithm>

namespace quillane {

// Starting from 0 is why negative chain numbers never raise the result: chains 3, -2 and 5 give 6.
std::int32_t NextChainNumber(const EntityList& list) {
  std::int32_t largest = 0;
  for (const Entity& e : list) largest = std::max(largest, e.chain);
  return largest + 1;
}

void InsertEntity(EntityList& list, std::ptrdiff_t position, const Entity& entity) {
  const auto count = static_cast<std::ptrdiff_t>(list.size());
  // Index `position` in the vector is directly after the entity numbered `position`: 2 on a
  // four-entity list makes the copy entity 3.
  const std::ptrdiff_t index = std::clamp<std::ptrdiff_t>(position, 0, count);
  list.insert(list.begin() + index, entity);
}

void DeselectAll(EntityList& list) {
  for (Entity& e : list) e.selected = false;
}

Entity* EntityAt(EntityList& list, std::ptrdiff_t position) {
  if (position < 1 || position > static_cast<std::ptrdiff_t>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(position - 1)];
}

const Entity* EntityAt(const EntityList& list, std::ptrdiff_t position) {
  // Reuses the non-const overload, which only reads the list.
  return EntityAt(const_cast<EntityList&>(list), position);
}

std::size_t CountChains(const EntityList& list) {
  std::size_t chains = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A run starts at the first entity and at each change of chain number, so chains 1, 1, 2, 1
    // count 3; an empty list counts 0.
    if (i == 0 || list[i].chain != list[i - 1].chain) ++chains;
  }
  return chains;
}

}  // namespace quillane
