// Ellipse shapes and their chords; the walk follows the kernel's arc chords, with x stretched.
#include "commands/ellipse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands/command_engine.h"
#include "geometry/arc_fitting.h"
#include "geometry/tolerances.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// Resolution 100 would ask for no deviation at all; the kernel's chord-height clamps apply.
constexpr double kResolutionScale = 1000.0;
constexpr int kFullResolution = 100;

EllipseShape WholeEllipse(Point center, double ry, double ratio) {
  const Point top{center.x, center.y + ry};
  return {ArcRecord{top, top, center, ry, EntityKind::kArcClockwise}, ratio};
}

// The angle step whose chord strays `height` from a circle of radius r. Tiny ellipses, whose
// radius is not much larger than the height, would get a step near a full turn and collapse to
// a line or two; a quarter turn keeps at least a diamond.
double ChordStep(double r, double height) {
  const double step = std::fabs(2.0 * ArcCos((r - height) / r));
  // So large a radius that (r − height)/r rounds to 1: no step at all, only the closing chord.
  if (!(step > 0.0)) return std::numeric_limits<double>::infinity();
  return std::min(step, kQuarterTurn);
}

}  // namespace

std::optional<EllipseShape> EllipseFromCenter(Point center, Point corner) {
  const double dx = corner.x - center.x;
  const double dy = corner.y - center.y;
  if (!(std::fabs(dx) > 0.0) || !(std::fabs(dy) > 0.0)) return std::nullopt;
  return WholeEllipse(center, std::fabs(dy), dx / dy);
}

std::optional<EllipseShape> EllipseFromCorners(Point c1, Point c2) {
  const double ry = std::fabs(c2.y - c1.y) / 2.0;
  if (!(std::fabs(c2.x - c1.x) > 0.0) || !(ry > 0.0)) return std::nullopt;
  const Point middle{(c1.x + c2.x) / 2.0, (c1.y + c2.y) / 2.0};
  return WholeEllipse(middle, ry, (c2.x - c1.x) / (c2.y - c1.y));
}

double EllipseChordHeight(int arcResolution) {
  return std::clamp((kFullResolution - arcResolution) / kResolutionScale, kMinChordHeight,
                    kMaxChordHeight);
}

std::size_t AppendEllipseChords(EntityList& list, const EllipseShape& shape, double chordHeight) {
  const ArcRecord& arc = shape.arc;
  const double a1 = PointAngle(arc.center, arc.start);
  const double a2 = PointAngle(arc.center, arc.end);
  const double r = arc.radius == 0.0 ? kZeroRadiusStandIn : arc.radius;
  // The step follows the y semi-axis alone, whatever the stretch in x.
  const double step = ChordStep(r, chordHeight);
  const Point center = arc.center;
  const double rx = r * shape.ratio;
  return AppendChordWalk(list, arc.start, arc.end, a1, a2, arc.kind, step, [=](double t) {
    return Point{center.x + rx * std::cos(t), center.y + r * std::sin(t)};
  });
}

void EllipseToLines(CommandEngine& engine, const EllipseShape& shape) {
  AppendEllipseChords(engine.Entities(), shape, EllipseChordHeight(engine.General().arcResolution));
  if (engine.General().markCenterPoints) engine.MarkCenter(shape.arc.center);
}

}  // namespace quillane
