// The outline the centre lines are found in, as the stroke finding asks about it: how far a point
// is from it and where a ray first meets it, answered through a box tree so that a glyph of many
// outline points costs no more per question than a plain one.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "geometry/primitives.h"
#include "processing/box_index.h"

namespace quillane {

class CentreOutline {
 public:
  // `segments` ring by ring, each ring's segments in order, each ending where the next starts.
  explicit CentreOutline(std::vector<Segment> segments);

  const std::vector<Segment>& Segments() const { return segments_; }
  std::size_t Size() const { return segments_.size(); }
  const Segment& operator[](std::size_t i) const { return segments_[i]; }
  // The segment after and before segment i round its ring.
  std::size_t Next(std::size_t i) const { return next_[i]; }
  std::size_t Previous(std::size_t i) const { return previous_[i]; }

  // The distance from p to the nearest segment (infinity when there are none).
  double Clearance(Point p) const;
  // How far along the ray from `origin` in the unit direction `u` it first meets a segment, and
  // which segment; infinity and Size() when it meets none.
  std::pair<double, std::size_t> RayHit(Point origin, Point u) const;

 private:
  std::vector<Segment> segments_;
  std::vector<std::size_t> next_;
  std::vector<std::size_t> previous_;
  BoxIndex index_;
  Box bounds_;
};

}  // namespace quillane
