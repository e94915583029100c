// Offsetting of entities, runs and the selection.
#include "processing/offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/box_index.h"
#include "processing/cleanup.h"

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

// A source entity with nothing to offset: no length, no radius, or a coordinate no arithmetic
// can use.
bool IsOffsettable(const Entity& e) {
  if (!IsFinitePiece(e) || IsZeroLength(e)) return false;
  return !e.IsArc() || Distance(e.center, e.start) >= kCoincidence;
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
      const Segment probe = PolarSegment(corner, std::fabs(distance) + kOffsetProbeReach, angle);
      chosen = DistanceToSegment(probe, meeting.first) < DistanceToSegment(probe, meeting.second)
                   ? meeting.first
                   : meeting.second;
      break;
    }
  }
  if (!IsFinite(chosen)) return std::nullopt;
  return chosen;
}

// The pieces of one run as they are added. Each piece starts where the previous one ended, which
// carries every trimmed corner to the next piece, except after a vanished arc: there the gap stays
// open rather than pulling the neighbours across it. A piece that keeps no length is left out and
// the next one starts where the previous kept piece ended.
class PieceRun {
 public:
  void Add(Entity piece, bool wholeCircle, PieceOrigin origin) {
    if (Vanished(piece)) {
      skipped_ = true;
      return;
    }
    if (!piece.IsArc()) piece.kind = EntityKind::kLine;
    if (!traced_.pieces.empty() && !skipped_) piece.start = traced_.pieces.back().end;
    if (!IsFinitePiece(piece)) {
      skipped_ = true;
      return;
    }
    if (!KeepsLength(piece, wholeCircle)) return;
    traced_.pieces.push_back(piece);
    traced_.origins.push_back(origin);
    skipped_ = false;
  }

  // Closes the ring on the corner between the last piece and the first. The first piece only now
  // learns its trimmed start, so only now can it turn out to have no length; then the next one
  // becomes the first.
  void Close() {
    traced_.closed = true;
    EntityList& pieces = traced_.pieces;
    while (!pieces.empty()) {
      pieces.front().start = pieces.back().end;
      if (KeepsLength(pieces.front(), false)) return;
      pieces.erase(pieces.begin());
      traced_.origins.erase(traced_.origins.begin());
    }
  }

  TracedOffset Take() { return std::move(traced_); }

 private:
  TracedOffset traced_;
  bool skipped_ = false;
};

// The first point on both pieces where they meet as whole lines and circles: lines are crossed,
// a line is met with the circle in the line's order, two circles in the pieces' order.
std::optional<Point> CrossingPoint(const Entity& p, const Entity& q) {
  if (!p.IsArc() && !q.IsArc()) {
    const Segment a = ToSegment(p);
    const Segment b = ToSegment(q);
    const std::optional<Point> crossing = IntersectLines(a, b);
    if (crossing && IsFinite(*crossing) && IsOnSegment(a, *crossing) && IsOnSegment(b, *crossing)) {
      return crossing;
    }
    return std::nullopt;
  }
  Meeting meeting;
  if (!p.IsArc() || !q.IsArc()) {
    const Entity& line = p.IsArc() ? q : p;
    const Entity& arc = p.IsArc() ? p : q;
    meeting = IntersectLineCircle(ToSegment(line), ToArcRecord(arc));
  } else {
    meeting = IntersectCircles(ToArcRecord(p), ToArcRecord(q));
  }
  const auto onPiece = [](const Entity& e, Point x) {
    return e.IsArc() ? IsOnArc(ToArcRecord(e), x) : IsOnSegment(ToSegment(e), x);
  };
  const auto onBoth = [&](Point x) { return IsFinite(x) && onPiece(p, x) && onPiece(q, x); };
  if (meeting.kind == MeetKind::kNone) return std::nullopt;
  if (onBoth(meeting.first)) return meeting.first;
  if (meeting.kind == MeetKind::kTwoPoints && onBoth(meeting.second)) return meeting.second;
  return std::nullopt;
}

// Whether q, a later piece than p, crosses it; pieces that touch end to end are neighbours.
bool Crosses(const Entity& p, const Entity& q) {
  if (Distance(q.start, p.end) < kOffsetEndTouch || Distance(q.end, p.start) < kOffsetEndTouch) {
    return false;
  }
  return CrossingPoint(p, q).has_value();
}

// The box of the arc IsOnArc measures against: the circle through the start (a carried start may
// lie off the circle the end is on), between the directions of the start and the end.
Box ArcBox(const Entity& arc) {
  const ArcRecord record = ToArcRecord(arc);
  const Point& c = arc.center;
  const double r = record.radius;
  Box box{arc.start, arc.start};
  WidenBox(box, PolarPoint(c, r, PointAngle(c, arc.end)));
  const double axes[] = {0.0, kQuarterTurn, kHalfTurn, kThreeQuarterTurn};
  for (const double axis : axes) {
    if (IsAngleInSweep(record, axis)) WidenBox(box, PolarPoint(c, r, axis));
  }
  return box;
}

