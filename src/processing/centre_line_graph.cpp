// From the medial axis graph to strokes a hand would draw.
#include "processing/centre_line_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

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

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

double Length(const std::vector<Point>& points) {
  double total = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
  return total;
}

void Reverse(AxisEdge& edge) {
  std::swap(edge.a, edge.b);
  std::reverse(edge.points.begin(), edge.points.end());
  std::reverse(edge.clearance.begin(), edge.clearance.end());
}

// The direction an edge leaves its end in, judged some way out so the bend every branch makes
// near a junction does not count.
std::pair<double, double> Leaving(const AxisEdge& edge, int end, double reach) {
  const auto n = edge.points.size();
  auto at = [&](std::size_t i) { return end == 0 ? edge.points[i] : edge.points[n - 1 - i]; };
  const Point origin = at(0);
  Point far = at(n - 1);
  double walked = 0.0;
  for (std::size_t i = 1; i < n; ++i) {
    walked += Distance(at(i - 1), at(i));
    if (walked >= reach) {
      far = at(i);
      break;
    }
  }
  const double len = Distance(origin, far);
  if (len <= 0.0) return {0.0, 0.0};
  return {(far.x - origin.x) / len, (far.y - origin.y) / len};
}

// The graph operations the stroke finding needs, keeping the node lists true.
class AxisEditor {
 public:
  explicit AxisEditor(AxisGraph& graph) : g_(graph) {}

  int Degree(int node) const { return static_cast<int>(g_.nodes[node].edges.size()); }

  void Remove(int e) {
    AxisEdge& edge = g_.edges[e];
    edge.alive = false;
    for (int node : {edge.a, edge.b}) {
      auto& list = g_.nodes[node].edges;
      const auto it = std::find(list.begin(), list.end(), e);
      if (it != list.end()) list.erase(it);
    }
  }

  // A node that only passes the axis on joins its two edges into one.
  void MergeThrough(int n) {
    auto& list = g_.nodes[n].edges;
    if (list.size() != 2 || list[0] == list[1]) return;
    const int e1 = list[0];
    const int e2 = list[1];
    AxisEdge& first = g_.edges[e1];
    AxisEdge& second = g_.edges[e2];
    if (first.b != n) Reverse(first);
    if (second.a != n) Reverse(second);
    first.points.insert(first.points.end(), second.points.begin() + 1, second.points.end());
    first.clearance.insert(first.clearance.end(), second.clearance.begin() + 1,
                           second.clearance.end());
    first.b = second.b;
    auto& far = g_.nodes[second.b].edges;
    *std::find(far.begin(), far.end(), e2) = e1;
    second.alive = false;
    list.clear();
  }

  void MergeAllPassing() {
    for (int n = 0; n < static_cast<int>(g_.nodes.size()); ++n) MergeThrough(n);
  }

  // Free branches shorter than the junction they leave is wide reach into corners or bumps, and so
  // do short ones that run out onto the outline itself (a stroke ends a pen radius inside it);
  // the shortest goes first, since removing it may turn its junction into a plain bend.
  void Prune() {
    // Removing a branch changes only the edges at its junction, so those alone are offered
    // again; an offer that has gone stale is checked when it comes up.
    Queue queue;
    for (int e = 0; e < static_cast<int>(g_.edges.size()); ++e) Offer(queue, e, PruneLength(e));
    while (!queue.empty()) {
      const auto [length, e] = queue.top();
      queue.pop();
      const std::optional<double> now = PruneLength(e);
      if (!now) continue;
      if (*now != length) {
        queue.emplace(*now, e);
        continue;
      }
      const AxisEdge& edge = g_.edges[e];
      const int junction = Degree(edge.a) == 1 ? edge.b : edge.a;
      const std::vector<int> touched = g_.nodes[junction].edges;
      Remove(e);
      MergeThrough(junction);
      for (int f : touched) Offer(queue, f, PruneLength(f));
    }
  }

  // At a sharp corner the axis forks: two branches run on along the sides and a short one points
  // into the corner's tip. The tip branch goes, so the two sides become one bend (sharpened
  // later); a long branch there is a stroke of its own (the stem of a Y) and stays.
  void DropCornerTips() {
    for (int n = 0; n < static_cast<int>(g_.nodes.size()); ++n) {
      const AxisNode& node = g_.nodes[n];
      if (node.edges.size() != 3) continue;
      const std::vector<int> ids = node.edges;
      if (ids[0] == ids[1] || ids[1] == ids[2] || ids[0] == ids[2]) continue;
      std::array<std::pair<double, double>, 3> dirs;
      for (int i = 0; i < 3; ++i) {
        const AxisEdge& e = g_.edges[ids[i]];
        dirs[i] = Leaving(e, e.a == n ? 0 : 1, 2.0 * node.clearance);
      }
      for (int i = 0; i < 3; ++i) {
        const AxisEdge& tip = g_.edges[ids[i]];
        const int far = tip.a == n ? tip.b : tip.a;
        if (Degree(far) != 1 || Length(tip.points) > kCentreTipLength * node.clearance) continue;
        const auto& d1 = dirs[(i + 1) % 3];
        const auto& d2 = dirs[(i + 2) % 3];
        const double opening =
            std::acos(std::clamp(d1.first * d2.first + d1.second * d2.second, -1.0, 1.0));
        const double bx = -(d1.first + d2.first);
        const double by = -(d1.second + d2.second);
        const double blen = std::hypot(bx, by);
        if (opening > kCentreSharpOpening || blen <= 0.0) continue;
        const double towards =
            std::acos(std::clamp((bx * dirs[i].first + by * dirs[i].second) / blen, -1.0, 1.0));
        if (towards > kCentreTipAim) continue;
        const double tipWidth = tip.a == n ? tip.clearance.back() : tip.clearance.front();
        if (tipWidth >= kCentreRoundTip * node.clearance) {
          // The pen's own round end: it went out to the tip and came back, each side drawing it.
          SplitRetrace(ids[i], far);
        } else {
          Remove(ids[i]);
          g_.nodes[far].edges.clear();
          MergeThrough(n);
        }
        break;
      }
    }
  }

