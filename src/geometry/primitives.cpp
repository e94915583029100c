// Point, direction and number operations of the geometry kernel.
#include "geometry/primitives.h"

#include <algorithm>
#include <cmath>

#include "geometry/intersections.h"
#include "geometry/tolerances.h"

namespace quillane {

void WidenBox(Box& box, Point p) {
  if (p.x < box.min.x) box.min.x = p.x;
  if (p.y < box.min.y) box.min.y = p.y;
  if (p.x > box.max.x) box.max.x = p.x;
  if (p.y > box.max.y) box.max.y = p.y;
}

ArcRecord ToArcRecord(const Entity& entity) {
  ArcRecord record;
  record.start = entity.start;
  record.end = entity.end;
  record.center = entity.center;
  record.radius = Distance(entity.center, entity.start);
  record.kind = entity.kind;
  return record;
}

Entity ToEntity(const ArcRecord& record) {
  Entity entity;
  entity.kind = record.kind;
  entity.start = record.start;
  entity.end = record.end;
  entity.center = record.center;
  return entity;
}

Segment ToSegment(const Entity& entity) {
  return Segment{entity.start, entity.end};
}

Entity CircleEntity(Point center, double radius) {
  const Point onCircle{center.x + radius, center.y};
  return MakeArc(EntityKind::kArcClockwise, onCircle, onCircle, center);
}

double Distance(Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

double DirectionAngle(double dx, double dy) {
  // The axis directions are answered with the kernel's own turn constants rather than atan2, so
  // an angle read back from a horizontal or vertical stroke compares equal to those constants.
  if (dx == 0.0 && dy == 0.0) return 0.0;
  if (dx > 0.0 && dy == 0.0) return 0.0;
  if (dx == 0.0 && dy > 0.0) return kQuarterTurn;
  if (dx < 0.0 && dy == 0.0) return kHalfTurn;
  if (dx == 0.0 && dy < 0.0) return kThreeQuarterTurn;
  const double e = std::fabs(std::atan(dy / dx));
  if (dx > 0.0 && dy > 0.0) return e;
  if (dx < 0.0 && dy > 0.0) return kHalfTurn - e;
  if (dx < 0.0 && dy < 0.0) return kHalfTurn + e;
  return kFullTurn - e;
}

double PointAngle(Point from, Point to) {
  return DirectionAngle(to.x - from.x, to.y - from.y);
}

double TurnAngleDegrees(Point a, Point b, Point c) {
  const double turn = PointAngle(b, c) / kDegree - PointAngle(b, a) / kDegree;
  return turn < 0.0 ? turn + kFullTurnDegrees : turn;
}

bool TurnsLeft(Point a, Point b, Point c) {
  return TurnAngleDegrees(a, b, c) >= kTurnThresholdDegrees;
}

bool TurnsLeft(const Segment& segment, Point p) {
  return TurnsLeft(segment.start, segment.end, p);
}

Point PolarPoint(Point center, double radius, double angle) {
  return Point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

Segment PolarSegment(Point p, double angle, double length) {
  return Segment{p, PolarPoint(p, length, angle)};
}

Point PointTowards(Point from, Point to, double distance) {
  const double length = Distance(from, to);
  if (length <= 0.0) return from;
  return Point{from.x + (to.x - from.x) * distance / length,
               from.y + (to.y - from.y) * distance / length};
}

Point RotatePoint(Point center, Point p, double degrees) {
  // Polar rather than a rotation matrix: the point keeps exactly its distance from the centre.
  const double r = Distance(center, p);
  double angle = PointAngle(center, p) + degrees * kDegree;
  if (angle < 0.0) angle += kFullTurn;
  return PolarPoint(center, r, angle);
}

Point ScalePoint(Point base, Point p, double factor) {
  return Point{base.x + (p.x - base.x) * factor, base.y + (p.y - base.y) * factor};
}

Segment OffsetSegment(const Segment& segment, double distance) {
  const double normal = PointAngle(segment.start, segment.end) + kRightAngle;
  return Segment{PolarPoint(segment.start, distance, normal),
                 PolarPoint(segment.end, distance, normal)};
}

Point PerpendicularFoot(const Segment& segment, Point p) {
  // The perpendicular through p is p plus the segment's direction turned a quarter clockwise.
  const Segment perpendicular{
      p, Point{p.x + (segment.end.y - segment.start.y), p.y + (segment.start.x - segment.end.x)}};
  return IntersectLines(segment, perpendicular).value_or(segment.start);
}

bool IsOnSegment(const Segment& segment, Point p) {
  const double detour =
      Distance(segment.start, p) + Distance(segment.end, p) - Distance(segment.start, segment.end);
  return std::fabs(detour) < kPointTolerance;
}

double DistanceToSegment(const Segment& segment, Point p) {
  const Point foot = PerpendicularFoot(segment, p);
  if (IsOnSegment(segment, foot)) return Distance(p, foot);
  return std::min(Distance(segment.start, p), Distance(segment.end, p));
}

double ArcCos(double x) {
  // The arctangent form divides by √(1 − x²); outside (−1, 1) that is a division by zero or the
  // root of a negative number, so the ends of the range are answered directly.
  if (x >= 1.0) return 0.0;
  if (x <= -1.0) return kHalfTurn;
  return std::atan(-x / std::sqrt(1.0 - x * x)) + kRightAngle;
}

double TriangleAngle(double a, double b, double c) {
  if (std::fabs(a - (b + c)) < kTriangleDegeneracy ||
      std::fabs(b - (a + c)) < kTriangleDegeneracy ||
      std::fabs(c - (a + b)) < kTriangleDegeneracy) {
    return 0.0;
  }
  // Half-angle formula: stable for the thin triangles that nearly touching circles produce.
  const double s = (a + b + c) / 2.0;
  const double u = (s - b) * (s - a);
  const double v = (s - c) * s;
  if (u > 0.0 && v > 0.0) return 2.0 * std::atan(std::sqrt(u / v));
  return 0.0;
}

}  // namespace quillane