// A box holding every point IsOnSegment or IsOnArc accepts for the piece, so that two pieces
// whose boxes miss each other can never have a crossing on both. IsOnSegment accepts an ellipse
// about the segment whose half-width grows with the root of its length.
Box AcceptanceBox(const Entity& piece) {
  Box box;
  double margin = kPointTolerance;
  if (piece.IsArc()) {
    box = ArcBox(piece);
  } else {
    box = Box{piece.start, piece.start};
    WidenBox(box, piece.end);
    const double length = Distance(piece.start, piece.end);
    margin += std::sqrt(kPointTolerance * (2.0 * length + kPointTolerance)) / 2.0;
  }
  // Room for the rounding of the crossing arithmetic at the box's own scale.
  const double scale = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x),
                                 std::fabs(box.max.y), 1.0});
  margin += scale * 1e-9;
  return Box{{box.min.x - margin, box.min.y - margin}, {box.max.x + margin, box.max.y + margin}};
}

// FindOffsetCrossing over a box tree: only pieces whose acceptance boxes overlap are tested, in
// order, so the answer is the one the plain scan gives.
class CrossingFinder {
 public:
  explicit CrossingFinder(const EntityList& pieces)
      : pieces_(pieces), boxes_(Boxes(pieces)), index_(boxes_) {}

  // `counts(i, b)` decides whether a crossing it found is a loop to cut.
  template <class Counts>
  std::optional<std::size_t> Find(std::size_t i, const Counts& counts) {
    if (i + 2 >= pieces_.size()) return std::nullopt;
    candidates_.clear();
    index_.ForEachOverlapping(boxes_[i], i, [&](std::size_t b) { candidates_.push_back(b); });
    std::sort(candidates_.begin(), candidates_.end());
    for (const std::size_t b : candidates_) {
      if (Crosses(pieces_[i], pieces_[b]) && counts(i, b)) return b;
    }
    return std::nullopt;
  }

 private:
  static std::vector<Box> Boxes(const EntityList& pieces) {
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    for (const Entity& piece : pieces) boxes.push_back(AcceptanceBox(piece));
    return boxes;
  }

  const EntityList& pieces_;
  std::vector<Box> boxes_;
  BoxIndex index_;
  std::vector<std::size_t> candidates_;
};

bool EveryCrossing(std::size_t, std::size_t) {
  return true;
}

// The plain scan over every later piece, for the public FindOffsetCrossing forms.
template <class Counts>
std::optional<std::size_t> ScanForCrossing(std::size_t i, const EntityList& pieces,
                                           const Counts& counts) {
  if (i + 2 >= pieces.size()) return std::nullopt;
  for (std::size_t b = i + 1; b < pieces.size(); ++b) {
    if (Crosses(pieces[i], pieces[b]) && counts(i, b)) return b;
  }
  return std::nullopt;
}

// Whether p lies on the entity, as the crossing tests judge it.
bool OnEntity(const Entity& e, Point p) {
  return e.IsArc() ? IsOnArc(ToArcRecord(e), p) : IsOnSegment(ToSegment(e), p);
}

// Whether two entities of a run meet anywhere: cross, touch, or one's end lies on the other.
bool EntitiesMeet(const Entity& a, const Entity& b) {
  if (OnEntity(b, a.start) || OnEntity(b, a.end) || OnEntity(a, b.start) || OnEntity(a, b.end)) {
    return true;
  }
  return CrossingPoint(a, b).has_value();
}

// Decides which crossings of a traced offset are loops to cut: those between offsets of
// neighbouring parts of the run (one entity, or entities next to each other round a closed run)
// and those between offsets of parts that do not meet. Offsets of two parts of the run that do
// meet cross because the run itself comes back there; they are a true crossing.
class LoopTest {
 public:
  LoopTest(const TracedOffset& offset, const EntityList& path) : offset_(offset), path_(path) {}

  bool operator()(std::size_t i, std::size_t b) const {
    const PieceOrigin a = offset_.origins[i];
    const PieceOrigin c = offset_.origins[b];
    return Neighbours(a, c) || !PartsMeet(a, c);
  }

 private:
  // The entities a piece comes from: its own, or the two about its corner.
  std::size_t Last(PieceOrigin o) const {
    return o.corner ? (o.entity + 1) % path_.size() : o.entity;
  }

  bool Adjacent(std::size_t x, std::size_t y) const {
    const std::size_t n = path_.size();
    if (x == y || x + 1 == y || y + 1 == x) return true;
    return offset_.closed && ((x + 1) % n == y || (y + 1) % n == x);
  }

  bool Neighbours(PieceOrigin a, PieceOrigin c) const {
    for (const std::size_t x : {a.entity, Last(a)}) {
      for (const std::size_t y : {c.entity, Last(c)}) {
        if (Adjacent(x, y)) return true;
      }
    }
    return false;
  }

  bool PartsMeet(PieceOrigin a, PieceOrigin c) const {
    const Entity& ea = path_[a.entity];
    const Entity& ec = path_[c.entity];
    if (a.corner && c.corner) return Distance(ea.end, ec.end) < kPointTolerance;
    if (a.corner) return OnEntity(ec, ea.end);
    if (c.corner) return OnEntity(ea, ec.end);
    return EntitiesMeet(ea, ec);
  }