  // The tip edge drawn twice, out and back, ending at two free ends in the same place.
  void SplitRetrace(int e, int far) {
    AxisEdge copy = g_.edges[e];
    const int twin = g_.AddNode(g_.nodes[far].position, g_.nodes[far].clearance);
    if (copy.a == far) copy.a = twin;
    if (copy.b == far) copy.b = twin;
    g_.AddEdge(std::move(copy));
  }

  // The two forks an oblique crossing makes on the axis become one junction at their middle.
  void MergeJunctions() {
    Queue queue;
    for (int e = 0; e < static_cast<int>(g_.edges.size()); ++e) Offer(queue, e, MergeLength(e));
    while (!queue.empty()) {
      const auto [length, e] = queue.top();
      queue.pop();
      const std::optional<double> now = MergeLength(e);
      if (!now) continue;
      if (*now != length) {
        queue.emplace(*now, e);
        continue;
      }
      const int keep = g_.edges[e].a;
      Contract(e, length);
      // The kept node moved and took in the other's edges: only those changed.
      const std::vector<int> touched = g_.nodes[keep].edges;
      for (int f : touched) Offer(queue, f, MergeLength(f));
    }
  }

 private:
  // Candidates by length, the shortest first and equal lengths by edge number.
  using Queue = std::priority_queue<std::pair<double, int>, std::vector<std::pair<double, int>>,
                                    std::greater<>>;

  static void Offer(Queue& queue, int e, std::optional<double> length) {
    if (length) queue.emplace(*length, e);
  }

  // The length of a free branch that is a corner's or a bump's and not a stroke's: shorter than
  // the junction it leaves is wide, or short and running out onto the outline itself (a stroke
  // ends a pen radius inside it); nothing for any other edge.
  std::optional<double> PruneLength(int e) const {
    const AxisEdge& edge = g_.edges[e];
    if (!edge.alive || edge.a == edge.b) return std::nullopt;
    int junction = -1;
    if (Degree(edge.a) == 1 && Degree(edge.b) >= 3) junction = edge.b;
    if (Degree(edge.b) == 1 && Degree(edge.a) >= 3) junction = edge.a;
    if (junction < 0) return std::nullopt;
    const double length = Length(edge.points);
    const double width = g_.nodes[junction].clearance;
    const double endWidth = junction == edge.b ? edge.clearance.front() : edge.clearance.back();
    const bool reachesEdge = endWidth < kCentreOnEdge * width && length < kCentreTipLength * width;
    const bool penEnd = endWidth >= kCentreRoundTip * width && length >= kCentreStubLength * width;
    if ((length < kCentrePruneRatio * width && !penEnd) || reachesEdge) return length;
    return std::nullopt;
  }

  // The length of an edge between two junctions close enough to be one crossing.
  std::optional<double> MergeLength(int e) const {
    const AxisEdge& edge = g_.edges[e];
    if (!edge.alive || edge.a == edge.b || Degree(edge.a) < 3 || Degree(edge.b) < 3) {
      return std::nullopt;
    }
    const double reach =
        kCentreJunctionMerge * std::max(g_.nodes[edge.a].clearance, g_.nodes[edge.b].clearance);
    const double length = Length(edge.points);
    if (length < reach) return length;
    return std::nullopt;
  }

  void Contract(int e, double length) {
    const AxisEdge edge = g_.edges[e];
    Point middle = edge.points.back();
    double walked = 0.0;
    for (std::size_t i = 1; i < edge.points.size(); ++i) {
      const double step = Distance(edge.points[i - 1], edge.points[i]);
      if (walked + step >= length / 2.0 && step > 0.0) {
        middle = PointTowards(edge.points[i - 1], edge.points[i], length / 2.0 - walked);
        break;
      }
      walked += step;
    }
    Remove(e);
    AxisNode& keep = g_.nodes[edge.a];
    keep.position = middle;
    keep.clearance = std::max(keep.clearance, g_.nodes[edge.b].clearance);
    for (int f : g_.nodes[edge.b].edges) keep.edges.push_back(f);
    g_.nodes[edge.b].edges.clear();
    for (int f : keep.edges) {
      AxisEdge& other = g_.edges[f];
      if (other.a == edge.b) other.a = edge.a;
      if (other.b == edge.b) other.b = edge.a;
      if (other.a == edge.a) other.points.front() = middle;
      if (other.b == edge.a) other.points.back() = middle;
    }
  }

  AxisGraph& g_;
};

struct EdgeEnd {
  int edge = -1;
  int end = 0;  // 0 at the edge's node a, 1 at b
};

using Partners = std::vector<std::array<EdgeEnd, 2>>;

