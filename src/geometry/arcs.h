// Arc operations of the geometry kernel: sweeps, membership, tangent directions, arcs from
// three points or from a chord and a signed radius, extents and distances.
#pragma once

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// Angles seen from an arc's centre run in the arc's own direction: kind 2 clockwise, every
// other arc kind counter-clockwise. Start and end in the same direction make a full circle.

// The angle an arc covers; 2π for a full circle, 0 for lines.
double ArcSweep(const Entity& entity);
// The angle travelled from the start to the direction of p; the start direction itself gives 2π.
double SweepTo(const ArcRecord& record, Point p);
// Whether a direction seen from the centre lies within the sweep, ends included.
bool IsAngleInSweep(const ArcRecord& record, double angle);
// Within kPointTolerance of the circle and inside the sweep.
bool IsOnArc(const ArcRecord& record, Point p);
// Direction of travel at the start and at the end of an arc.
double StartTangentAngle(const Entity& entity);
double EndTangentAngle(const Entity& entity);

// End points of an arc given by angles in degrees (DXF arcs); the caller supplies the kind.
struct ArcEnds {
  Point start;
  Point end;
};
ArcEnds ArcFromAngles(Point center, double radius, double startDegrees, double endDegrees);

// The arc from start through `through` to end, kind left 0 for the caller. Radii above
// kThreePointRadiusCap are capped, the centre then lying left of start→end; collinear points
// give that capped arc too.
ArcRecord ArcThroughPoints(Point start, Point through, Point end);

// Places the centre from start, end, the signed radius and the kind: a non-negative radius gives
// the short way round, a negative one the long way. Coinciding ends: centre = start, false. A
// radius too small for the chord: centre at the chord's midpoint (a half circle). The record form
// stores |radius|; the entity form moves only the centre.
bool CenterFromRadius(ArcRecord& record);
bool CenterFromRadius(Entity& entity, double signedRadius);

// Bounding box of an arc: its ends and the axis points its sweep passes.
Box ArcExtents(const Entity& entity);
// Distance to the arc where p's direction lies in the sweep, else to the nearer end.
double DistanceToArc(const Entity& entity, Point p);

}  // namespace quillane
