// Intersections and tangent constructions of the geometry kernel.
#include "geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "geometry/tolerances.h"

namespace quillane {
namespace {

ArcRecord Circle(Point center, double radius) {
  ArcRecord record;
  record.center = center;
  record.radius = radius;
  return record;
}

// Appends what a line meets of a circle: both points in their order, or the touching one.
void CollectLineCircle(const Segment& line, const ArcRecord& circle, std::vector<Point>& centers) {
  const Meeting m = IntersectLineCircle(line, circle);
  if (m.kind == MeetKind::kTwoPoints) {
    centers.push_back(m.first);
    centers.push_back(m.second);
  } else if (m.kind == MeetKind::kTouching) {
    centers.push_back(m.first);
  }
}

// Centres of circles of radius r touching two lines: the crossings of their offsets by ±r.
void CentersBetweenLines(const Segment& l1, const Segment& l2, double r,
                         std::vector<Point>& centers) {
  const Segment offsets1[] = {OffsetSegment(l1, r), OffsetSegment(l1, -r)};
  const Segment offsets2[] = {OffsetSegment(l2, r), OffsetSegment(l2, -r)};
  for (const Segment& a : offsets1) {
    for (const Segment& b : offsets2) {
      if (const auto x = IntersectLines(a, b)) centers.push_back(*x);
    }
  }
}

// Centres of circles of radius r touching a line and an arc's circle: an offset line meets the
// circle grown (outside touch) or shrunk (inside touch) by r.
void CentersLineArc(const Segment& line, const Entity& arc, double r, std::vector<Point>& centers) {
  const Point c = arc.center;
  const double radius = Distance(c, arc.start);
  const double d = Distance(c, PerpendicularFoot(line, c));
  if (d > radius) {
    // The line misses the circle: only the offset towards the centre can reach the grown circle.
    const Segment towards = OffsetSegment(line, TurnsLeft(line.start, line.end, c) ? r : -r);
    CollectLineCircle(towards, Circle(c, radius + r), centers);
    return;
  }
  const Segment plus = OffsetSegment(line, r);
  const Segment minus = OffsetSegment(line, -r);
  CollectLineCircle(plus, Circle(c, radius + r), centers);
  CollectLineCircle(minus, Circle(c, radius + r), centers);
  if (radius - r > 0.0) {
    CollectLineCircle(plus, Circle(c, radius - r), centers);
    CollectLineCircle(minus, Circle(c, radius - r), centers);
  }
}

void CentersBetweenArcs(const Entity& a1, const Entity& a2, double r, std::vector<Point>& centers) {
  const double r1 = Distance(a1.center, a1.start);
  const double r2 = Distance(a2.center, a2.start);
  const double pairs[4][2] = {
      {r1 + r, r2 + r}, {r1 - r, r2 + r}, {r1 + r, r2 - r}, {r1 - r, r2 - r}};
  for (const auto& pair : pairs) {
    if (pair[0] < 0.0 || pair[1] < 0.0) continue;
    const Meeting m = IntersectCircles(Circle(a1.center, pair[0]), Circle(a2.center, pair[1]));
    if (m.kind == MeetKind::kTwoPoints) {
      centers.push_back(m.first);
      centers.push_back(m.second);
    } else if (m.kind == MeetKind::kTouching) {
      centers.push_back(m.first);
    }
  }
}

}  // namespace

std::optional<Point> IntersectLines(const Segment& line1, const Segment& line2) {
  const double a1 = line1.start.y - line1.end.y;
  const double b1 = line1.end.x - line1.start.x;
  const double c1 = line1.start.x * a1 + b1 * line1.start.y;
  const double a2 = line2.start.y - line2.end.y;
  const double b2 = line2.end.x - line2.start.x;
  const double c2 = a2 * line2.start.x + line2.start.y * b2;
  // Exact comparison on purpose: only truly parallel lines are refused; nearly parallel ones
  // give far-away crossings that callers judge with IsOnSegment.
  if (a1 * b2 == a2 * b1) return std::nullopt;
  return Point{(b2 * c1 - b1 * c2) / (a1 * b2 - a2 * b1),
               (a2 * c1 - a1 * c2) / (a2 * b1 - a1 * b2)};
}

Meeting IntersectLineCircle(const Segment& line, const ArcRecord& circle) {
  const Point foot = PerpendicularFoot(line, circle.center);
  const double d = Distance(circle.center, foot);
  Meeting m;
  if (d > circle.radius + kTouchTolerance) return m;
  if (std::fabs(d - circle.radius) < kTouchTolerance) {
    m.kind = MeetKind::kTouching;
    m.first = foot;
    return m;
  }
  const double h = std::sqrt(std::fabs(circle.radius * circle.radius - d * d));
  const double theta = PointAngle(line.start, line.end);
  m.kind = MeetKind::kTwoPoints;
  m.first = Point{foot.x + h * std::cos(theta), foot.y + h * std::sin(theta)};
  m.second = Point{foot.x - h * std::cos(theta), foot.y - h * std::sin(theta)};
  return m;
}

Meeting IntersectCircles(const ArcRecord& circle1, const ArcRecord& circle2) {
  const Point c1 = circle1.center;
  const Point c2 = circle2.center;
  const double r1 = circle1.radius;
  const double r2 = circle2.radius;
  const double d = Distance(c1, c2);
  Meeting m;
  if (r1 == 0.0 || r2 == 0.0 || d == 0.0) return m;
  if (r1 - (d + r2) > kTouchTolerance || r2 - (d + r1) > kTouchTolerance) return m;
  if (std::fabs(d - (r1 + r2)) < kTouchTolerance) {
    m.kind = MeetKind::kTouching;
    m.first = PointTowards(c1, c2, r1);
    return m;
  }
  if (r1 + r2 < d) return m;
  const double phi = PointAngle(c1, c2);
  // The crossings sit at ±e about the line of centres, e from the triangle C1, C2, crossing.
  const double e = TriangleAngle(d, r1, r2);
  if (e != 0.0) {
    m.kind = MeetKind::kTwoPoints;
    m.first = PolarPoint(c1, r1, phi + e);
    m.second = PolarPoint(c1, r1, phi - e);
    return m;
  }
  // A flat triangle: the circles touch from inside, on the far side of the larger circle.
  m.kind = MeetKind::kTouching;
  m.first = PolarPoint(c1, r1, r1 >= r2 ? phi : phi + kHalfTurn);
  return m;
}

std::optional<PointPair> TangentPointsFrom(const ArcRecord& circle, Point p) {
  const double a = Distance(p, circle.center);
  const double r = std::fabs(circle.radius);
  if (a < r) return std::nullopt;
  if (a == r) return PointPair{p, p};
  if (r == 0.0) return PointPair{circle.center, circle.center};
  const double t = std::sqrt(a * a - r * r);
  const double alpha = std::atan(r / t);
  const double phi = PointAngle(p, circle.center);
  return PointPair{Point{p.x + t * std::cos(phi + alpha), p.y + t * std::sin(phi + alpha)},
                   Point{p.x + t * std::cos(phi - alpha), p.y + t * std::sin(phi - alpha)}};
}

std::optional<SegmentPair> OuterTangents(const ArcRecord& circle1, const ArcRecord& circle2) {
  const double r1 = circle1.radius;
  const double r2 = circle2.radius;
  const double d = Distance(circle1.center, circle2.center);
  if (r1 == 0.0 || r2 == 0.0 || d == 0.0) return std::nullopt;
  // A circle inside the other has no outer tangent, and one touching it from inside (within the
  // same tolerance IntersectCircles calls touching) only the line through the touching point,
  // where both contacts coincide: no segment, and the construction below would divide by a zero
  // tangent length and answer two points off both circles.
  if (d + std::min(r1, r2) - std::max(r1, r2) < kTouchTolerance) return std::nullopt;
  if (r1 == r2) {
    // Equal circles: the tangents are the line of centres shifted sideways by the radius.
    const Segment centers{circle1.center, circle2.center};
    return SegmentPair{OffsetSegment(centers, r1), OffsetSegment(centers, -r1)};
  }
  // Shrinking both circles by the smaller radius turns the outer tangents into the tangents from
  // the small centre to a circle of radius rb − rs; shifting those back by rs gives the answer.
  const bool firstSmaller = r1 < r2;
  const Point cs = firstSmaller ? circle1.center : circle2.center;
  const Point cb = firstSmaller ? circle2.center : circle1.center;
  const double rs = firstSmaller ? r1 : r2;
  const double rb = firstSmaller ? r2 : r1;
  const double h = PointAngle(cs, cb);
  const double l = rb - rs;
  // d > l is guaranteed above.
  const double t = std::sqrt(d * d - l * l);
  const double alpha = std::atan(l / t);
  const Segment first{cs, Point{cs.x + t * std::cos(h + alpha), cs.y + t * std::sin(h + alpha)}};
  const Segment second{cs, Point{cs.x + t * std::cos(h - alpha), cs.y + t * std::sin(h - alpha)}};
  return SegmentPair{OffsetSegment(first, rs), OffsetSegment(second, -rs)};
}

std::optional<SegmentPair> InnerTangents(const ArcRecord& circle1, const ArcRecord& circle2) {
  const double r1 = circle1.radius;
  const double r2 = circle2.radius;
  const double d = Distance(circle1.center, circle2.center);
  if (r1 == 0.0 || r2 == 0.0 || d == 0.0 || d <= r1 + r2) return std::nullopt;
  // Growing circle2 by r1 and shrinking circle1 to its centre: the tangents from C1 to that
  // circle, shifted sideways by r1, are the inner tangents.
  const Point c1 = circle1.center;
  const double phi = PointAngle(c1, circle2.center);
  const double sum = r1 + r2;
  const double t = std::sqrt(d * d - sum * sum);
  const double alpha = std::atan(sum / t);
  const Segment first{c1,
                      Point{c1.x + t * std::cos(phi - alpha), c1.y + t * std::sin(phi - alpha)}};
  const Segment second{c1,
                       Point{c1.x + t * std::cos(phi + alpha), c1.y + t * std::sin(phi + alpha)}};
  return SegmentPair{OffsetSegment(first, r1), OffsetSegment(second, -r1)};
}

std::vector<Entity> TangentCircles(const Entity& entity1, const Entity& entity2, double r) {
  std::vector<Point> centers;
  const bool arc1 = entity1.IsArc();
  const bool arc2 = entity2.IsArc();
  if (!arc1 && !arc2) {
    CentersBetweenLines(ToSegment(entity1), ToSegment(entity2), r, centers);
  } else if (arc1 && arc2) {
    CentersBetweenArcs(entity1, entity2, r, centers);
  } else if (arc2) {
    CentersLineArc(ToSegment(entity1), entity2, r, centers);
  } else {
    CentersLineArc(ToSegment(entity2), entity1, r, centers);
  }
  std::vector<Entity> circles;
  circles.reserve(centers.size());
  for (const Point& c : centers) circles.push_back(CircleEntity(c, r));
  return circles;
}

Entity NearestCircle(const std::vector<Entity>& circles, Point p) {
  if (circles.empty()) {
    Entity none;
    none.kind = EntityKind::kSegmentLine;
    return none;
  }
  std::size_t best = 0;
  double bestDistance = Distance(p, circles[0].center);
  for (std::size_t i = 1; i < circles.size(); ++i) {
    const double d = Distance(p, circles[i].center);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return circles[best];
}

}  // namespace quillane