// At each junction, the pairs of branches that continue most nearly straight into each other
// become one stroke; a plain bend always continues.
Partners PairBranches(const AxisGraph& g) {
  Partners partner(g.edges.size(), {EdgeEnd{}, EdgeEnd{}});
  for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n) {
    const AxisNode& node = g.nodes[n];
    std::vector<EdgeEnd> ends;
    for (int e : node.edges) {
      const AxisEdge& edge = g.edges[e];
      // A loop is listed twice: its start the first time, its end the second.
      const bool seen =
          std::any_of(ends.begin(), ends.end(), [e](const EdgeEnd& x) { return x.edge == e; });
      ends.push_back({e, edge.a == n && !seen ? 0 : 1});
    }
    auto link = [&partner](EdgeEnd x, EdgeEnd y) {
      partner[x.edge][x.end] = y;
      partner[y.edge][y.end] = x;
    };
    if (ends.size() == 2) link(ends[0], ends[1]);
    if (ends.size() < 3) continue;
    std::vector<std::pair<double, double>> dirs;
    for (const EdgeEnd& x : ends) {
      dirs.push_back(Leaving(g.edges[x.edge], x.end, 2.0 * node.clearance));
    }
    std::vector<std::tuple<double, std::size_t, std::size_t>> candidates;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      for (std::size_t j = i + 1; j < ends.size(); ++j) {
        const double dot = dirs[i].first * dirs[j].first + dirs[i].second * dirs[j].second;
        const double bend = kPi - std::acos(std::clamp(dot, -1.0, 1.0));
        if (bend < kCentreStraightThrough) candidates.emplace_back(bend, i, j);
      }
    }
    std::sort(candidates.begin(), candidates.end());
    std::vector<bool> used(ends.size(), false);
    for (const auto& [bend, i, j] : candidates) {
      if (used[i] || used[j]) continue;
      used[i] = used[j] = true;
      link(ends[i], ends[j]);
    }
  }
  return partner;
}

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

std::vector<Stroke> TraceStrokes(const AxisGraph& g, const Partners& partner) {
  std::vector<bool> visited(g.edges.size(), false);
  std::vector<Stroke> strokes;
  auto nodeAt = [&g](EdgeEnd x) { return x.end == 0 ? g.edges[x.edge].a : g.edges[x.edge].b; };
  auto walk = [&](EdgeEnd start) {
    Stroke stroke;
    stroke.freeStart = g.nodes[nodeAt(start)].edges.size() == 1;
    stroke.startNode = nodeAt(start);
    EdgeEnd at = start;
    for (;;) {
      visited[at.edge] = true;
      const AxisEdge& edge = g.edges[at.edge];
      std::vector<Point> pts = edge.points;
      std::vector<double> cl = edge.clearance;
      if (at.end == 1) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(cl.begin(), cl.end());
      }
      const std::size_t skip = stroke.points.empty() ? 0 : 1;
      stroke.points.insert(stroke.points.end(), pts.begin() + skip, pts.end());
      stroke.clearance.insert(stroke.clearance.end(), cl.begin() + skip, cl.end());
      const EdgeEnd out{at.edge, 1 - at.end};
      const EdgeEnd next = partner[out.edge][out.end];
      if (next.edge == start.edge && next.end == start.end) {
        stroke.closed = true;
        break;
      }
      if (next.edge < 0 || visited[next.edge]) {
        stroke.freeEnd = g.nodes[nodeAt(out)].edges.size() == 1;
        stroke.endNode = nodeAt(out);
        break;
      }
      stroke.passes.emplace_back(stroke.points.size() - 1, nodeAt(out));
      at = next;
    }
    strokes.push_back(std::move(stroke));
  };
  for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
    for (int end = 0; end < 2; ++end) {
      if (g.edges[e].alive && !visited[e] && partner[e][end].edge < 0) walk({e, end});
    }
  }
  for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
    if (g.edges[e].alive && !visited[e]) walk({e, 0});
  }
  return strokes;
}

std::optional<Point> LineCrossing(Point a, Point b, Point c, Point d) {
  const double ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
  const double denom = ux * vy - uy * vx;
  if (std::fabs(denom) < 1e-12) return std::nullopt;
  const double t = ((c.x - a.x) * vy - (c.y - a.y) * vx) / denom;
  return Point{a.x + t * ux, a.y + t * uy};
}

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

std::vector<Point> Resample(const std::vector<Point>& points, bool closed) {
  const double total = Length(points);
  if (total <= 0.0) return {points.front()};
  const int count =
      std::max(closed ? 6 : 2, static_cast<int>(std::ceil(total / kCentreSampleStep)));
  const double step = total / count;
  std::vector<Point> out{points.front()};
  double walked = 0.0;
  double next = step;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double piece = Distance(points[i - 1], points[i]);
    while (piece > 0.0 && next <= walked + piece && static_cast<int>(out.size()) < count) {
      out.push_back(PointTowards(points[i - 1], points[i], next - walked));
      next += step;
    }
    walked += piece;
  }
  out.push_back(points.back());
  return out;
}

// The flattened outline leaves a ripple on the axis at the flattening's step.
void Smooth(std::vector<Point>& p, bool closed) {
  const std::size_t n = closed ? p.size() - 1 : p.size();
  if (n < 3) return;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<Point> q = p;
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
      const Point a = p[(i + n - 1) % n];
      const Point c = p[(i + 1) % n];
      q[i] = {(a.x + 2.0 * p[i].x + c.x) / 4.0, (a.y + 2.0 * p[i].y + c.y) / 4.0};
    }
    if (closed) q[n] = q[0];
    p = std::move(q);
  }
}

