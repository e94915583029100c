// The geometry of DXF entities as lines and arcs.
#include "import/dxf_shapes.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/spline.h"

namespace quillane {
namespace {

constexpr float kEllipseStepDegrees = 3.0f;
constexpr int kSplineSamplesPerPoint = 5;
constexpr int kDefaultSplineOrder = 3;
constexpr int kMaxSplineOrder = 4;

}  // namespace

Entity BulgeSegment(Point a, Point b, double bulge) {
  if (bulge == 0.0) return MakeLine(a, b);
  const double c = std::abs(bulge);
  const double d = Distance(a, b);
  double radius = d / 4.0 * (c + 1.0 / c);
  // More than half a circle: CenterFromRadius takes the long way for a negative radius.
  if (c > 1.0) radius = -radius;
  Entity arc =
      MakeArc(bulge > 0.0 ? EntityKind::kArcCounterClockwise : EntityKind::kArcClockwise, a, b, a);
  CenterFromRadius(arc, radius);
  return arc;
}

std::vector<Entity> EllipseLines(Point center, Point majorAxis, double ratio, double startParameter,
                                 double endParameter) {
  std::vector<Entity> lines;
  const double a = Distance({0.0, 0.0}, majorAxis);
  const double b = a * ratio;
  const double phi = DirectionAngle(majorAxis.x, majorAxis.y) / kDegree;
  double s = startParameter / kDegree;
  double sweep = endParameter / kDegree - s;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(s) || !std::isfinite(sweep)) {
    return lines;
  }
  // Parameters are periodic: the start comes into one turn (fmod is exact), so float steps of 3
  // degrees still move the parameter however large the stored values are. An end below the
  // start is raised by whole turns, and a sweep of more than a turn would only draw the same
  // curve again.
  s = std::fmod(s, kFullTurnDegrees);
  if (s < 0.0) s += kFullTurnDegrees;
  if (sweep < 0.0) {
    const double rest = std::fmod(sweep, kFullTurnDegrees);
    sweep = rest == 0.0 ? 0.0 : rest + kFullTurnDegrees;
  }
  sweep = std::min(sweep, kFullTurnDegrees);
  const float start = static_cast<float>(s);
  const float end =
      std::min(static_cast<float>(s + sweep), start + static_cast<float>(kFullTurnDegrees));
  const auto at = [&](float t) {
    const double radians = static_cast<double>(t) * kDegree;
    const Point p = RotatePoint({0.0, 0.0}, {a * std::cos(radians), b * std::sin(radians)}, phi);
    return Point{center.x + p.x, center.y + p.y};
  };
  // The step count is fixed before the loop: one turn in 3-degree steps, one more for rounding.
  const int maxSteps = static_cast<int>(kFullTurnDegrees / kEllipseStepDegrees) + 1;
  Point previous = at(start);
  float t = start;
  bool lastWasEnd = start == end;
  for (int step = 0; step < maxSteps; ++step) {
    t += kEllipseStepDegrees;
    if (!(t <= end)) break;
    const Point next = at(t);
    lines.push_back(MakeLine(previous, next));
    previous = next;
    lastWasEnd = t == end;
  }
  if (!lastWasEnd) lines.push_back(MakeLine(previous, at(end)));
  return lines;
}

std::vector<Entity> SplineLines(const std::vector<Point>& points, int degree) {
  std::vector<Entity> lines;
  if (points.empty()) return lines;
  const int count = static_cast<int>(points.size());
  int order = degree < 1 || degree > kMaxSplineOrder ? kDefaultSplineOrder : degree;
  // Fewer points than the order leave no knot span of positive width: lower the order instead.
  order = std::min(order, count);
  const int n = count - 1;
  const std::vector<Point> samples =
      EvaluateSpline(points, n, UniformKnots(n, order), order, kSplineSamplesPerPoint * count);
  lines.reserve(samples.size());
  for (std::size_t i = 1; i < samples.size(); ++i)
    lines.push_back(MakeLine(samples[i - 1], samples[i]));
  return lines;
}

Entity DXFArc(Point center, double radius, double startDegrees, double endDegrees,
              double extrusionZ) {
  const ArcEnds ends = ArcFromAngles(center, radius, startDegrees, endDegrees);
  Entity arc = MakeArc(EntityKind::kArcCounterClockwise, ends.start, ends.end, center);
  if (extrusionZ < 0.0) {
    // Seen from below: the drawing's x runs the other way, and so does the arc.
    arc.start.x = -arc.start.x;
    arc.end.x = -arc.end.x;
    arc.center.x = -arc.center.x;
    arc.kind = EntityKind::kArcClockwise;
  }
  return arc;
}

}  // namespace quillane
