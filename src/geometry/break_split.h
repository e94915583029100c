// Cutting entities into pieces without removing geometry: halving the selected entities, splitting
// one entity at a point, and replacing selected arcs by chords.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// The two halves of an entity longer than kMinBreakLength (an arc measured along its curve, a full
// circle giving the halves from its start point round to the opposite point and back); nothing for
// shorter entities. The halves keep every field but the end they share.
std::optional<std::pair<Entity, Entity>> HalveEntity(const Entity& entity);

// Replaces every selected entity that HalveEntity halves by its halves, first then second, in
// place. Answers how many entities were halved.
std::size_t BreakSelected(EntityList& list);

// Splits the entity where p projects onto it (radially for an arc, the foot of the perpendicular
// for a line): the entity ends there and the answer starts there. Nothing when the projection
// misses the entity or falls on one of its ends, where a piece of no length would remain.
std::optional<Entity> SplitEntityAt(Entity& entity, Point p);

// Appends the chords of every selected arc, in list order, each arc as a new unselected chain
// (chord height as ArcToSegments takes it), then removes those arcs. Answers how many arcs went.
std::size_t BreakSelectedArcs(EntityList& list, double chordHeight);

}  // namespace quillane
