// Trim and extend of single entities: cutting an entity back to where another crosses it, and
// moving one end of an entity along its own line or circle.
#pragma once

#include <optional>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// How far along an arc, from its start in its own direction, a point near it lies (radians). A
// point whose direction falls just outside the sweep (a click a pixel beyond an end) counts as
// that end: without this a click just before the start would read as a whole turn, past the end.
double SweepToNear(const Entity& arc, Point p);

// Cuts `target` back where `cutting` crosses it, removing the part on the side of `click`; only
// the target's start and end change. A cutting line counts as its whole infinite line against
// another line, and within its extent against an arc. When the middle is removed, the target
// keeps the part before the crossings and the answer is the part after them, to be inserted
// right after it. The target stays whole when there is no usable crossing or when a piece of zero
// length would remain (a crossing at an end).
std::optional<Entity> TrimEntity(const Entity& cutting, Entity& target, Point click);

// The end Extend moves for a click near the entity: true for the End. Lines move the nearer end;
// arcs the end on the clicked half of their sweep.
bool ExtendMovesEnd(const Entity& entity, Point click);

// The entity with its chosen end moved to where p projects onto its own line (the foot of the
// perpendicular) or circle (radially, so the radius never changes). Nothing when the new end
// would fall on the other end: a line of no length, or an arc closed into a circle.
std::optional<Entity> ExtendEntity(const Entity& entity, bool moveEnd, Point p);

}  // namespace quillane
