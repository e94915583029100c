// Intersections and tangent constructions on whole lines and whole circles; whether a result lies
// within a segment or an arc's sweep is left to the caller (IsOnSegment, IsOnArc).
#pragma once

#include <optional>
#include <vector>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// How two figures meet. The numeric values are the codes commands and snaps were written for.
enum class MeetKind {
  kNone = 0,       // no common point
  kTwoPoints = 1,  // first and second
  kTouching = 2,   // one point, returned as first
};

struct Meeting {
  MeetKind kind = MeetKind::kNone;
  Point first;
  Point second;
};

struct PointPair {
  Point first;
  Point second;
};

struct SegmentPair {
  Segment first;
  Segment second;
};

// The crossing of two infinite lines; none when parallel (also when they coincide) or when a
// line has zero length.
std::optional<Point> IntersectLines(const Segment& line1, const Segment& line2);
// Line against the full circle (center, radius) of the record. With two points, first is the one
// farther along the line's direction.
Meeting IntersectLineCircle(const Segment& line, const ArcRecord& circle);
// Two full circles. Zero radii and concentric circles never meet.
Meeting IntersectCircles(const ArcRecord& circle1, const ArcRecord& circle2);
// Where the tangents from p touch the circle; first is reached by turning counter-clockwise
// from the direction to the centre. None when p lies inside.
std::optional<PointPair> TangentPointsFrom(const ArcRecord& circle, Point p);
// The two outer common tangents, each running from its contact with the smaller circle (circle1
// when the radii are equal) to its contact with the other. None when one circle lies inside the
// other or touches it from inside (within kTouchTolerance).
std::optional<SegmentPair> OuterTangents(const ArcRecord& circle1, const ArcRecord& circle2);
// The two inner common tangents, each running from its contact with circle1 to circle2.
std::optional<SegmentPair> InnerTangents(const ArcRecord& circle1, const ArcRecord& circle2);
// Circles of radius r touching both entities (their infinite lines or full circles), as circle
// entities in the fixed order callers break ties by.
std::vector<Entity> TangentCircles(const Entity& entity1, const Entity& entity2, double r);
// The entry whose centre is nearest to p; ties keep the earlier; an all-zero entity when empty.
Entity NearestCircle(const std::vector<Entity>& circles, Point p);

}  // namespace quillane