// Near a junction the axis bends towards the widest point of the crossing, so a stroke that runs
// through one is drawn straight across it, and a stroke that ends there is carried on along its
// own direction to the one running through.
using Chords = std::vector<std::vector<Segment>>;

// Cuts the polyline `distance` along from point k towards its start (backwards) or its end:
// answers the index of the last point kept on that side and the point where it is cut.
std::pair<std::size_t, Point> CutAt(const std::vector<Point>& p, std::size_t k, double distance,
                                    bool backwards) {
  double walked = 0.0;
  std::size_t j = k;
  while (backwards ? j > 0 : j + 1 < p.size()) {
    const std::size_t next = backwards ? j - 1 : j + 1;
    const double step = Distance(p[j], p[next]);
    if (walked + step >= distance) return {next, PointTowards(p[j], p[next], distance - walked)};
    walked += step;
    j = next;
  }
  return {j, p[j]};
}

Chords StraightenCrossings(std::vector<Stroke>& strokes, const AxisGraph& g) {
  Chords chords(g.nodes.size());
  for (Stroke& stroke : strokes) {
    for (auto it = stroke.passes.rbegin(); it != stroke.passes.rend(); ++it) {
      const auto [k, node] = *it;
      auto& p = stroke.points;
      auto& r = stroke.clearance;
      if (g.nodes[node].edges.size() < 3 || k >= p.size()) continue;
      const double reach = kCentreJunctionReach * g.nodes[node].clearance;
      const auto [i0, q0] = CutAt(p, k, reach, true);
      const auto [i1, q1] = CutAt(p, k, reach, false);
      // A stroke that turns where it crosses (the arm and stem of a Y) keeps its turn: the
      // directions it comes in and goes out in meet at the corner.
      const Point a0 = CutAt(p, i0, reach, true).second;
      const Point a1 = CutAt(p, i1, reach, false).second;
      std::vector<Point> across{q0, q1};

      // Only straight ways in and out make a corner; a curve running into the junction, or two
      // bends close together, is not one.
      const double straight = kCentreCornerStraight * g.nodes[node].clearance;
      const Point m0 = CutAt(p, i0, reach / 2.0, true).second;
      const Point m1 = CutAt(p, i1, reach / 2.0, false).second;
      const Point b0 = CutAt(p, i0, 2.0 * reach, true).second;
      const Point b1 = CutAt(p, i1, 2.0 * reach, false).second;
      auto heading = [](Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x); };
      const double turn = std::fabs(std::remainder(heading(q1, a1) - heading(a0, q0), 2.0 * kPi));
      auto keeps = [&](Point a, Point b, Point c, Point d) {
        return Distance(a, b) <= 0.0 || Distance(c, d) <= 0.0 ||
               std::fabs(std::remainder(heading(a, b) - heading(c, d), 2.0 * kPi)) <= turn / 4.0;
      };
      const bool runsStraight = DistanceToSegment({a0, q0}, m0) <= straight &&
                                DistanceToSegment({q1, a1}, m1) <= straight &&
                                keeps(b0, a0, a0, q0) && keeps(q1, a1, a1, b1);
      const auto corner = LineCrossing(a0, q0, q1, a1);
      // The corner lies inside the junction's widest disc, not beyond it.
      if (turn >= kCentreThroughTurn && runsStraight && corner &&
          Distance(*corner, p[k]) < g.nodes[node].clearance) {
        across = {q0, *corner, q1};
        chords[node].push_back({q0, *corner});
        chords[node].push_back({*corner, q1});
      } else {
        chords[node].push_back({q0, q1});
      }
      std::vector<Point> np(p.begin(), p.begin() + i0 + 1);
      std::vector<double> nr(r.begin(), r.begin() + i0 + 1);
      for (Point q : across) {
        if (np.back() != q) {
          np.push_back(q);
          nr.push_back(r[k]);
        }
      }
      for (std::size_t i = i1; i < p.size(); ++i) {
        if (np.back() != p[i]) {
          np.push_back(p[i]);
          nr.push_back(r[i]);
        }
      }
      p = std::move(np);
      r = std::move(nr);
    }
  }
  return chords;
}

std::optional<Point> RayToChord(Point from, double dx, double dy, const Segment& chord,
                                double limit) {
  const double ex = chord.end.x - chord.start.x;
  const double ey = chord.end.y - chord.start.y;
  const double denom = dx * ey - dy * ex;
  if (std::fabs(denom) < 1e-12) return std::nullopt;
  const double wx = chord.start.x - from.x;
  const double wy = chord.start.y - from.y;
  const double t = (wx * ey - wy * ex) / denom;
  const double u = (wx * dy - wy * dx) / denom;
  if (t <= 0.0 || t > limit || u < -0.5 || u > 1.5) return std::nullopt;
  return Point{from.x + t * dx, from.y + t * dy};
}

