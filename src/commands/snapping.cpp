// Grid snap and ortho.
#include "commands/snapping.h"

#include <cmath>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {

double SnapToInterval(double value, double interval) {
  if (!(interval > 0.0) || !std::isfinite(interval)) return value;
  // Counting whole intervals once, rather than stepping the value and dividing again, keeps a
  // value that already lies on the grid there: 0.3 on a grid of 0.1 divides to 2.9999...96.
  const double q = std::fabs(value) / interval;
  double count = std::trunc(q);
  if (q - count > 0.5) count += 1.0;
  return std::copysign(count * interval, value);
}

void GridSnap(const GeneralSettings& general, double& x, double& y) {
  if (!general.snapOn) return;
  x = SnapToInterval(x, general.gridX);
  y = SnapToInterval(y, general.gridY);
}

Point GridSnap(const GeneralSettings& general, Point p) {
  GridSnap(general, p.x, p.y);
  return p;
}

void OrthoSnap(Point base, Point& p, double orthoAngle) {
  if (!(orthoAngle > 0.0) || !std::isfinite(orthoAngle)) return;
  const double degrees = PointAngle(base, p) / kDegree;
  const double r = degrees / orthoAngle;
  const double turned =
      (r - std::trunc(r) > 0.5 ? std::trunc(r) + 1.0 : std::trunc(r)) * orthoAngle;
  p = PolarPoint(base, Distance(base, p), turned * kDegree);
}

Point WithOrtho(const PointInput& input, Point base, double orthoAngle) {
  Point p = input.snapped;
  if (!input.typed && !input.objectSnapped && (input.shift & 1) != 0) {
    OrthoSnap(base, p, orthoAngle);
  }
  return p;
}

}  // namespace quillane
