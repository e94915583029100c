// Making two entities meet: trimming or extending both to a common intersection (join), or to
// the points where a rounding arc touches them (fillet).
#pragma once

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// Why two entities could or could not be made to meet. Everything but kDone leaves both whole.
enum class MeetOutcome {
  kDone,
  kParallel,    // two lines that never cross
  kConcentric,  // two circles about one centre
  kNoMeeting,   // no common point (or, for a fillet, no clean contact with the rounding arc)
  kZeroLength,  // a piece would shrink to nothing: the meeting point lies on its other end
  kBeyondEnd,   // a fillet would touch a line beyond its far end, turning the line round
};

// Join: moves ends of a and b to where they meet. Each click tells which part of its entity to
// keep; `near` chooses between two meeting points when an arc is involved. A line touching an arc
// moves alone; a full circle met by a line stays whole.
MeetOutcome JoinEntities(Entity& a, Point clickA, Entity& b, Point clickB, Point near);

// Fillet: `fillet` is a circle of the fillet radius touching both entities (a candidate of
// TangentCircles). On kDone both entities end at its contacts and it has become the shorter arc
// from the contact with the line (or with a, when both or neither are lines) to the other contact.
MeetOutcome TrimToFillet(Entity& a, Point clickA, Entity& b, Point clickB, Entity& fillet);

}  // namespace quillane