// Where a branch leaves a stroke at a slant, their ink runs together for a while and the axis
// bends into the stroke early. The branch's edge on the open side of the slant stays its own
// down to the stroke: the branch's centre is that edge one pen radius in, followed until it
// reaches the stroke's centre line. Answers that path, or nothing where the edge does not lead
// there.
std::optional<std::vector<Point>> FollowOpenEdge(Point from, Point u, double pen,
                                                 const Segment& chord, const CentreOutline& outline,
                                                 double limit) {
  const double cl = Distance(chord.start, chord.end);
  if (cl <= 0.0) return std::nullopt;
  const Point v{(chord.end.x - chord.start.x) / cl, (chord.end.y - chord.start.y) / cl};
  // The half of the stroke that makes the sharp angle with the branch; the branch's edge facing
  // it is swallowed, the other one is open.
  const double slant = -(u.x * v.x + u.y * v.y);
  if (std::fabs(slant) < kCentreSlantJoin) return std::nullopt;
  const Point sharp = slant > 0.0 ? v : Point{-v.x, -v.y};
  Point side{-u.y, u.x};
  if (side.x * sharp.x + side.y * sharp.y > 0.0) side = {-side.x, -side.y};
  const auto [distance, first] = outline.RayHit(from, side);
  if (first >= outline.Size() || distance > kCentreCutEnd * pen) return std::nullopt;
  auto across = [&](Point q) {  // signed distance from the stroke's centre line
    return (q.x - chord.start.x) * v.y - (q.y - chord.start.y) * v.x;
  };
  auto inward = [&](std::size_t i) {
    const Segment& s = outline[i];
    const double len = Distance(s.start, s.end);
    return Point{-(s.end.y - s.start.y) / len * pen, (s.end.x - s.start.x) / len * pen};
  };
  const Segment& h = outline[first];
  const bool forward = (h.end.x - h.start.x) * u.x + (h.end.y - h.start.y) * u.y > 0.0;
  std::vector<Point> path{from};
  double walked = 0.0;
  std::size_t i = first;
  Point at{from.x + distance * side.x, from.y + distance * side.y};
  for (std::size_t steps = 0; steps < outline.Size(); ++steps) {
    const Point corner = forward ? outline[i].end : outline[i].start;
    walked += Distance(at, corner);
    if (walked > limit) return std::nullopt;
    const Point shift = inward(i);
    const Point c{corner.x + shift.x, corner.y + shift.y};
    const double before = across(path.back());
    const double after = across(c);
    if ((before > 0.0) != (after > 0.0) || std::fabs(after) < 0.05 * pen) {
      const double t = std::fabs(before - after) > 0.0 ? before / (before - after) : 1.0;
      path.push_back(
          PointTowards(path.back(), c, std::clamp(t, 0.0, 1.0) * Distance(path.back(), c)));
      return path;
    }
    path.push_back(c);
    at = corner;
    i = forward ? outline.Next(i) : outline.Previous(i);
  }
  return std::nullopt;
}

// The stroke's end (its last point) at junction `node` moved onto a chord through it.
void MeetCrossing(std::vector<Point>& p, std::vector<double>& r, int node, const AxisGraph& g,
                  const Chords& chords, const CentreOutline& outline) {
  if (node < 0 || g.nodes[node].edges.size() < 3 || p.size() < 2) return;
  const double reach = kCentreJunctionReach * g.nodes[node].clearance;
  const double total = Length(p);
  const auto [last, cut] = CutAt(p, p.size() - 1, std::min(reach, total / 2.0), true);
  std::vector<Point> kept(p.begin(), p.begin() + last + 1);
  std::vector<double> keptR(r.begin(), r.begin() + last + 1);
  if (kept.back() != cut) {
    kept.push_back(cut);
    keptR.push_back(keptR.back());
  }
  if (kept.size() < 2) return;
  const Point end = kept.back();
  const Point back = kept[kept.size() - 2];
  const double len = Distance(back, end);
  if (len <= 0.0) return;
  const Point u{(end.x - back.x) / len, (end.y - back.y) / len};
  const double pen = keptR.back();
  std::optional<std::vector<Point>> best;
  double bestLength = kInfinity;
  for (const Segment& chord : chords[node]) {
    std::optional<std::vector<Point>> path =
        FollowOpenEdge(end, u, pen, chord, outline, 4.0 * reach);
    if (!path) {
      const auto hit = RayToChord(end, u.x, u.y, chord, 3.0 * reach);
      if (hit) path = std::vector<Point>{end, *hit};
    }
    if (path && Length(*path) < bestLength) {
      bestLength = Length(*path);
      best = std::move(path);
    }
  }
  if (!best) return;
  for (std::size_t k = 1; k < best->size(); ++k) {
    kept.push_back((*best)[k]);
    keptR.push_back(pen);
  }
  p = std::move(kept);
  r = std::move(keptR);
}

