// The kernel's working records and its point, direction and number operations: the angle
// conventions (radians in [0, 2π), counter-clockwise from +x) every other part relies on.
#pragma once

#include "model/entity.h"

namespace quillane {

// A segment between two points, or the infinite line through them; each operation says which.
struct Segment {
  Point start;
  Point end;

  friend bool operator==(const Segment&, const Segment&) = default;
};

// An arc or circle as the kernel hands it around. `radius` may be negative as an input of
// CenterFromRadius, asking for the long way round. kind kSegmentLine (0) means "direction not
// decided yet": the caller sets it afterwards.
struct ArcRecord {
  Point start;
  Point end;
  Point center;
  double radius = 0.0;
  EntityKind kind = EntityKind::kSegmentLine;

  friend bool operator==(const ArcRecord&, const ArcRecord&) = default;
};

// An axis-aligned box; min is the lower-left corner.
struct Box {
  Point min;
  Point max;

  friend bool operator==(const Box&, const Box&) = default;
};

// Grows the box to take in p.
void WidenBox(Box& box, Point p);

// --- Conversions ---------------------------------------------------------------------------
ArcRecord ToArcRecord(const Entity& entity);  // radius = Distance(center, start), lines too
Entity ToEntity(const ArcRecord& record);     // radius cache dropped, not selected, chain 0
Segment ToSegment(const Entity& entity);
// A full circle: kind 2 with start = end = center + (radius, 0).
Entity CircleEntity(Point center, double radius);

// --- Points and directions -----------------------------------------------------------------
double Distance(Point a, Point b);
// Direction of (dx, dy) in [0, 2π); (0, 0) gives 0.
double DirectionAngle(double dx, double dy);
double PointAngle(Point from, Point to);
// Angle at b from the ray b→a to the ray b→c, counter-clockwise, in degrees [0, 360).
double TurnAngleDegrees(Point a, Point b, Point c);
// True when a→b→c bends left or runs straight on; false when c lies back between a and b.
bool TurnsLeft(Point a, Point b, Point c);
bool TurnsLeft(const Segment& segment, Point p);
Point PolarPoint(Point center, double radius, double angle);
Segment PolarSegment(Point p, double angle, double length);
// The point at signed `distance` from `from` towards `to`; `from` itself when they coincide.
Point PointTowards(Point from, Point to, double distance);
// Positive degrees turn counter-clockwise.
Point RotatePoint(Point center, Point p, double degrees);
Point ScalePoint(Point base, Point p, double factor);
// Moves the segment sideways; positive distances go to the left of start→end.
Segment OffsetSegment(const Segment& segment, double distance);
// Foot of the perpendicular from p on the segment's infinite line; the start of a zero-length
// segment, which has no line.
Point PerpendicularFoot(const Segment& segment, Point p);
// Within kPointTolerance of the segment, by the ellipse test |ab − (ap + pb)|.
bool IsOnSegment(const Segment& segment, Point p);
double DistanceToSegment(const Segment& segment, Point p);

// --- Numbers -------------------------------------------------------------------------------
// Arc cosine in [0, π]; arguments at or below −1 give π and at or above 1 give 0.
double ArcCos(double x);
// The angle opposite side c of the triangle with sides a, b, c; 0 for flat or impossible ones.
double TriangleAngle(double a, double b, double c);

}  // namespace quillane
