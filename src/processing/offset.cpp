// Offsetting of entities, runs and the selection.
#include "processing/offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

bool IsFinite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsFinitePiece(const Entity& e) {
  if (!IsFinite(e.start) || !IsFinite(e.end)) return false;
  return !e.IsArc() || (IsFinite(e.center) && std::isfinite(e.radius));
}

// An arc whose offset radius came out at 0 or below (a NaN radius counts too).
bool Vanished(const Entity& piece) {
  return piece.IsArc() && !(piece.radius > 0.0);
}

bool IsWholeCircle(const Entity& e) {
  return e.IsArc() && e.start == e.end;
}

// Whether a piece still has a length after its ends were moved. Trimming can bring the ends of an
// arc together from either side, and ends that meet would make it a whole circle, so an arc that
// did not start as one is measured by its chord like a line.
bool KeepsLength(const Entity& piece, bool wholeCircle) {
  if (piece.IsArc() && wholeCircle) return true;
  return Distance(piece.start, piece.end) >= kCoincidence;
}

// A source entity with something to offset: a length of at least kCoincidence and coordinates
// arithmetic can use. Length, not sweep: a nearly straight arc of a large radius sweeps next to
// nothing and is still a real piece of the stroke.
bool IsOffsettable(const Entity& e) {
  if (!IsFinitePiece(e)) return false;
  if (!e.IsArc()) return Distance(e.start, e.end) >= kCoincidence;
  return Distance(e.center, e.start) * ArcSweep(e) >= kCoincidence;
}

double TravelAtStart(const Entity& e) {
  return e.IsArc() ? StartTangentAngle(e) : PointAngle(e.start, e.end);
}

double TravelAtEnd(const Entity& e) {
  return e.IsArc() ? EndTangentAngle(e) : PointAngle(e.start, e.end);
}

// Where two offset pieces meet as whole lines and circles near a trimmed corner. With two
// crossings, the one nearer to a probe along the corner's bisector on the offset side wins, the
// second on a tie. Nothing when they do not meet or the crossing is not a usable point.
std::optional<Point> CornerCrossing(Point corner, const OffsetPair& pair, double distance,
                                    double outgoing, double turn) {
  const Entity& o1 = pair.first;
  const Entity& o2 = pair.second;
  Meeting meeting;
  if (!o1.IsArc() && !o2.IsArc()) {
    const std::optional<Point> crossing = IntersectLines(ToSegment(o1), ToSegment(o2));
    if (!crossing) return std::nullopt;
    meeting.kind = MeetKind::kTouching;
    meeting.first = *crossing;
  } else if (!o1.IsArc()) {
    meeting = IntersectLineCircle(ToSegment(o1), ToArcRecord(o2));
  } else if (!o2.IsArc()) {
    meeting = IntersectLineCircle(ToSegment(o2), ToArcRecord(o1));
  } else {
    meeting = IntersectCircles(ToArcRecord(o1), ToArcRecord(o2));
  }
  Point chosen;
  switch (meeting.kind) {
    case MeetKind::kNone:
      return std::nullopt;
    case MeetKind::kTouching:
      chosen = meeting.first;
      break;
    case MeetKind::kTwoPoints: {
      double angle = outgoing - turn / 2.0;
      if (distance >= 0.0) angle += kHalfTurn;
      const Segment probe = PolarSegment(corner, angle, std::fabs(distance) + kOffsetProbeReach);
      chosen = DistanceToSegment(probe, meeting.first) < DistanceToSegment(probe, meeting.second)
                   ? meeting.first
                   : meeting.second;
      break;
    }
  }
  if (!IsFinite(chosen)) return std::nullopt;
  return chosen;
}

// The pieces of one run as they are added. A piece whose corner with the previous one was met
// starts where that one ended, which carries every trimmed corner on; elsewhere (after a vanished
// arc, at an inside corner left whole) it keeps its own start. A piece that keeps no length is
// left out and the next one starts where the previous kept piece ended.
class PieceRun {
 public:
  // A piece per entity and at most one join arc per corner.
  explicit PieceRun(std::size_t entities) { pieces_.reserve(2 * entities); }

  void Add(Entity piece, bool wholeCircle, bool carry) {
    if (Vanished(piece)) return;
    if (!piece.IsArc()) piece.kind = EntityKind::kLine;
    if (!pieces_.empty() && carry && carried_) piece.start = pieces_.back().end;
    if (!IsFinitePiece(piece)) {
      carried_ = false;
      return;
    }
    if (!KeepsLength(piece, wholeCircle)) return;
    pieces_.push_back(piece);
    carried_ = true;
  }

  // Closes the ring on the corner between the last piece and the first. The first piece only now
  // learns its trimmed start, so only now can it turn out to have no length; then the next one
  // becomes the first.
  void Close() {
    while (!pieces_.empty() && carried_) {
      pieces_.front().start = pieces_.back().end;
      if (KeepsLength(pieces_.front(), false)) return;
      pieces_.erase(pieces_.begin());
    }
  }

  EntityList Take() { return std::move(pieces_); }

 private:
  EntityList pieces_;
  bool carried_ = true;  // false after a piece that could not be kept for its coordinates
};

bool OnPiece(const Entity& e, Point p) {
  return e.IsArc() ? IsOnArc(ToArcRecord(e), p) : IsOnSegment(ToSegment(e), p);
}

}  // namespace

