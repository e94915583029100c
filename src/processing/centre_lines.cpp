// Centre lines from the Voronoi diagram of the outline's segments: the diagram's edges inside the
// shape are its medial axis, which is pruned of corner branches, joined into strokes, drawn out
// to cut ends, smoothed and fitted with arcs.
#include "processing/centre_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <boost/polygon/polygon.hpp>
#include <boost/polygon/voronoi.hpp>

#include "processing/centre_line_graph.h"

namespace quillane {
namespace {

namespace bp = boost::polygon;
using IPoint = bp::point_data<int>;
using ISegment = bp::segment_data<int>;
using Diagram = bp::voronoi_diagram<double>;

// Voronoi works on integers: the shape is centred and scaled so that its larger half-extent
// spans this many steps, far below where the diagram's predicates lose exactness.
constexpr double kGridHalfExtent = 1 << 20;
// A diagram vertex within this many grid steps of the outline lies on it (a convex corner).
constexpr double kOnOutline = 0.5;
// Parabolic edges (between a reflex corner and a side) are sampled at this many grid steps.
constexpr double kParabolaStepShare = 1.0 / 200.0;

struct Grid {
  double cx = 0.0;
  double cy = 0.0;
  double scale = 1.0;

  IPoint ToGrid(Point p) const {
    return IPoint(static_cast<int>(std::lround((p.x - cx) * scale)),
                  static_cast<int>(std::lround((p.y - cy) * scale)));
  }
  Point FromGrid(double x, double y) const { return {x / scale + cx, y / scale + cy}; }
};

std::optional<Grid> FitGrid(const std::vector<PointRing>& rings) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (const PointRing& ring : rings) {
    for (Point p : ring) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  const double half = std::max(maxX - minX, maxY - minY) / 2.0;
  if (!(half > 0.0) || !std::isfinite(half)) return std::nullopt;
  return Grid{(minX + maxX) / 2.0, (minY + maxY) / 2.0, kGridHalfExtent / half};
}

double SignedArea(const std::vector<IPoint>& ring) {
  double area = 0.0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    area += static_cast<double>(ring[j].x()) * ring[i].y() -
            static_cast<double>(ring[i].x()) * ring[j].y();
  }
  return area / 2.0;
}

// The filled shape, even-odd, as segments with the inside on their left: the rings are combined
// by exclusive or, which also untangles overlapping and self-crossing contours so the diagram
// gets segments that meet only at their ends.
struct Shape {
  std::vector<ISegment> segments;
  std::vector<std::size_t> rings;  // where each ring's segments begin
};

Shape ShapeSegments(const std::vector<PointRing>& rings, const Grid& grid) {
  using namespace bp::operators;
  bp::polygon_set_data<int> shape;
  for (const PointRing& ring : rings) {
    std::vector<IPoint> points;
    for (Point p : ring) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      const IPoint q = grid.ToGrid(p);
      if (points.empty() || points.back() != q) points.push_back(q);
    }
    while (points.size() > 1 && points.front() == points.back()) points.pop_back();
    if (points.size() < 3) continue;
    bp::polygon_data<int> polygon;
    polygon.set(points.begin(), points.end());
    shape ^= polygon;
  }
  std::vector<bp::polygon_with_holes_data<int>> pieces;
  shape.get(pieces);

  Shape out;
  auto add = [&out](std::vector<IPoint> ring, bool outer) {
    if (ring.size() < 3) return;
    if ((SignedArea(ring) > 0.0) != outer) std::reverse(ring.begin(), ring.end());
    const std::size_t first = out.segments.size();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const IPoint a = ring[i];
      const IPoint b = ring[(i + 1) % ring.size()];
      if (a != b) out.segments.emplace_back(a, b);
    }
    if (out.segments.size() > first) out.rings.push_back(first);
  };
  for (const auto& piece : pieces) {
    add(std::vector<IPoint>(piece.begin(), piece.end()), true);
    for (auto hole = piece.begin_holes(); hole != piece.end_holes(); ++hole) {
      add(std::vector<IPoint>(hole->begin(), hole->end()), false);
    }
  }
  return out;
}

struct Vec {
  double x;
  double y;
};

Vec Of(const IPoint& p) {
  return {static_cast<double>(p.x()), static_cast<double>(p.y())};
}

double Cross(Vec a, Vec b) {
  return a.x * b.y - a.y * b.x;
}

double SegmentDistance(Vec p, Vec a, Vec b) {
  const Vec d{b.x - a.x, b.y - a.y};
  const double len2 = d.x * d.x + d.y * d.y;
  double t = len2 > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
}

