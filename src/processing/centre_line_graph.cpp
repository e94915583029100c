// From the medial axis graph to strokes a hand would draw: the stages in order.
#include "processing/centre_line_graph.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "processing/centre_line_stages.h"

namespace quillane {

int AxisGraph::AddNode(Point position, double clearance) {
  nodes.push_back({position, clearance, {}, false});
  return static_cast<int>(nodes.size()) - 1;
}

void AxisGraph::AddEdge(AxisEdge edge) {
  const int id = static_cast<int>(edges.size());
  nodes[edge.a].edges.push_back(id);
  nodes[edge.b].edges.push_back(id);
  edges.push_back(std::move(edge));
}

EntityList StrokesOfAxis(AxisGraph& graph, const CentreOutline& outline,
                         const CentreLineOptions& options) {
  using namespace centre_line;
  PruneAxis(graph);
  const std::vector<Dot> dots = TakeDots(graph, outline);
  const Partners partner = PairBranches(graph);
  std::vector<Stroke> strokes = TraceStrokes(graph, partner);
  // Round terminals are cut back to the pen's centre first: a crossing near one is drawn across
  // to where the pen stopped, not out into the terminal's edge.
  for (Stroke& stroke : strokes) {
    if (stroke.closed || stroke.points.size() < 2) continue;
    auto& p = stroke.points;
    auto& r = stroke.clearance;
    if (stroke.freeEnd) TrimRoundEnd(p, r);
    if (stroke.freeStart) {
      const std::size_t before = p.size();
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      TrimRoundEnd(p, r);
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      // The crossings it passes are counted from its start.
      for (auto& pass : stroke.passes) pass.first -= std::min(pass.first, before - p.size());
    }
  }
  const Chords chords = StraightenCrossings(strokes, graph, outline);

  EntityList out;
  std::int32_t chain = 0;
  auto emit = [&](const std::vector<std::vector<Point>>& pieces, bool closed) {
    EntityList stroke;
    for (const std::vector<Point>& piece : pieces) {
      std::vector<Point> points = Resample(piece, closed && pieces.size() == 1);
      if (closed && pieces.size() == 1) points.back() = points.front();
      Smooth(points, closed && pieces.size() == 1);
      EntityList lines;
      points = Simplify(points, kPlotterSimplifyShare * ArcFitTolerance(options.arcFit));
      for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i - 1] != points[i]) lines.push_back(MakeLine(points[i - 1], points[i]));
      }
      lines = FitStroke(lines, points, options);
      stroke.insert(stroke.end(), lines.begin(), lines.end());
    }
    if (stroke.empty()) return;
    ++chain;
    for (Entity& e : stroke) {
      e.chain = chain;
      e.selected = false;
      if (!e.IsArc()) e.kind = EntityKind::kLine;
      out.push_back(e);
    }
  };
  for (Stroke& stroke : strokes) {
    if (stroke.points.size() < 2) continue;
    if (stroke.closed) StartLoopWhereStraight(stroke.points, stroke.clearance);
    const std::vector<Corner> corners = SharpenCorners(stroke.points, stroke.clearance, outline);
    if (stroke.closed && !corners.empty()) {
      // A loop with corners is drawn from one of them, each piece between two corners whole.
      const auto k = std::find(stroke.points.begin(), stroke.points.end(), corners.front().at);
      StartLoopAt(stroke.points, stroke.clearance,
                  static_cast<std::size_t>(k - stroke.points.begin()));
    }
    if (!stroke.closed) {
      auto& p = stroke.points;
      auto& r = stroke.clearance;
      MeetCrossing(p, r, stroke.endNode, graph, chords, outline);
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      MeetCrossing(p, r, stroke.startNode, graph, chords, outline);
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      if (stroke.freeEnd) ExtendCutEnd(p, r, outline);
      if (stroke.freeStart) {
        std::reverse(p.begin(), p.end());
        std::reverse(r.begin(), r.end());
        ExtendCutEnd(p, r, outline);
        std::reverse(p.begin(), p.end());
        std::reverse(r.begin(), r.end());
      }
    }
    // Pieces between corners are smoothed apart so the corners stay sharp; a splitting corner
    // ends one stroke and starts the next (a loop with corners starts at one, so its pieces are
    // all open).
    std::vector<std::vector<Point>> pieces(1);
    for (Point q : stroke.points) {
      pieces.back().push_back(q);
      const auto corner =
          std::find_if(corners.begin(), corners.end(), [q](const Corner& c) { return c.at == q; });
      if (corner == corners.end() || q == stroke.points.back() || q == stroke.points.front()) {
        continue;
      }
      if (corner->split) {
        emit(pieces, false);
        pieces.assign(1, {});
      } else {
        pieces.emplace_back();
      }
      pieces.back().push_back(q);
    }
    emit(pieces, stroke.closed && corners.empty());
  }
  for (const Dot& dot : dots) emit({dot.points}, dot.closed);
  return out;
}

}  // namespace quillane
