// Trim and extend of single entities.
#include "geometry/trim_extend.h"

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// A piece whose ends coincide would be a line of no length or, for an arc, a full circle that
// nobody drew; both are refused.
bool IsZeroLength(const Entity& piece) {
  return Distance(piece.start, piece.end) < kCoincidence;
}

bool IsOn(const Entity& e, Point p) {
  return e.IsArc() ? IsOnArc(ToArcRecord(e), p) : IsOnSegment(ToSegment(e), p);
}

// Two lines: the cutting line counts as its whole infinite line.
void TrimLineByLine(const Entity& cutting, Entity& q, Point s) {
  const Segment line = ToSegment(q);
  const std::optional<Point> x = IntersectLines(ToSegment(cutting), line);
  if (!x || !IsOnSegment(line, *x)) return;
  if (Distance(q.start, *x) <= Distance(q.start, s)) {
    q.end = *x;
  } else {
    q.start = *x;
  }
}

// The crossings of the whole circles and lines of an arc and another entity.
Meeting WholeCrossings(const Entity& a, const Entity& b) {
  if (a.IsArc() && b.IsArc()) return IntersectCircles(ToArcRecord(a), ToArcRecord(b));
  const Entity& line = a.IsArc() ? b : a;
  const Entity& arc = a.IsArc() ? a : b;
  return IntersectLineCircle(ToSegment(line), ToArcRecord(arc));
}

// A full circle crossed twice becomes the arc between the crossings that does not hold the click.
void TrimCircle(Entity& q, Point x1, Point x2, Point s) {
  const ArcRecord r = ToArcRecord(q);
  const double s1 = SweepTo(r, x1);
  const double s2 = SweepTo(r, x2);
  const double sS = SweepTo(r, s);
  const bool clickFromX1ToX2 = s1 >= s2 ? (sS <= s2 || sS >= s1) : (s1 < sS && sS < s2);
  q.start = clickFromX1ToX2 ? x2 : x1;
  q.end = clickFromX1ToX2 ? x1 : x2;
}

std::optional<Entity> TrimArc(Entity& q, const Meeting& m, bool count1, bool count2, Point s) {
  if (!count1 && !count2) return std::nullopt;
  if (count1 != count2) {
    if (q.start == q.end) return std::nullopt;  // one cut cannot open a circle
    const Point x = count1 ? m.first : m.second;
    if (SweepToNear(q, x) > SweepToNear(q, s)) {
      q.start = x;
    } else {
      q.end = x;
    }
    return std::nullopt;
  }
  if (Distance(q.start, q.end) < kCoincidence) {
    TrimCircle(q, m.first, m.second, s);
    return std::nullopt;
  }
  const double s1 = SweepToNear(q, m.first);
  const double s2 = SweepToNear(q, m.second);
  const Point a = s1 >= s2 ? m.second : m.first;
  const Point b = s1 >= s2 ? m.first : m.second;
  const double sS = SweepToNear(q, s);
  if (sS < std::min(s1, s2)) {
    q.start = a;
  } else if (sS > std::max(s1, s2)) {
    q.end = b;
  } else {
    Entity second = q;
    second.start = b;
    q.end = a;
    return second;
  }
  return std::nullopt;
}

std::optional<Entity> TrimLineByArc(Entity& q, const Meeting& m, bool count1, bool count2,
                                    Point s) {
  const Point x1 = m.first;
  const Point x2 = m.second;
  if (count1 && !count2) {
    if (Distance(q.start, x1) <= Distance(q.start, s)) {
      q.end = x1;
    } else {
      q.start = x1;
    }
  } else if (count2 && !count1) {
    if (Distance(q.end, x2) <= Distance(q.end, s)) {
      q.start = x2;
    } else {
      q.end = x2;
    }
  } else if (count1 && count2) {
    // Equally near crossings resolve to the second, as the crossings of a line arrive in order.
    const auto nearer = [](Point from, Point a, Point b) {
      return Distance(from, a) < Distance(from, b) ? a : b;
    };
    const double fromStart = Distance(q.start, s);
    const double fromEnd = Distance(q.end, s);
    if (Distance(q.start, x1) > fromStart && Distance(q.start, x2) > fromStart) {
      q.start = nearer(q.start, x1, x2);
    } else if (Distance(q.end, x1) > fromEnd && Distance(q.end, x2) > fromEnd) {
      q.end = nearer(q.end, x1, x2);
    } else {
      const Point n = nearer(q.start, x1, x2);
      Entity second = q;
      second.start = n == x1 ? x2 : x1;
      q.end = n;
      return second;
    }
  }
  return std::nullopt;
}

}  // namespace

double SweepToNear(const Entity& arc, Point p) {
  const double sweep = ArcSweep(arc);
  const double s = SweepTo(ToArcRecord(arc), p);
  if (s <= sweep) return s;
  // In the gap of the arc: whichever end the direction is nearer to.
  return s - sweep <= kFullTurn - s ? sweep : 0.0;
}

std::optional<Entity> TrimEntity(const Entity& cutting, Entity& target, Point click) {
  Entity q = target;
  std::optional<Entity> second;
  if (!cutting.IsArc() && !target.IsArc()) {
    TrimLineByLine(cutting, q, click);
  } else {
    const Meeting m = WholeCrossings(cutting, target);
    if (m.kind != MeetKind::kTwoPoints) return std::nullopt;
    // A crossing counts only where both entities really are.
    const bool count1 = IsOn(cutting, m.first) && IsOn(target, m.first);
    const bool count2 = IsOn(cutting, m.second) && IsOn(target, m.second);
    second = target.IsArc() ? TrimArc(q, m, count1, count2, click)
                            : TrimLineByArc(q, m, count1, count2, click);
  }
  if (q == target) return std::nullopt;
  if (IsZeroLength(q) || (second && IsZeroLength(*second))) return std::nullopt;
  target = q;
  return second;
}

bool ExtendMovesEnd(const Entity& entity, Point click) {
  if (entity.IsArc()) return ArcSweep(entity) / 2.0 < SweepToNear(entity, click);
  return Distance(entity.end, click) < Distance(entity.start, click);
}

std::optional<Entity> ExtendEntity(const Entity& entity, bool moveEnd, Point p) {
  Point to;
  if (entity.IsArc()) {
    const Point c = entity.center;
    to = PolarPoint(c, Distance(c, entity.start), PointAngle(c, p));
  } else {
    to = PerpendicularFoot(ToSegment(entity), p);
  }
  Entity moved = entity;
  (moveEnd ? moved.end : moved.start) = to;
  if (IsZeroLength(moved)) return std::nullopt;
  return moved;
}

}  // namespace quillane
