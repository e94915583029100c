// Arc operations of the geometry kernel.
#include "geometry/arcs.h"

#include <algorithm>
#include <cmath>

#include "geometry/intersections.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// The angle from direction a to direction b travelling the arc's way; equal directions are a
// whole turn, which is what makes start = end a full circle.
double SweepBetween(EntityKind kind, double a, double b) {
  if (a == b) return kFullTurn;
  if (kind == EntityKind::kArcClockwise) return a > b ? a - b : kFullTurn - (b - a);
  return a < b ? b - a : kFullTurn - (a - b);
}

double TangentAngleAt(const Entity& entity, Point p) {
  const double radial = PointAngle(entity.center, p);
  if (entity.kind == EntityKind::kArcClockwise) {
    const double angle = radial - kRightAngle;
    return angle < 0.0 ? angle + kFullTurn : angle;
  }
  const double angle = radial + kRightAngle;
  return angle >= kFullTurn ? angle - kFullTurn : angle;
}

}  // namespace

double ArcSweep(const Entity& entity) {
  if (!entity.IsArc()) return 0.0;
  return SweepBetween(entity.kind, PointAngle(entity.center, entity.start),
                      PointAngle(entity.center, entity.end));
}

double SweepTo(const ArcRecord& record, Point p) {
  return SweepBetween(record.kind, PointAngle(record.center, record.start),
                      PointAngle(record.center, p));
}

bool IsAngleInSweep(const ArcRecord& record, double angle) {
  const double a = PointAngle(record.center, record.start);
  const double b = PointAngle(record.center, record.end);
  if (a == b) return true;
  if (record.kind == EntityKind::kArcClockwise) {
    if (a > b) return b <= angle && angle <= a;
    return angle <= a || angle >= b;  // the sweep passes the 0 direction
  }
  if (a < b) return a <= angle && angle <= b;
  return angle >= a || angle <= b;
}

bool IsOnArc(const ArcRecord& record, Point p) {
  if (std::fabs(Distance(record.center, p) - std::fabs(record.radius)) >= kPointTolerance) {
    return false;
  }
  return IsAngleInSweep(record, PointAngle(record.center, p));
}

double StartTangentAngle(const Entity& entity) {
  return TangentAngleAt(entity, entity.start);
}

double EndTangentAngle(const Entity& entity) {
  return TangentAngleAt(entity, entity.end);
}

ArcEnds ArcFromAngles(Point center, double radius, double startDegrees, double endDegrees) {
  return ArcEnds{PolarPoint(center, radius, startDegrees * kDegree),
                 PolarPoint(center, radius, endDegrees * kDegree)};
}

ArcRecord ArcThroughPoints(Point start, Point through, Point end) {
  // The centre is where the perpendicular bisectors of the two chords meet.
  const Point m1{(start.x + through.x) / 2.0, (start.y + through.y) / 2.0};
  const Point m2{(through.x + end.x) / 2.0, (through.y + end.y) / 2.0};
  const Segment bisector1{m1, Point{m1.x + (through.y - start.y), m1.y + (start.x - through.x)}};
  const Segment bisector2{m2, Point{m2.x + (end.y - through.y), m2.y + (through.x - end.x)}};

  ArcRecord record;
  record.start = start;
  record.end = end;
  record.kind = EntityKind::kSegmentLine;
  if (const auto center = IntersectLines(bisector1, bisector2)) {
    record.center = *center;
    record.radius = Distance(start, *center);
    if (record.radius > kThreePointRadiusCap) {
      record.radius = kThreePointRadiusCap;
      CenterFromRadius(record);
    }
    return record;
  }
  record.radius = kThreePointRadiusCap;
  CenterFromRadius(record);
  return record;
}

namespace {

// Shared by both forms of CenterFromRadius; writes the centre and answers whether the ends
// define a chord at all.
bool PlaceCenter(Point start, Point end, double signedRadius, EntityKind kind, Point& center) {
  const Point mid{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0};
  const double h = Distance(start, end) / 2.0;
  const double r = std::fabs(signedRadius);
  if (r >= h && h == 0.0) {
    center = start;
    return false;
  }
  if (r < h) {
    center = mid;
    return true;
  }
  // The centre sits on the chord's perpendicular bisector, d from the midpoint; u is the unit
  // normal to the right of start→end. A clockwise short arc bulges left, so its centre is right.
  const double d = std::sqrt(std::fabs(r * r - h * h));
  const Point u{(end.y - start.y) / (2.0 * h), (start.x - end.x) / (2.0 * h)};
  const bool rightSide = (signedRadius >= 0.0 && kind == EntityKind::kArcClockwise) ||
                         (signedRadius < 0.0 && kind == EntityKind::kArcCounterClockwise);
  const double side = rightSide ? 1.0 : -1.0;
  center = Point{mid.x + side * d * u.x, mid.y + side * d * u.y};
  return true;
}

}  // namespace

bool CenterFromRadius(ArcRecord& record) {
  const bool placed =
      PlaceCenter(record.start, record.end, record.radius, record.kind, record.center);
  record.radius = std::fabs(record.radius);
  return placed;
}

bool CenterFromRadius(Entity& entity, double signedRadius) {
  return PlaceCenter(entity.start, entity.end, signedRadius, entity.kind, entity.center);
}

Box ArcExtents(const Entity& entity) {
  Box box{entity.start, entity.start};
  WidenBox(box, entity.end);
  const ArcRecord record = ToArcRecord(entity);
  const double r = record.radius;
  const Point& c = entity.center;
  const double axes[] = {0.0, kQuarterTurn, kHalfTurn, kThreeQuarterTurn};
  const Point axisPoints[] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
  for (int i = 0; i < 4; ++i) {
    if (IsAngleInSweep(record, axes[i])) WidenBox(box, axisPoints[i]);
  }
  return box;
}

double DistanceToArc(const Entity& entity, Point p) {
  const ArcRecord record = ToArcRecord(entity);
  if (entity.start == entity.end || IsAngleInSweep(record, PointAngle(entity.center, p))) {
    return std::fabs(Distance(entity.center, p) - record.radius);
  }
  return std::min(Distance(p, entity.start), Distance(p, entity.end));
}

}  // namespace quillane