  const TracedOffset& offset_;
  const EntityList& path_;
};

// The loop removal itself: from each piece on to the first later piece a crossing counts for,
// both trimmed to it. Answers the positions the kept pieces came from, with the pieces.
struct KeptPieces {
  EntityList pieces;
  std::vector<std::size_t> from;
};

template <class Counts>
KeptPieces CutLoops(const EntityList& pieces, const Counts& counts) {
  const std::size_t m = pieces.size();
  CrossingFinder finder(pieces);
  KeptPieces kept;
  kept.pieces.reserve(m);
  kept.from.reserve(m);
  const auto keep = [&](const Entity& piece, std::size_t from) {
    if (!KeepsLength(piece, IsWholeCircle(pieces[from]))) return;
    kept.pieces.push_back(piece);
    kept.from.push_back(from);
  };
  // i only ever moves forward, past the crossing piece when there is one, so the pass ends after
  // at most m steps whatever the pieces are.
  std::size_t i = 0;
  while (i < m) {
    const std::optional<std::size_t> crossing = finder.Find(i, counts);
    if (!crossing || *crossing + 1 >= m) {
      kept.pieces.push_back(pieces[i]);
      kept.from.push_back(i);
      ++i;
      continue;
    }
    Entity p = pieces[i];
    Entity q = pieces[*crossing];
    TrimOffsetPair(p, q);
    keep(p, i);
    keep(q, *crossing);
    i = *crossing + 1;
  }
  return kept;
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
  if (Vanished(pair.first) || Vanished(pair.second)) return false;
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
  if (const std::optional<Point> crossing =
          CornerCrossing(first.end, pair, distance, outgoing, turn)) {
    pair.first.end = *crossing;
    pair.second.start = *crossing;
  }
  return true;
}

TracedOffset TraceOffsetPath(const EntityList& path, double distance) {
  PieceRun run;
  const std::size_t n = path.size();
  if (n == 0) return {};
  if (n == 1) {
    run.Add(OffsetEntity(path[0], distance), IsWholeCircle(path[0]), {0, false});
    return run.Take();
  }
  // Every consecutive pair is joined, also after a vanished arc, so each surviving entity gives
  // its piece and no corner is ever treated across a gap.
  OffsetPair pair;
  for (std::size_t i = 1; i < n; ++i) {
    JoinOffsets(path[i - 1], path[i], distance, pair);
    run.Add(pair.first, IsWholeCircle(path[i - 1]), {i - 1, false});
    if (pair.joined) run.Add(pair.joinArc, false, {i - 1, true});
  }
  if (Distance(path[n - 1].end, path[0].start) >= kOffsetClosedGap) {
    run.Add(pair.second, IsWholeCircle(path[n - 1]), {n - 1, false});
    return run.Take();
  }
  const bool met = JoinOffsets(path[n - 1], path[0], distance, pair);
  run.Add(pair.first, IsWholeCircle(path[n - 1]), {n - 1, false});
  if (pair.joined) run.Add(pair.joinArc, false, {n - 1, true});
  if (met) run.Close();
  return run.Take();
}

EntityList OffsetPath(const EntityList& path, double distance) {
  return TraceOffsetPath(path, distance).pieces;
}

std::optional<std::size_t> FindOffsetCrossing(std::size_t i, const EntityList& pieces) {
  return ScanForCrossing(i, pieces, EveryCrossing);
}

std::optional<std::size_t> FindOffsetCrossing(std::size_t i, const TracedOffset& offset,
                                              const EntityList& path) {
  return ScanForCrossing(i, offset.pieces, LoopTest(offset, path));
}

bool TrimOffsetPair(Entity& p, Entity& q) {
  const std::optional<Point> crossing = CrossingPoint(p, q);
  if (!crossing) return false;
  p.end = *crossing;
  q.start = *crossing;
  return true;
}

void RemoveOffsetLoops(EntityList& pieces) {
  if (pieces.size() < 3) return;
  pieces = CutLoops(pieces, EveryCrossing).pieces;
}

void RemoveOffsetLoops(TracedOffset& offset, const EntityList& path) {
  if (offset.pieces.size() < 3) return;
  KeptPieces kept = CutLoops(offset.pieces, LoopTest(offset, path));
  std::vector<PieceOrigin> origins;
  origins.reserve(kept.from.size());
  for (const std::size_t from : kept.from) origins.push_back(offset.origins[from]);
  offset.pieces = std::move(kept.pieces);
  offset.origins = std::move(origins);
}

void OffsetSelected(EntityList& list, double distance) {
  const std::size_t count = list.size();
  EntityList path;
  const auto offsetPath = [&] {
    if (path.empty()) return;
    TracedOffset offset = TraceOffsetPath(path, distance);
    RemoveOffsetLoops(offset, path);
    for (Entity& piece : offset.pieces) {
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
}

}  // namespace quillane
