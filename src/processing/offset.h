// Offsetting: the parallel copy of strokes at a signed distance, with the corners of each run
// trimmed or rounded and the loops of tight inside offsets cut away.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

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
// Pieces whose ends touch this closely are neighbours, not a crossing.
inline constexpr double kOffsetEndTouch = 0.001;
// The bisector probe that chooses between two corner crossings reaches |d| plus this.
inline constexpr double kOffsetProbeReach = 1.0;

// What JoinOffsets leaves for OffsetPath: the two offset pieces and, at an outside corner, the
// round join between them.
struct OffsetPair {
  Entity first;
  Entity second;
  bool joined = false;
  Entity joinArc;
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
// outside corner gets a round join about the run's corner point, any other corner has the two
// pieces trimmed to their crossing. False, with no corner treated, when either piece is an arc
// that vanished.
bool JoinOffsets(const Entity& first, const Entity& second, double distance, OffsetPair& pair);

// The offset pieces of one run of connected entities, in order, each line of kind 1; a closed run
// gives a closed ring. Vanished arcs give no piece and their neighbours are not made to meet
// across the gap; no piece of zero length or with a non-finite coordinate is produced.
EntityList OffsetPath(const EntityList& path, double distance);

// Where an offset piece comes from in its run: the entity at that position (0-based), or for a
// round join the corner point at that entity's end.
struct PieceOrigin {
  std::size_t entity = 0;
  bool corner = false;

  friend bool operator==(const PieceOrigin&, const PieceOrigin&) = default;
};

// OffsetPath's pieces with the origin of each, and whether the run was closed.
struct TracedOffset {
  EntityList pieces;
  std::vector<PieceOrigin> origins;
  bool closed = false;
};

TracedOffset TraceOffsetPath(const EntityList& path, double distance);

// The first piece after pieces[i] (0-based) that crosses it, skipping pieces that merely touch it
// end to end; none for the last two pieces.
std::optional<std::size_t> FindOffsetCrossing(std::size_t i, const EntityList& pieces);

// Trims p's end and q's start to their crossing; false, changing nothing, when they do not cross.
bool TrimOffsetPair(Entity& p, Entity& q);

// Cuts out the loops an offset run makes where it crosses itself: from each piece the run jumps to
// the first later piece that crosses it, both trimmed to the crossing. A crossing with the very
// last piece is kept. Pieces that the trimming reduces to nothing are dropped.
void RemoveOffsetLoops(EntityList& pieces);

// The same for pieces whose origins are known, which tells a loop the offsetting made from a true
// crossing: where the run itself comes back onto itself (the bowls of a B drawn in one stroke,
// the bar an e crosses), the offsets of the two parts that meet cross too, and everything between
// them is real. Such crossings are not cut; a crossing between offsets of neighbouring parts of
// the run, or of parts that do not meet, is cut as above. `path` is the run that was offset.
std::optional<std::size_t> FindOffsetCrossing(std::size_t i, const TracedOffset& offset,
                                              const EntityList& path);
void RemoveOffsetLoops(TracedOffset& offset, const EntityList& path);

// Offsets every run of connected selected entities of the list by the signed distance and cuts
// the loops of each run's offset (the traced form above). The sources stay where they are,
// deselected; the offset pieces are appended, selected. Selected pieces of zero length are
// deselected without taking part.
void OffsetSelected(EntityList& list, double distance);

}  // namespace quillane
