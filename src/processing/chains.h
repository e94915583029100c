// Chains (strokes): sorting a list into joined runs of entities, and the chain operations of the
// editing commands (reverse, move the start of a closed chain, select what is connected).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/entity.h"

namespace quillane {

struct ReChainResult {
  std::int32_t chains = 0;  // chains written; 0 when the range was left alone
  std::string error;        // empty on success; otherwise the warning text for the user
  bool Failed() const { return !error.empty(); }
};

// Whether two end points join into one stroke (closer than kChainTolerance).
bool EndsTouch(Point a, Point b);

// Sorts entries first to last (1-based, inclusive, clamped to the list) into chains: each chain
// starts at the first entity not yet used in list order and grows at its tail and head by the
// lowest-placed entity that touches (closer than kChainTolerance), reversed where needed. Chains
// are numbered 1, 2, 3, … in the order of their first entity, consecutive entities of a chain are
// joined exactly, and every selected flag of the range ends cleared. Fewer than two entries are
// left untouched. On an unexpected failure the list keeps its previous order and the result
// carries the message.
ReChainResult ReChainGeometry(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last);

// A copy running the other way: start and end swapped, clockwise and counter-clockwise arcs
// exchanged; center, radius cache, selected flag and chain number kept.
Entity ReverseEntity(const Entity& entity);

// Reverses the order and direction of the entities of one chain and clears their selected flags.
// Only that chain's entities move: each reversed entity goes into one of the chain's own places.
// Answers false (nothing changed) when no entity bears the chain number.
bool ReverseChain(EntityList& list, std::int32_t chain);

// Makes the entity of a closed chain that starts at p (closer than kCoincidence, first in list
// order) the chain's first entity, keeping the cyclic order; clears the chain's selected flags.
// False, and nothing changed, when no entity starts there, its chain number is 0 or the chain is
// open (its last end more than kChainTolerance from its first start).
bool MoveChainStart(EntityList& list, Point p);

// Sets the selected flag of entity `position` (1-based) and of everything connected to it, in
// either direction and whatever the chain numbers, to `select`. Connection runs only through
// entities whose flag differs from `select`, so deselecting a stroke leaves unselected neighbours
// alone. Answers how many flags it set, the picked entity included; 0 for a position outside the
// list.
std::size_t SelectChain(EntityList& list, std::ptrdiff_t position, bool select);

}  // namespace quillane