class AxisBuilder {
 public:
  // The segments come ring by ring, each ring's segments in order, each ending where the next
  // starts; `rings` says where each ring begins.
  AxisBuilder(const std::vector<ISegment>& segments, const std::vector<std::size_t>& rings,
              const Grid& grid)
      : segments_(segments), grid_(grid), next_(segments.size()), previous_(segments.size()) {
    for (std::size_t k = 0; k < rings.size(); ++k) {
      const std::size_t first = rings[k];
      const std::size_t end = k + 1 < rings.size() ? rings[k + 1] : segments.size();
      for (std::size_t i = first; i < end; ++i) {
        next_[i] = i + 1 < end ? i + 1 : first;
        previous_[next_[i]] = i;
      }
    }
    std::unordered_map<std::int64_t, int> starts;
    for (const ISegment& s : segments) ++starts[Key(s.low())];
    for (const auto& [key, count] : starts) {
      if (count > 1) shared_.insert(key);
    }
  }

  AxisGraph Build() {
    Diagram diagram;
    bp::construct_voronoi(segments_.begin(), segments_.end(), &diagram);
    AxisGraph graph;
    for (const auto& edge : diagram.edges()) {
      // Each edge comes with its twin; take the one of lower address.
      if (&edge > edge.twin() || !edge.is_primary() || edge.is_infinite()) continue;
      const Vec v0{edge.vertex0()->x(), edge.vertex0()->y()};
      const Vec v1{edge.vertex1()->x(), edge.vertex1()->y()};
      const double r0 = Clearance(*edge.cell(), v0);
      const double r1 = Clearance(*edge.cell(), v1);
      // Edges that touch the outline run into convex corners; the rest lie wholly on one side.
      if (r0 < kOnOutline || r1 < kOnOutline) continue;
      if (!Inside(edge, {(v0.x + v1.x) / 2.0, (v0.y + v1.y) / 2.0})) continue;
      AxisEdge out;
      out.a = NodeOf(graph, edge.vertex0(), v0, r0);
      out.b = NodeOf(graph, edge.vertex1(), v1, r1);
      if (edge.is_curved()) {
        SampleParabola(edge, v0, v1, out);
      } else {
        Push(out, v0, r0);
        Push(out, v1, r1);
      }
      graph.AddEdge(std::move(out));
    }
    for (const auto& vertex : diagram.vertices()) {
      if (nodes_.count(&vertex) != 0 || vertex.incident_edge() == nullptr) continue;
      const auto& edge = *vertex.incident_edge();
      const Vec v{vertex.x(), vertex.y()};
      const double r = Clearance(*edge.cell(), v);
      if (r < kOnOutline || !Inside(edge, v)) continue;
      const int node = NodeOf(graph, &vertex, v, r);
      graph.nodes[node].alone = true;
    }
    return graph;
  }

 private:
  Vec SegStart(std::size_t i) const { return Of(segments_[i].low()); }
  Vec SegEnd(std::size_t i) const { return Of(segments_[i].high()); }

  // Where the cell's site is a point, which of its segment's ends it is.
  Vec SitePoint(const Diagram::cell_type& cell) const {
    return cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT
               ? SegStart(cell.source_index())
               : SegEnd(cell.source_index());
  }

  double Clearance(const Diagram::cell_type& cell, Vec p) const {
    if (cell.contains_point()) {
      const Vec s = SitePoint(cell);
      return std::hypot(p.x - s.x, p.y - s.y);
    }
    return SegmentDistance(p, SegStart(cell.source_index()), SegEnd(cell.source_index()));
  }