std::size_t IndexAt(const std::vector<double>& s, double t) {
  const auto it = std::lower_bound(s.begin(), s.end(), t);
  return std::min<std::size_t>(static_cast<std::size_t>(it - s.begin()), s.size() - 1);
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

// The runs' own half-width is the pen's: the corner of a stroke stays a pen radius inside the
// ink, where the outside of the bend (rounded by the pen) is centred. Two close bends of a curve
// drawn in short lines have their runs meeting outside that, and stop there. Where the ink is cut
// square before the runs meet (the flat top of an A), the corner is drawn out to the cut. `from`
// is the axis point inside the bend, `corner` where the runs cross, `outward` the bisector of the
// runs pointing out of the bend.
Point CornerTip(Point from, Point corner, Point outward, double pen, const CentreOutline& outline) {
  const double reach = Distance(from, corner);
  if (reach <= 0.0) return corner;
  const Point u{(corner.x - from.x) / reach, (corner.y - from.y) / reach};
  auto along = [&](double t) { return Point{from.x + t * u.x, from.y + t * u.y}; };
  const double hit = RayHit(from, u.x, u.y, outline);
  const double limit = std::min(reach, hit);
  const double enough = kCentreCornerPen * pen;
  if (outline.Clearance(along(limit)) >= enough) return corner;
  // Stepping back from the far end: on the way out from the axis the clearance can dip past the
  // notch inside the bend before it rises round the corner's centre.
  const double step = 0.05 * pen;
  double outside = limit;
  while (outside > 0.0 && outline.Clearance(along(std::max(0.0, outside - step))) < enough) {
    outside -= step;
  }
  double inside = std::max(0.0, outside - step);
  while (outside - inside > 1e-3 * pen) {
    const double t = (inside + outside) / 2.0;
    (outline.Clearance(along(t)) >= enough ? inside : outside) = t;
  }
  const Point tip = along(inside);
  if (hit >= reach) return tip;
  // Judged on the bisector, where the cut crosses it: the axis point may lie off to one side.
  const double back = RayHit(corner, -outward.x, -outward.y, outline);
  if (!std::isfinite(back)) return tip;
  const Point cut{corner.x - back * outward.x, corner.y - back * outward.y};
  const Point under{cut.x - pen * outward.x, cut.y - pen * outward.y};
  return SquareEnd(under, outward, pen, outline) ? cut : tip;
}

// The axis rounds a sharp corner off, cutting its inside by up to a stroke width or more. Where
// the stroke runs straight into a bend and straight out of it, the corner is put back where the
// two straight runs meet. A corner that turns by kCentreSplitTurn or more splits the stroke, as a
// hand lifts the pen there.
struct Corner {
  Point at;
  bool split = false;
};

std::vector<Corner> SharpenCorners(std::vector<Point>& p, std::vector<double>& r,
                                   const CentreOutline& outline) {
  const std::size_t n = p.size();
  if (n < 3) return {};
  std::vector<double> s(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) s[i] = s[i - 1] + Distance(p[i - 1], p[i]);
  const double total = s.back();
  auto at = [&](double t) {
    t = std::clamp(t, 0.0, total);
    const auto it = std::upper_bound(s.begin(), s.end(), t);
    const std::size_t j = std::min<std::size_t>(std::max<std::ptrdiff_t>(it - s.begin(), 1), n - 1);
    return PointTowards(p[j - 1], p[j], t - s[j - 1]);
  };
  auto off = [](Point a, Point b, Point q) {
    const double len = Distance(a, b);
    return len > 0.0 ? std::fabs((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / len
                     : Distance(a, q);
  };
  auto turn = [](Point a, Point b, Point c, Point d) {
    const double t = std::atan2(d.y - c.y, d.x - c.x) - std::atan2(b.y - a.y, b.x - a.x);
    return std::fabs(std::remainder(t, 2.0 * kPi));
  };
  struct Candidate {
    double turn;
    double from;
    double to;
    Point corner;
    Point axis;  // the axis point the corner is seen from
    double pen;
    Point outward;  // the runs' bisector, out of the bend
  };
  std::vector<Candidate> found;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double gap = kCentreCornerGap * r[i];
    const double run = kCentreCornerRun * r[i];
    const double sa = s[i] - gap - run;
    const double sd = s[i] + gap + run;
    if (s[i] - gap <= 0.0 || s[i] + gap >= total || sa < -run / 2.0 || sd > total + run / 2.0) {
      continue;
    }
    const Point a = at(sa), b = at(s[i] - gap), c = at(s[i] + gap), d = at(sd);
    const double bend = turn(a, b, c, d);
    if (bend < kCentreCornerTurn) continue;
    const double straight = kCentreCornerStraight * r[i];
    if (off(a, b, at((sa + s[i] - gap) / 2.0)) > straight ||
        off(c, d, at((s[i] + gap + sd) / 2.0)) > straight) {
      continue;
    }
    // A curve turns all along; a corner's runs keep the direction of what comes before them.
    if (sa - run >= 0.0 && turn(at(sa - run), a, a, b) > bend / 4.0) continue;
    if (sd + run <= total && turn(c, d, d, at(sd + run)) > bend / 4.0) continue;
    const auto corner = LineCrossing(a, b, c, d);
    if (!corner || Distance(*corner, p[i]) > gap + run) continue;
    const double pen =
        std::min(r[IndexAt(s, (sa + s[i] - gap) / 2.0)], r[IndexAt(s, (s[i] + gap + sd) / 2.0)]);
    const double lab = Distance(a, b);
    const double lcd = Distance(c, d);
    Point outward{(b.x - a.x) / lab - (d.x - c.x) / lcd, (b.y - a.y) / lab - (d.y - c.y) / lcd};
    const double lo = std::hypot(outward.x, outward.y);
    if (lab <= 0.0 || lcd <= 0.0 || lo <= 0.0) continue;
    outward = {outward.x / lo, outward.y / lo};
    found.push_back({bend, s[i] - gap, s[i] + gap, *corner, p[i], pen, outward});
  }
  std::sort(found.begin(), found.end(),
            [](const Candidate& x, const Candidate& y) { return x.turn > y.turn; });
  std::vector<Candidate> chosen;
  for (const Candidate& c : found) {
    const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&c](const Candidate& o) {
      return c.from < o.to && o.from < c.to;
    });
    if (!overlaps) chosen.push_back(c);
  }
  if (chosen.empty()) return {};
  for (Candidate& c : chosen) c.corner = CornerTip(c.axis, c.corner, c.outward, c.pen, outline);
  std::sort(chosen.begin(), chosen.end(),
            [](const Candidate& x, const Candidate& y) { return x.from < y.from; });
  std::vector<Point> np;
  std::vector<double> nr;
  std::vector<Corner> corners;
  std::size_t i = 0;
  for (const Candidate& c : chosen) {
    for (; i < n && s[i] < c.from; ++i) {
      np.push_back(p[i]);
      nr.push_back(r[i]);
    }
    const double ri = i < n ? r[i] : r.back();
    for (Point q : {at(c.from), c.corner, at(c.to)}) {
      np.push_back(q);
      nr.push_back(ri);
    }
    corners.push_back({c.corner, c.turn >= kCentreSplitTurn});
    while (i < n && s[i] <= c.to) ++i;
  }
  for (; i < n; ++i) {
    np.push_back(p[i]);
    nr.push_back(r[i]);
  }
  p = std::move(np);
  r = std::move(nr);
  return corners;
}

