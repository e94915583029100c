// The free ends of strokes: cut ends drawn out to the outline, round terminals cut back to the
// pen's centre.
#include "processing/centre_line_stages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

namespace quillane::centre_line {
double RayHit(Point origin, double dx, double dy, const CentreOutline& outline) {
  return outline.RayHit(origin, {dx, dy}).first;
}

// The axis stops half a stroke width short of a square-cut end (the disc that fits there
// touches the cut); a hand draws on to the edge. A round end is the pen's own footprint, so the
// stroke already ends where the pen stopped.
void ExtendCutEnd(std::vector<Point>& points, std::vector<double>& r,
                  const CentreOutline& outline) {
  const double clearance = r.back();
  const Point end = points.back();
  const double reach = std::max(clearance, kCentreSampleStep);
  Point back = points.front();
  double walked = 0.0;
  for (std::size_t i = points.size() - 1; i > 0; --i) {
    walked += Distance(points[i], points[i - 1]);
    back = points[i - 1];
    if (walked >= reach) break;
  }
  const double len = Distance(back, end);
  if (len <= 0.0) return;
  const double dx = (end.x - back.x) / len;
  const double dy = (end.y - back.y) / len;
  const double c = std::sqrt(0.5);
  const double left = RayHit(end, c * dx - c * dy, c * dx + c * dy, outline);
  const double right = RayHit(end, c * dx + c * dy, -c * dx + c * dy, outline);
  if (std::max(left, right) <= kCentreCutEnd * clearance) return;
  const double ahead = RayHit(end, dx, dy, outline);
  if (ahead < 2.0 * kCentreCutEnd * clearance) {
    points.push_back({end.x + dx * ahead, end.y + dy * ahead});
    r.push_back(clearance);
  }
}

// A round terminal is the pen's own disc. Flattened into short lines that are not all the same
// (as a font's curves are), it sends the axis on from the disc's centre out towards one of its
// corners, wandering sideways, the clearance falling as fast as the axis leaves the centre. The
// pen stopped at the centre: the end is cut back to where the clearance stops rising that fast.
// A long such run is a tapering stroke's own point, not a terminal, and stays.
void TrimRoundEnd(std::vector<Point>& p, std::vector<double>& r) {
  const std::size_t n = p.size();
  std::size_t keep = n - 1;
  double walked = 0.0;
  for (std::size_t i = n - 1; i > 0; --i) {
    const double step = Distance(p[i], p[i - 1]);
    if (r[i - 1] - r[i] < kCentreTerminalSlope * step) break;
    walked += step;
    keep = i - 1;
  }
  if (keep == n - 1 || keep == 0 || walked > kCentreTerminalReach * r[keep]) return;
  p.resize(keep + 1);
  r.resize(keep + 1);
}

// Whether the ink ahead of `at` (direction u) is cut square across rather than rounded by the
// pen: 45° off to both sides the edge lies farther than a round end's. (A bend of a curve has
// the edge far on its outer side only.)
bool SquareEnd(Point at, Point u, double pen, const CentreOutline& outline) {
  const double c = std::sqrt(0.5);
  const double left = RayHit(at, c * u.x - c * u.y, c * u.x + c * u.y, outline);
  const double right = RayHit(at, c * u.x + c * u.y, -c * u.x + c * u.y, outline);
  return std::min(left, right) > kCentreCutEnd * pen;
}

}  // namespace quillane::centre_line
