// Offsetting: the parallel copy of strokes at a signed distance, with the corners of each run
// trimmed or rounded and the loops of tight inside offsets cut away.
#pragma once

#include <cstddef>

#include "geometry/tolerances.h"
#include "model/entity.h"

namespace quillane {

// --- Fixed numbers of offsetting (drawing units, radians) ----------------------------------
// A selected entity continues the run when its start lies at most this far from the run's end.
inline constexpr double kOffsetRunJoint = 0.01;
// A run is closed when its last end lies closer than this to its first start.
inline constexpr double kOffsetClosedGap = 0.0001;
// Tangent directions closer than this (0.5°) meet without any corner treatment.
inline constexpr double kOffsetStraightOn = 0.00872664625997165;
// The outside corners that get a round join: with a positive distance a corner turn below 160°,
// with a negative or zero distance a turn above 200°. Between the two the pieces are trimmed.
inline constexpr double kOffsetJoinTurnBelow = 2.7925268031909276;
inline constexpr double kOffsetJoinTurnAbove = 3.49065850398866;
// The bisector probe that chooses between two corner crossings reaches |d| plus this.
inline constexpr double kOffsetProbeReach = 1.0;
// A part of the raw offset is kept when its midpoint lies at least |d| less this from the run:
// room for rounding and for pieces carried across a joint that runs straight on within
// kOffsetStraightOn (which brings them nearer by up to |d|·(1 − cos kOffsetStraightOn), added to
// this). Any more, and the shallow spikes of a tight inside corner would pass.
inline constexpr double kOffsetClearance = kTouchTolerance;
// An outside corner too shallow for a round join is trimmed by extending both pieces to their
// crossing, which lies |d| / cos(10°) from the corner at most; a crossing further out than this
// many times |d| is a false one (nearly tangent circles) and the pieces are left as they are.
inline constexpr double kOffsetShallowReach = 1.5;

// What JoinOffsets leaves for OffsetPath: the two offset pieces and, at an outside corner, the
// round join between them.
struct OffsetPair {
  Entity first;
  Entity second;
  bool joined = false;
  Entity joinArc;
  // Whether the two pieces now meet end to start (directly or through the join arc).
  bool meets = false;
};

// The entity moved sideways by the signed distance: positive to the left of its direction of
// travel, which for a clockwise arc is outwards and for a counter-clockwise arc inwards. An arc
// keeps its centre and gets the new radius in its radius field; a radius of 0 or less there means
// the arc vanished. Lines come back with their kind unchanged.
Entity OffsetEntity(const Entity& entity, double distance);

// The turn from an incoming to an outgoing direction of travel, in [0, 2π): going straight on is
// π, a left turn by θ is π + θ, a right turn by θ is π − θ.
double CornerTurn(double incoming, double outgoing);

// Offsets two consecutive entities of a run into `pair` and treats the corner between them: an
// outside corner gets a round join about the run's corner point, a shallow outside corner has
// the two pieces extended to their crossing, an inside corner has them trimmed to their crossing
// when it lies on both (otherwise they are left whole: a short piece would be turned round). False,
// with no corner treated, when either piece is an arc that vanished.
bool JoinOffsets(const Entity& first, const Entity& second, double distance, OffsetPair& pair);

// The raw offset pieces of one run of connected entities, in order, each line of kind 1; a closed
// run gives a ring. Where two neighbours' offsets meet (trimmed to a crossing that lies on both,
// joined by a round arc, or already touching) the second starts where the first ends; elsewhere
// (an inside corner whose crossing lies beyond a short piece, the gap of a vanished arc) each
// keeps its own end and the crossings are left to RemoveOffsetLoops. No piece of zero length or
// with a non-finite coordinate is produced.
EntityList OffsetPath(const EntityList& path, double distance);

// Cuts the raw offset of `path` at `distance` down to the offset proper: the pieces are split at
// every point where two of them cross, and exactly the parts whose midpoints lie at least
// |distance| − kOffsetClearance (and the straight-on allowance) from the whole of `path` are kept,
// in order. Parts of one piece that stay neighbours are one piece again. The offset is also split
// where it meets the raw offset to the other side (where the run folds back or crosses itself,
// that bounds the region near it too) and the circles of radius |distance| about an open run's
// two ends, about the ends of arcs that vanished and about shallow outside corners, since no
// piece of its own marks those. A distance of 0 keeps everything.
void RemoveOffsetLoops(EntityList& pieces, const EntityList& path, double distance);

// What OffsetSelected did: the runs it offset and how many of them left no piece at all.
struct OffsetOutcome {
  std::size_t runs = 0;
  std::size_t vanished = 0;
};

// Offsets every run of connected selected entities of the list by the signed distance and cuts
// the loops of each run's offset. The sources stay where they are, deselected; the offset pieces
// are appended, selected. Selected pieces shorter than kCoincidence (or with an unusable
// coordinate) are deselected without taking part.
OffsetOutcome OffsetSelected(EntityList& list, double distance);

}  // namespace quillane