// The arc fitter checks its arcs at the joints it keeps; an arc laid over a long straight run
// can bulge away from it in between, so every arc must stay near the points it replaces all
// along (checked at eighths of its sweep).
bool FitsPoints(const EntityList& fitted, const std::vector<Point>& points) {
  for (const Entity& e : fitted) {
    if (!e.IsArc()) continue;
    const ArcRecord arc = ToArcRecord(e);
    double from = PointAngle(arc.center, arc.start);
    double to = PointAngle(arc.center, arc.end);
    if (e.kind == EntityKind::kArcClockwise) std::swap(from, to);
    double sweep = std::fmod(to - from + 4.0 * kPi, 2.0 * kPi);
    if (sweep <= 0.0) sweep = 2.0 * kPi;
    for (int k = 1; k < 8; ++k) {
      const Point at = PolarPoint(arc.center, arc.radius, from + sweep * k / 8.0);
      double best = kInfinity;
      for (std::size_t i = 1; i < points.size(); ++i) {
        best = std::min(best, DistanceToSegment({points[i - 1], points[i]}, at));
      }
      if (best > kCentreFitCheck) return false;
    }
  }
  return true;
}

// The stroke's lines fitted with arcs where they hold, at the options' tolerance or a finer one.
EntityList FitStroke(const EntityList& lines, const std::vector<Point>& points,
                     const CentreLineOptions& options) {
  if (!options.fitArcs || lines.size() <= 2) return lines;
  ArcFitSettings settings = options.arcFit;
  for (int attempt = 0; attempt < kCentreFitTries; ++attempt) {
    EntityList fitted = lines;
    FitArcs(fitted, 1, static_cast<std::ptrdiff_t>(fitted.size()), settings);
    if (FitsPoints(fitted, points)) return fitted;
    settings.arcFitTolerance /= 2.0;
  }
  return lines;
}

// Douglas-Peucker: the fewest of the points that keep the polyline within `tolerance`, so that
// straight runs (and curves the arc fitter leaves alone) are not a line per sample.
std::vector<Point> Simplify(const std::vector<Point>& p, double tolerance) {
  if (p.size() < 3) return p;
  std::vector<bool> keep(p.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, p.size() - 1}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    double worst = 0.0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      const double d = DistanceToSegment({p[a], p[b]}, p[i]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    if (worst > tolerance) {
      keep[at] = true;
      spans.emplace_back(a, at);
      spans.emplace_back(at, b);
    }
  }
  std::vector<Point> out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (keep[i]) out.push_back(p[i]);
  }
  return out;
}

// A dot is a piece of ink about as wide as it is long. A pen draws one wider than itself by going
// round inside its edge, one pen radius in; one no wider than the pen (or alone, with no other
// ink to tell the pen) is a touch of the pen at its middle.
struct Dot {
  std::vector<Point> points;
  bool closed = false;
};

