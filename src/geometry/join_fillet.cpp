// Join and fillet of two entities.
#include "geometry/join_fillet.h"

#include <optional>
#include <utility>

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/tolerances.h"
#include "geometry/trim_extend.h"

namespace quillane {
namespace {

// For a line, its click and the meeting point: on the line, the part on the click's side is kept;
// off it, the nearer end reaches out to it.
void MoveLineEnd(Entity& line, Point click, Point x) {
  if (IsOnSegment(ToSegment(line), x)) {
    (Distance(line.start, x) <= Distance(line.start, click) ? line.start : line.end) = x;
  } else {
    (Distance(line.end, x) <= Distance(line.start, x) ? line.end : line.start) = x;
  }
}

// The end on the clicked half of the arc moves.
void MoveArcHalfEnd(Entity& arc, Point click, Point x) {
  (ArcSweep(arc) / 2.0 <= SweepToNear(arc, click) ? arc.end : arc.start) = x;
}

// Of two meeting points, the one nearer p; the second when equally near.
Point NearerOf(const Meeting& m, Point p) {
  if (m.kind != MeetKind::kTwoPoints) return m.first;
  return Distance(m.first, p) < Distance(m.second, p) ? m.first : m.second;
}

// A piece that changed and now has coinciding ends would be a line of no length or a full circle
// nobody asked for.
bool ShrankToNothing(const Entity& before, const Entity& after) {
  return !(before == after) && Distance(after.start, after.end) < kCoincidence;
}

MeetOutcome Finish(Entity& a, Entity& b, const Entity& movedA, const Entity& movedB) {
  if (ShrankToNothing(a, movedA) || ShrankToNothing(b, movedB)) return MeetOutcome::kZeroLength;
  a = movedA;
  b = movedB;
  return MeetOutcome::kDone;
}

MeetOutcome NoCircleMeeting(const Entity& a, const Entity& b) {
  return a.center == b.center ? MeetOutcome::kConcentric : MeetOutcome::kNoMeeting;
}

MeetOutcome JoinLineAndArc(Entity& line, Point lineClick, Entity& arc, Point arcClick, Point near) {
  const Meeting m = IntersectLineCircle(ToSegment(line), ToArcRecord(arc));
  if (m.kind == MeetKind::kNone) return MeetOutcome::kNoMeeting;
  Entity movedLine = line;
  Entity movedArc = arc;
  if (m.kind == MeetKind::kTouching) {
    MoveLineEnd(movedLine, lineClick, m.first);
    return Finish(line, arc, movedLine, movedArc);
  }
  const Point x = NearerOf(m, near);
  const bool endNearer = Distance(line.end, lineClick) <= Distance(line.start, lineClick);
  (endNearer ? movedLine.end : movedLine.start) = x;
  if (arc.start != arc.end) MoveArcHalfEnd(movedArc, arcClick, x);
  return Finish(line, arc, movedLine, movedArc);
}

// --- Fillet ----------------------------------------------------------------------------------

// Where the fillet circle touches the entity; nothing unless it just touches.
std::optional<Point> Contact(const Entity& e, const Entity& fillet) {
  const ArcRecord circle = ToArcRecord(fillet);
  const Meeting m = e.IsArc() ? IntersectCircles(ToArcRecord(e), circle)
                              : IntersectLineCircle(ToSegment(e), circle);
  if (m.kind != MeetKind::kTouching) return std::nullopt;
  return m.first;
}

// The corner the fillet rounds, which tells the part of each entity to keep.
std::optional<Point> Corner(const Entity& a, const Entity& b, Point filletCenter) {
  if (!a.IsArc() && !b.IsArc()) return IntersectLines(ToSegment(a), ToSegment(b));
  const Meeting m = a.IsArc() ? IntersectCircles(ToArcRecord(a), ToArcRecord(b))
                              : IntersectLineCircle(ToSegment(a), ToArcRecord(b));
  if (m.kind == MeetKind::kNone) return std::nullopt;
  if (m.kind == MeetKind::kTouching) return m.first;
  // Equally near points keep the first here, unlike Join's choice.
  return Distance(m.second, filletCenter) < Distance(m.first, filletCenter) ? m.second : m.first;
}

// Moves an end of e to its contact t: the end on the far side of the corner from the click.
void MoveToContact(Entity& e, Point click, Point t, const std::optional<Point>& corner,
                   bool twoLines) {
  if (e.IsArc()) {
    const ArcRecord r = ToArcRecord(e);
    if (corner && IsOnArc(r, *corner)) {
      (SweepTo(r, *corner) > SweepToNear(e, click) ? e.end : e.start) = t;
    } else {
      MoveArcHalfEnd(e, click, t);
    }
    return;
  }
  if (corner && IsOnSegment(ToSegment(e), *corner)) {
    (Distance(e.start, *corner) <= Distance(e.start, click) ? e.start : e.end) = t;
  } else if (twoLines && corner) {
    (Distance(e.end, *corner) <= Distance(e.start, *corner) ? e.end : e.start) = t;
  } else {
    (Distance(e.end, click) <= Distance(e.start, click) ? e.end : e.start) = t;
  }
}

// Whether moving one end of a line has made it point the other way.
bool TurnedRound(const Entity& before, const Entity& after) {
  if (before.IsArc()) return false;
  const double dot = (before.end.x - before.start.x) * (after.end.x - after.start.x) +
                     (before.end.y - before.start.y) * (after.end.y - after.start.y);
  return dot < 0.0;
}

}  // namespace

MeetOutcome JoinEntities(Entity& a, Point clickA, Entity& b, Point clickB, Point near) {
  if (!a.IsArc() && !b.IsArc()) {
    const std::optional<Point> x = IntersectLines(ToSegment(a), ToSegment(b));
    if (!x) return MeetOutcome::kParallel;
    Entity movedA = a;
    Entity movedB = b;
    MoveLineEnd(movedA, clickA, *x);
    MoveLineEnd(movedB, clickB, *x);
    return Finish(a, b, movedA, movedB);
  }
  if (!a.IsArc()) return JoinLineAndArc(a, clickA, b, clickB, near);
  if (!b.IsArc()) return JoinLineAndArc(b, clickB, a, clickA, near);
  const Meeting m = IntersectCircles(ToArcRecord(a), ToArcRecord(b));
  if (m.kind == MeetKind::kNone) return NoCircleMeeting(a, b);
  const Point x = NearerOf(m, near);
  Entity movedA = a;
  Entity movedB = b;
  MoveArcHalfEnd(movedA, clickA, x);
  MoveArcHalfEnd(movedB, clickB, x);
  return Finish(a, b, movedA, movedB);
}

MeetOutcome TrimToFillet(Entity& a, Point clickA, Entity& b, Point clickB, Entity& fillet) {
  // A line and an arc: the line comes first whatever the order they were picked in.
  Entity* first = &a;
  Entity* second = &b;
  if (a.IsArc() && !b.IsArc()) {
    std::swap(first, second);
    std::swap(clickA, clickB);
  }
  const bool twoLines = !a.IsArc() && !b.IsArc();
  const std::optional<Point> t1 = Contact(*first, fillet);
  const std::optional<Point> t2 = Contact(*second, fillet);
  if (!t1 || !t2) return MeetOutcome::kNoMeeting;
  const std::optional<Point> corner = Corner(*first, *second, fillet.center);
  if (twoLines && !corner) return MeetOutcome::kParallel;
  if (Distance(*t1, *t2) < kCoincidence) return MeetOutcome::kZeroLength;

  Entity movedFirst = *first;
  Entity movedSecond = *second;
  MoveToContact(movedFirst, clickA, *t1, corner, twoLines);
  MoveToContact(movedSecond, clickB, *t2, corner, twoLines);
  // A radius too large for a line puts its contact beyond the end the line keeps: moving the
  // other end there would stretch the line back over that end and reverse it.
  if (TurnedRound(*first, movedFirst) || TurnedRound(*second, movedSecond))
    return MeetOutcome::kBeyondEnd;
  Entity arc = fillet;
  arc.kind = EntityKind::kArcClockwise;
  arc.start = *t1;
  arc.end = *t2;
  // Always the shorter way round between the contacts.
  if (ArcSweep(arc) > kHalfTurnLimit) arc.kind = EntityKind::kArcCounterClockwise;
  const MeetOutcome outcome = Finish(*first, *second, movedFirst, movedSecond);
  if (outcome == MeetOutcome::kDone) fillet = arc;
  return outcome;
}

}  // namespace quillane