  bool Inside(const Diagram::edge_type& edge, Vec mid) const {
    for (const auto* cell : {edge.cell(), edge.twin()->cell()}) {
      if (!cell->contains_segment()) continue;
      const Vec a = SegStart(cell->source_index());
      const Vec b = SegEnd(cell->source_index());
      return Cross({b.x - a.x, b.y - a.y}, {mid.x - a.x, mid.y - a.y}) > 0.0;
    }
    // Both sites are outline corners and `mid` is nearest to them: nothing of the outline lies
    // between it and the corner, so it is inside when it lies in the corner's inner wedge. A
    // corner where rings touch has two wedges; there crossings of a ray to the right are counted.
    const auto& cell = *edge.cell();
    const std::size_t i = cell.source_index();
    const bool start = cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT;
    if (shared_.count(Key(start ? segments_[i].low() : segments_[i].high())) == 0) {
      return InsideAtCorner(cell, mid);
    }
    bool inside = false;
    for (std::size_t k = 0; k < segments_.size(); ++k) {
      const Vec a = SegStart(k);
      const Vec b = SegEnd(k);
      if ((a.y > mid.y) == (b.y > mid.y)) continue;
      const double x = a.x + (mid.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (x > mid.x) inside = !inside;
    }
    return inside;
  }

  static std::int64_t Key(const IPoint& p) {
    return static_cast<std::int64_t>(p.x()) * (std::int64_t{1} << 32) +
           static_cast<std::uint32_t>(p.y());
  }

  // The wedge between the two outline segments that meet at a point site, the inside on their
  // left: at a convex corner the point must be left of both, at a reflex one left of either.
  bool InsideAtCorner(const Diagram::cell_type& cell, Vec p) const {
    const std::size_t i = cell.source_index();
    const bool start = cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT;
    const std::size_t in = start ? previous_[i] : i;
    const std::size_t out = start ? i : next_[i];
    const Vec corner = SitePoint(cell);
    const Vec a = SegStart(in);
    const Vec b = SegEnd(out);
    const Vec dIn{corner.x - a.x, corner.y - a.y};
    const Vec dOut{b.x - corner.x, b.y - corner.y};
    const Vec v{p.x - corner.x, p.y - corner.y};
    const bool leftOfIn = Cross(dIn, v) > 0.0;
    const bool leftOfOut = Cross(dOut, v) > 0.0;
    return Cross(dIn, dOut) >= 0.0 ? leftOfIn && leftOfOut : leftOfIn || leftOfOut;
  }

  // The edge between a corner (focus) and a side (directrix) is a parabola; sampled in the
  // side's own frame, where it is h = ((u - uf)² + hf²) / (2 hf).
  void SampleParabola(const Diagram::edge_type& edge, Vec v0, Vec v1, AxisEdge& out) const {
    const auto& pointCell = edge.cell()->contains_point() ? *edge.cell() : *edge.twin()->cell();
    const auto& segmentCell = edge.cell()->contains_point() ? *edge.twin()->cell() : *edge.cell();
    const Vec focus = SitePoint(pointCell);
    const Vec a = SegStart(segmentCell.source_index());
    const Vec b = SegEnd(segmentCell.source_index());
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const Vec d{(b.x - a.x) / len, (b.y - a.y) / len};
    const Vec n{-d.y, d.x};
    auto u = [&](Vec p) { return (p.x - a.x) * d.x + (p.y - a.y) * d.y; };
    const double uf = u(focus);
    const double hf = (focus.x - a.x) * n.x + (focus.y - a.y) * n.y;
    const double u0 = u(v0);
    const double u1 = u(v1);
    const double step = kGridHalfExtent * kParabolaStepShare;
    const int count = std::clamp(static_cast<int>(std::fabs(u1 - u0) / step), 1, 64);
    Push(out, v0, Clearance(pointCell, v0));
    for (int i = 1; i < count; ++i) {
      const double ui = u0 + (u1 - u0) * i / count;
      const double hi = ((ui - uf) * (ui - uf) + hf * hf) / (2.0 * hf);
      const Vec p{a.x + ui * d.x + hi * n.x, a.y + ui * d.y + hi * n.y};
      Push(out, p, Clearance(pointCell, p));
    }
    Push(out, v1, Clearance(pointCell, v1));
  }

  void Push(AxisEdge& out, Vec p, double clearance) const {
    out.points.push_back(grid_.FromGrid(p.x, p.y));
    out.clearance.push_back(clearance / grid_.scale);
  }

  int NodeOf(AxisGraph& graph, const Diagram::vertex_type* vertex, Vec p, double clearance) {
    auto [it, added] = nodes_.try_emplace(vertex, 0);
    if (added) it->second = graph.AddNode(grid_.FromGrid(p.x, p.y), clearance / grid_.scale);
    return it->second;
  }

  const std::vector<ISegment>& segments_;
  const Grid& grid_;
  std::vector<std::size_t> next_;
  std::vector<std::size_t> previous_;
  std::unordered_set<std::int64_t> shared_;  // corners where rings touch
  std::unordered_map<const Diagram::vertex_type*, int> nodes_;
};

}  // namespace

EntityList CentreLines(const std::vector<PointRing>& rings, const CentreLineOptions& options) {
  const std::optional<Grid> grid = FitGrid(rings);
  if (!grid) return {};
  const Shape shape = ShapeSegments(rings, *grid);
  const std::vector<ISegment>& segments = shape.segments;
  if (segments.size() < 3) return {};

  std::vector<Segment> outline;
  outline.reserve(segments.size());
  for (const ISegment& s : segments) {
    outline.push_back(
        {grid->FromGrid(s.low().x(), s.low().y()), grid->FromGrid(s.high().x(), s.high().y())});
  }
  AxisGraph graph = AxisBuilder(segments, shape.rings, *grid).Build();
  return StrokesOfAxis(graph, CentreOutline(std::move(outline)), options);
}

EntityList CentreLinesOfContours(const EntityList& contours, const CentreLineOptions& options) {
  std::vector<PointRing> rings;
  std::size_t i = 0;
  while (i < contours.size()) {
    PointRing ring;
    const std::int32_t chain = contours[i].chain;
    for (; i < contours.size() && contours[i].chain == chain; ++i) {
      const Entity& e = contours[i];
      if (e.IsArc()) {
        EntityList chords;
        ArcToSegments(chords, ToArcRecord(e), kMaxChordHeight / 10.0);
        for (const Entity& c : chords) ring.push_back(c.start);
      } else {
        ring.push_back(e.start);
      }
    }
    rings.push_back(std::move(ring));
  }
  return CentreLines(rings, options);
}

}  // namespace quillane