std::vector<Dot> TakeDots(AxisGraph& g, AxisEditor& editor, const CentreOutline& outline) {
  // The pieces of the axis that hang together, each a piece of ink.
  std::vector<int> piece(g.nodes.size(), -1);
  int pieces = 0;
  for (int start = 0; start < static_cast<int>(g.nodes.size()); ++start) {
    if (piece[start] >= 0 || (g.nodes[start].edges.empty() && !g.nodes[start].alone)) continue;
    std::vector<int> stack{start};
    piece[start] = pieces;
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      for (int e : g.nodes[n].edges) {
        for (int m : {g.edges[e].a, g.edges[e].b}) {
          if (piece[m] < 0) {
            piece[m] = pieces;
            stack.push_back(m);
          }
        }
      }
    }
    ++pieces;
  }
  struct Piece {
    Point widest;
    double radius = 0.0;
    double reach = 0.0;
    Point farthest;
  };
  std::vector<Piece> info(pieces);
  for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n) {
    const AxisNode& node = g.nodes[n];
    if (!node.alone) continue;
    info[piece[n]] = {node.position, node.clearance, node.clearance, node.position};
  }
  for (const AxisEdge& e : g.edges) {
    if (!e.alive) continue;
    Piece& p = info[piece[e.a]];
    for (std::size_t i = 0; i < e.points.size(); ++i) {
      if (e.clearance[i] > p.radius) {
        p.radius = e.clearance[i];
        p.widest = e.points[i];
      }
    }
  }
  std::vector<bool> round(pieces, false);
  // The pen: the middle half-width along the axis of everything that is not a dot.
  std::vector<std::pair<double, double>> widths;  // (clearance, length)
  double total = 0.0;
  for (const AxisEdge& e : g.edges) {
    if (!e.alive) continue;
    Piece& p = info[piece[e.a]];
    for (std::size_t i = 0; i < e.points.size(); ++i) {
      const double reach = Distance(e.points[i], p.widest) + e.clearance[i];
      if (reach > p.reach) {
        p.reach = reach;
        p.farthest = e.points[i];
      }
    }
  }
  for (int k = 0; k < pieces; ++k) round[k] = info[k].reach <= kCentreDotRound * info[k].radius;
  for (const AxisEdge& e : g.edges) {
    if (!e.alive || round[piece[e.a]]) continue;
    for (std::size_t i = 1; i < e.points.size(); ++i) {
      const double length = Distance(e.points[i - 1], e.points[i]);
      widths.emplace_back((e.clearance[i - 1] + e.clearance[i]) / 2.0, length);
      total += length;
    }
  }
  double pen = 0.0;
  if (total > 0.0) {
    std::sort(widths.begin(), widths.end());
    double walked = 0.0;
    for (const auto& [width, length] : widths) {
      walked += length;
      if (walked >= total / 2.0) {
        pen = width;
        break;
      }
    }
  }

  std::vector<Dot> dots;
  for (int k = 0; k < pieces; ++k) {
    if (!round[k]) continue;
    const Piece& p = info[k];
    Dot dot;
    if (pen > 0.0 && p.radius >= kCentreDotWidth * pen) {
      // Along rays from the middle, the last point still a pen radius from the edge.
      for (int i = 0; i < kCentreDotRays; ++i) {
        const double angle = 2.0 * kPi * i / kCentreDotRays;
        const Point u{std::cos(angle), std::sin(angle)};
        double inside = 0.0;
        double outside = p.reach;
        while (outside - inside > 1e-3 * p.radius) {
          const double t = (inside + outside) / 2.0;
          if (outline.Clearance({p.widest.x + t * u.x, p.widest.y + t * u.y}) >= pen) {
            inside = t;
          } else {
            outside = t;
          }
        }
        dot.points.push_back({p.widest.x + inside * u.x, p.widest.y + inside * u.y});
      }
      dot.points.push_back(dot.points.front());
      dot.closed = true;
    } else {
      const double len = Distance(p.widest, p.farthest);
      const Point u =
          len > 0.0 ? Point{(p.farthest.x - p.widest.x) / len, (p.farthest.y - p.widest.y) / len}
                    : Point{1.0, 0.0};
      const double half = kCentreSampleStep / 2.0;
      dot.points = {{p.widest.x - half * u.x, p.widest.y - half * u.y},
                    {p.widest.x + half * u.x, p.widest.y + half * u.y}};
    }
    dots.push_back(std::move(dot));
  }
  for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
    if (g.edges[e].alive && round[piece[g.edges[e].a]]) editor.Remove(e);
  }
  return dots;
}

}  // namespace

EntityList StrokesOfAxis(AxisGraph& graph, const CentreOutline& outline,
                         const CentreLineOptions& options) {
  AxisEditor editor(graph);
  editor.MergeAllPassing();
  editor.Prune();
  editor.DropCornerTips();
  editor.MergeJunctions();
  editor.Prune();
  const std::vector<Dot> dots = TakeDots(graph, editor, outline);
  const Partners partner = PairBranches(graph);
  std::vector<Stroke> strokes = TraceStrokes(graph, partner);
  const Chords chords = StraightenCrossings(strokes, graph);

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
    const std::vector<Corner> corners = SharpenCorners(stroke.points, stroke.clearance, outline);
    if (!stroke.closed) {
      auto& p = stroke.points;
      auto& r = stroke.clearance;
      MeetCrossing(p, r, stroke.endNode, graph, chords, outline);
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      MeetCrossing(p, r, stroke.startNode, graph, chords, outline);
      std::reverse(p.begin(), p.end());
      std::reverse(r.begin(), r.end());
      if (stroke.freeEnd) {
        TrimRoundEnd(p, r);
        ExtendCutEnd(p, r, outline);
      }
      if (stroke.freeStart) {
        std::reverse(p.begin(), p.end());
        std::reverse(r.begin(), r.end());
        TrimRoundEnd(p, r);
        ExtendCutEnd(p, r, outline);
        std::reverse(p.begin(), p.end());
        std::reverse(r.begin(), r.end());
      }
    }
    // Pieces between corners are smoothed apart so the corners stay sharp; a splitting corner
    // of an open stroke ends one stroke and starts the next.
    std::vector<std::vector<Point>> pieces(1);
    for (Point q : stroke.points) {
      pieces.back().push_back(q);
      const auto corner =
          std::find_if(corners.begin(), corners.end(), [q](const Corner& c) { return c.at == q; });
      if (corner == corners.end() || q == stroke.points.back() || q == stroke.points.front()) {
        continue;
      }
      if (corner->split && !stroke.closed) {
        emit(pieces, false);
        pieces.assign(1, {});
      } else {
        pieces.emplace_back();
      }
      pieces.back().push_back(q);
    }
    emit(pieces, stroke.closed);
  }
  for (const Dot& dot : dots) emit({dot.points}, dot.closed);
  return out;
}

}  // namespace quillane
