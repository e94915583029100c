// The geometry of DXF entities as lines and arcs.
#include "import/dxf_shapes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/dxf_placement.h"
#include "processing/nurbs.h"
#include "processing/nurbs_arcs.h"

namespace quillane {
namespace {

constexpr float kEllipseStepDegrees = 3.0f;
// Degrees beyond this are not met in drawings; de Boor's algorithm keeps a column per order.
constexpr int kMaxSplineDegree = 25;
constexpr long long kClosedFlag = 1;

bool UsableWeights(const std::vector<double>& weights, std::size_t count) {
  if (weights.size() != count) return false;
  for (double w : weights)
    if (!(w > 0.0) || !std::isfinite(w)) return false;
  return true;
}

// The curve the control points and knots describe, or nothing when there are too few points.
std::optional<NurbsCurve> ControlCurve(const DXFSpline& spline) {
  NurbsCurve curve;
  curve.points = spline.controls;
  int degree = spline.degree >= 1 && spline.degree <= kMaxSplineDegree ? spline.degree : 3;
  const std::size_t count = curve.points.size();
  if (count < 2) return std::nullopt;
  const bool validKnots =
      count > static_cast<std::size_t>(degree) && ValidKnots(spline.knots, count, degree + 1);
  if (validKnots) {
    curve.knots = spline.knots;
    if (UsableWeights(spline.weights, count)) curve.weights = spline.weights;
  } else {
    // Too few points for the degree: the highest degree they allow.
    degree = std::min(degree, static_cast<int>(count) - 1);
    if ((spline.flags & kClosedFlag) != 0 && count > static_cast<std::size_t>(degree)) {
      // A closed curve without its knots: the points wrapped round with uniform knots.
      for (int i = 0; i < degree; ++i) curve.points.push_back(spline.controls[i]);
      for (std::size_t i = 0; i < curve.points.size() + degree + 1; ++i)
        curve.knots.push_back(static_cast<double>(i));
    } else {
      curve.knots = ClampedUniformKnots(count, degree + 1);
    }
    if (UsableWeights(spline.weights, count) && curve.points.size() == count)
      curve.weights = spline.weights;
  }
  curve.degree = degree;
  return curve;
}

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

void AppendEllipseLines(Point center, Point majorAxis, Point minorAxis, double startParameter,
                        double endParameter, EntityList& lines) {
  double s = startParameter / kDegree;
  double sweep = endParameter / kDegree - s;
  if (!std::isfinite(majorAxis.x) || !std::isfinite(majorAxis.y) || !std::isfinite(minorAxis.x) ||
      !std::isfinite(minorAxis.y) || !std::isfinite(s) || !std::isfinite(sweep)) {
    return;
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
    const double c = std::cos(radians), n = std::sin(radians);
    return Point{center.x + c * majorAxis.x + n * minorAxis.x,
                 center.y + c * majorAxis.y + n * minorAxis.y};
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
}

std::optional<NurbsCurve> SplineCurve(const DXFSpline& spline) {
  std::optional<NurbsCurve> curve;
  if (!spline.controls.empty()) {
    curve = ControlCurve(spline);
  } else {
    std::optional<std::pair<Point, Point>> tangents;
    if (spline.hasStartTangent && spline.hasEndTangent)
      tangents = std::make_pair(spline.startTangent, spline.endTangent);
    curve = InterpolateFitPoints(spline.fits, tangents);
  }
  return curve;
}

void AppendCurve(const NurbsCurve& curve, std::vector<Entity>& out) {
  const std::size_t bound = std::min<std::size_t>(
      kMaxImportCurvePoints, kMaxImportPiecesPerControlPoint * (curve.points.size() + 1));
  AppendNurbsPieces(curve, kImportCurveTolerance, kCoincidence, bound, out);
}

void AppendSpline(const DXFSpline& spline, std::vector<Entity>& out) {
  if (const std::optional<NurbsCurve> curve = SplineCurve(spline)) AppendCurve(*curve, out);
}

Entity DXFArc(Point center, double radius, double startDegrees, double endDegrees) {
  const ArcEnds ends = ArcFromAngles(center, radius, startDegrees, endDegrees);
  return MakeArc(EntityKind::kArcCounterClockwise, ends.start, ends.end, center);
}

}  // namespace quillane
