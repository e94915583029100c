// The stages that turn the medial axis graph into strokes, shared by their files: pruning the
// graph (centre_line_prune.cpp), pairing branches at junctions and tracing strokes through them
// (centre_line_junctions.cpp), the strokes' free ends (centre_line_ends.cpp), and their corners,
// smoothing and arcs (centre_line_shape.cpp). Internal to the centre-line module.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "model/entity.h"
#include "processing/centre_line_graph.h"
#include "processing/centre_line_outline.h"
#include "processing/centre_lines.h"

namespace quillane::centre_line {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

double Length(const std::vector<Point>& points);
// The direction an edge leaves its end (0 at node a, 1 at b) in, judged `reach` along it.
std::pair<double, double> Leaving(const AxisEdge& edge, int end, double reach);
std::optional<Point> LineCrossing(Point a, Point b, Point c, Point d);

// --- Pruning (centre_line_prune.cpp) --------------------------------------------------------
// Corner and bump branches pruned, corner tips dropped, the forks of crossings merged.
void PruneAxis(AxisGraph& graph);
void RemoveAxisEdge(AxisGraph& graph, int e);

struct Dot {
  std::vector<Point> points;
  bool closed = false;
};

// The pieces of ink that are dots, taken off the graph.
std::vector<Dot> TakeDots(AxisGraph& g, const CentreOutline& outline);

// --- Junctions (centre_line_junctions.cpp) --------------------------------------------------
struct EdgeEnd {
  int edge = -1;
  int end = 0;  // 0 at the edge's node a, 1 at b
};

using Partners = std::vector<std::array<EdgeEnd, 2>>;

Partners PairBranches(const AxisGraph& g);

struct Stroke {
  std::vector<Point> points;
  std::vector<double> clearance;
  bool closed = false;
  bool freeStart = false;  // the ends that are free ends of the axis, not junctions
  bool freeEnd = false;
  int startNode = -1;
  int endNode = -1;
  std::vector<std::pair<std::size_t, int>> passes;  // (point index, node) where it crosses one
};

std::vector<Stroke> TraceStrokes(const AxisGraph& g, const Partners& partner);

// The chords each junction's strokes are drawn across it by.
using Chords = std::vector<std::vector<Segment>>;
Chords StraightenCrossings(std::vector<Stroke>& strokes, const AxisGraph& g,
                           const CentreOutline& outline);
// The stroke's end (its last point) at junction `node` moved onto a chord through it.
void MeetCrossing(std::vector<Point>& p, std::vector<double>& r, int node, const AxisGraph& g,
                  const Chords& chords, const CentreOutline& outline);

// --- Ends (centre_line_ends.cpp) ------------------------------------------------------------
double RayHit(Point origin, double dx, double dy, const CentreOutline& outline);
void ExtendCutEnd(std::vector<Point>& points, std::vector<double>& r, const CentreOutline& outline);
void TrimRoundEnd(std::vector<Point>& p, std::vector<double>& r);
bool SquareEnd(Point at, Point u, double pen, const CentreOutline& outline);

// --- Shape (centre_line_shape.cpp) ----------------------------------------------------------
std::vector<Point> Resample(const std::vector<Point>& points, bool closed);
void Smooth(std::vector<Point>& p, bool closed);
struct Corner {
  Point at;
  bool split = false;
};

// A loop (its first point repeated at its end) made to start at point k, or where it runs
// straightest, so that no corner lies across its ends.
void StartLoopAt(std::vector<Point>& p, std::vector<double>& r, std::size_t k);
void StartLoopWhereStraight(std::vector<Point>& p, std::vector<double>& r);
std::vector<Corner> SharpenCorners(std::vector<Point>& p, std::vector<double>& r,
                                   const CentreOutline& outline);
EntityList FitStroke(const EntityList& lines, const std::vector<Point>& points,
                     const CentreLineOptions& options);
std::vector<Point> Simplify(const std::vector<Point>& p, double tolerance);

}  // namespace quillane::centre_line
