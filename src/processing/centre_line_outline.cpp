// Nearest-segment and ray questions through the box tree: a search box grown by doubling until
// what it holds answers the question for certain.
#include "processing/centre_line_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillane {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The first search box is this share of the outline's size: a typical stroke's width.
constexpr double kFirstReachShare = 1.0 / 32.0;

std::vector<Box> BoxesOf(const std::vector<Segment>& segments) {
  std::vector<Box> boxes;
  boxes.reserve(segments.size());
  for (const Segment& s : segments) {
    Box box{s.start, s.start};
    WidenBox(box, s.end);
    boxes.push_back(box);
  }
  return boxes;
}

std::vector<std::size_t> NextInRing(const std::vector<Segment>& segments) {
  std::vector<std::size_t> next(segments.size());
  std::size_t first = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const bool closes = i + 1 == segments.size() || segments[i + 1].start != segments[i].end;
    next[i] = closes ? first : i + 1;
    if (closes) first = i + 1;
  }
  return next;
}

}  // namespace

CentreOutline::CentreOutline(std::vector<Segment> segments)
    : segments_(std::move(segments)),
      next_(NextInRing(segments_)),
      previous_(segments_.size()),
      index_(BoxesOf(segments_)),
      bounds_{} {
  for (std::size_t i = 0; i < next_.size(); ++i) previous_[next_[i]] = i;
  if (!segments_.empty()) bounds_ = {segments_.front().start, segments_.front().start};
  for (const Segment& s : segments_) {
    WidenBox(bounds_, s.start);
    WidenBox(bounds_, s.end);
  }
}

double CentreOutline::Clearance(Point p) const {
  if (segments_.empty()) return kInfinity;
  const double size = std::max(bounds_.max.x - bounds_.min.x, bounds_.max.y - bounds_.min.y);
  // Beyond this every segment is in the box.
  const double whole = std::max({std::fabs(p.x - bounds_.min.x), std::fabs(p.x - bounds_.max.x),
                                 std::fabs(p.y - bounds_.min.y), std::fabs(p.y - bounds_.max.y)});
  double reach = std::max(size * kFirstReachShare, 1e-9);
  for (;;) {
    double best = kInfinity;
    index_.ForEachOverlapping(
        {{p.x - reach, p.y - reach}, {p.x + reach, p.y + reach}},
        [&](std::size_t i) { best = std::min(best, DistanceToSegment(segments_[i], p)); });
    // A segment nearer than `reach` reaches into the box, so it was among those seen.
    if (best <= reach || reach >= whole) return best;
    reach *= 2.0;
  }
}

std::pair<double, std::size_t> CentreOutline::RayHit(Point origin, Point u) const {
  if (segments_.empty()) return {kInfinity, 0};
  const double size = std::max(bounds_.max.x - bounds_.min.x, bounds_.max.y - bounds_.min.y);
  const double whole = std::hypot(
      std::max(std::fabs(origin.x - bounds_.min.x), std::fabs(origin.x - bounds_.max.x)),
      std::max(std::fabs(origin.y - bounds_.min.y), std::fabs(origin.y - bounds_.max.y)));
  double reach = std::max(size * kFirstReachShare, 1e-9);
  for (;;) {
    Box box{origin, origin};
    WidenBox(box, {origin.x + reach * u.x, origin.y + reach * u.y});
    double best = kInfinity;
    std::size_t at = segments_.size();
    index_.ForEachOverlapping(box, [&](std::size_t i) {
      const Segment& s = segments_[i];
      const double ex = s.end.x - s.start.x;
      const double ey = s.end.y - s.start.y;
      const double denom = u.x * ey - u.y * ex;
      if (denom == 0.0) return;
      const double wx = s.start.x - origin.x;
      const double wy = s.start.y - origin.y;
      const double t = (wx * ey - wy * ex) / denom;
      const double v = (wx * u.y - wy * u.x) / denom;
      // Equal distances go to the lower index, as a scan in order would.
      if (t > 0.0 && v >= 0.0 && v <= 1.0 && (t < best || (t == best && i < at))) {
        best = t;
        at = i;
      }
    });
    // A crossing within `reach` lies in the box, so none nearer was missed.
    if (best <= reach || reach >= whole) return {best, at};
    reach *= 2.0;
  }
}

}  // namespace quillane
