// The medial axis as a graph of polylines between junctions and free ends, and how it becomes
// strokes: pruning corner branches, merging the forks of a crossing, pairing the branches that
// run straight on through a junction, drawing cut ends out to the outline.
#pragma once

#include <vector>

#include "geometry/primitives.h"
#include "processing/centre_line_outline.h"
#include "processing/centre_lines.h"

namespace quillane {

// A piece of the axis from node a to node b; every point carries its clearance (the distance to
// the outline, the local stroke half-width).
struct AxisEdge {
  int a = -1;
  int b = -1;
  std::vector<Point> points;
  std::vector<double> clearance;
  bool alive = true;
};

struct AxisNode {
  Point position;
  double clearance = 0.0;
  std::vector<int> edges;  // a loop from the node to itself is listed twice
  // The whole axis of its piece of ink, a point: a disc or a regular polygon, whose diagram edges
  // all run into the outline's corners.
  bool alone = false;
};

struct AxisGraph {
  std::vector<AxisNode> nodes;
  std::vector<AxisEdge> edges;

  int AddNode(Point position, double clearance);
  void AddEdge(AxisEdge edge);
};

// The strokes of an axis graph inside `outline` (its segments in drawing units), one chain each.
EntityList StrokesOfAxis(AxisGraph& graph, const CentreOutline& outline,
                         const CentreLineOptions& options);

}  // namespace quillane