Entity OffsetEntity(const Entity& entity, double distance) {
  Entity piece = entity;
  if (!entity.IsArc()) {
    const double normal = PointAngle(entity.start, entity.end) + kRightAngle;
    piece.start = PolarPoint(entity.start, distance, normal);
    piece.end = PolarPoint(entity.end, distance, normal);
    return piece;
  }
  // Measured rather than read from the radius cache, so a caller that never filled the cache
  // still gets the arc it handed in; OffsetSelected fills the cache with this same value.
  const double radius = Distance(entity.center, entity.start);
  const double newRadius =
      entity.kind == EntityKind::kArcClockwise ? radius + distance : radius - distance;
  piece.start = PolarPoint(entity.center, newRadius, PointAngle(entity.center, entity.start));
  piece.end = PolarPoint(entity.center, newRadius, PointAngle(entity.center, entity.end));
  piece.radius = newRadius;
  return piece;
}

double CornerTurn(double incoming, double outgoing) {
  double back = incoming + kHalfTurn;
  if (back > kFullTurn) back -= kFullTurn;
  const double turn = outgoing - back;
  return turn < 0.0 ? turn + kFullTurn : turn;
}

bool JoinOffsets(const Entity& first, const Entity& second, double distance, OffsetPair& pair) {
  pair.first = OffsetEntity(first, distance);
  pair.second = OffsetEntity(second, distance);
  pair.joined = false;
  pair.meets = false;
  if (Vanished(pair.first) || Vanished(pair.second)) return false;
  pair.meets = true;
  const double incoming = TravelAtEnd(pair.first);
  const double outgoing = TravelAtStart(pair.second);
  if (std::fabs(incoming - outgoing) < kOffsetStraightOn) return true;
  const double turn = CornerTurn(incoming, outgoing);
  const bool outside = distance > 0.0 ? turn < kOffsetJoinTurnBelow : turn > kOffsetJoinTurnAbove;
  if (outside) {
    // The round join about the run's own corner point: the offset of that point in every
    // direction between the two pieces' normals.
    pair.joined = true;
    pair.joinArc =
        MakeArc(turn < kHalfTurn ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise,
                pair.first.end, pair.second.start, first.end);
    pair.joinArc.radius = std::fabs(distance);
    return true;
  }
  const std::optional<Point> crossing = CornerCrossing(first.end, pair, distance, outgoing, turn);
  // A shallow outside corner is closed by extending both pieces a little; an inside corner by
  // cutting both back. A crossing that would do neither (one beyond a short piece's far end, which
  // would turn it round) leaves the corner to the loop removal, which finds the true one.
  const bool shallowOutside = distance > 0.0 ? turn < kHalfTurn : turn > kHalfTurn;
  const bool usable =
      crossing &&
      (shallowOutside ? Distance(*crossing, first.end) <=
                            kOffsetShallowReach * std::fabs(distance) + kPointTolerance
                      : OnPiece(pair.first, *crossing) && OnPiece(pair.second, *crossing));
  if (usable) {
    pair.first.end = *crossing;
    pair.second.start = *crossing;
  } else {
    pair.meets = Distance(pair.first.end, pair.second.start) < kCoincidence;
  }
  return true;
}

EntityList OffsetPath(const EntityList& path, double distance) {
  const std::size_t n = path.size();
  PieceRun run(n);
  if (n == 0) return {};
  if (n == 1) {
    run.Add(OffsetEntity(path[0], distance), IsWholeCircle(path[0]), false);
    return run.Take();
  }
  // Every consecutive pair is joined, also after a vanished arc, so each surviving entity gives
  // its piece and no corner is ever treated across a gap.
  OffsetPair pair;
  bool met = false;  // whether the previous corner joined the current first piece to its neighbour
  for (std::size_t i = 1; i < n; ++i) {
    JoinOffsets(path[i - 1], path[i], distance, pair);
    run.Add(pair.first, IsWholeCircle(path[i - 1]), met);
    if (pair.joined) run.Add(pair.joinArc, false, true);
    met = pair.meets;
  }
  if (Distance(path[n - 1].end, path[0].start) >= kOffsetClosedGap) {
    run.Add(pair.second, IsWholeCircle(path[n - 1]), met);
    return run.Take();
  }
  JoinOffsets(path[n - 1], path[0], distance, pair);
  run.Add(pair.first, IsWholeCircle(path[n - 1]), met);
  if (pair.joined) run.Add(pair.joinArc, false, true);
  if (pair.meets) run.Close();
  return run.Take();
}

OffsetOutcome OffsetSelected(EntityList& list, double distance) {
  const std::size_t count = list.size();
  OffsetOutcome outcome;
  EntityList path;
  const auto offsetPath = [&] {
    if (path.empty()) return;
    EntityList pieces = OffsetPath(path, distance);
    RemoveOffsetLoops(pieces, path, distance);
    ++outcome.runs;
    if (pieces.empty()) ++outcome.vanished;
    // Grown geometrically, as push_back would, but once per run rather than piece by piece.
    if (list.size() + pieces.size() > list.capacity()) {
      list.reserve(std::max(2 * list.capacity(), list.size() + pieces.size()));
    }
    for (Entity& piece : pieces) {
      piece.selected = true;
      list.push_back(piece);
    }
    path.clear();
  };
  // Indexed access throughout: appending pieces may move the list.
  for (std::size_t k = 0; k < count; ++k) {
    if (!list[k].selected) {
      offsetPath();
      continue;
    }
    list[k].selected = false;
    Entity source = list[k];
    // A piece with nothing to offset would only give a zero-length piece and false corners; it
    // sits at the joint of its neighbours, so the run goes on through it.
    if (!IsOffsettable(source)) continue;
    if (!path.empty() && Distance(path.back().end, source.start) > kOffsetRunJoint) offsetPath();
    if (source.IsArc()) source.radius = Distance(source.center, source.start);
    path.push_back(source);
  }
  offsetPath();
  return outcome;
}

}  // namespace quillane
