// Pruning the medial axis graph: corner and bump branches, corner tips, the forks of crossings;
// and the pieces of ink that are dots.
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
namespace {

void Reverse(AxisEdge& edge) {
  std::swap(edge.a, edge.b);
  std::reverse(edge.points.begin(), edge.points.end());
  std::reverse(edge.clearance.begin(), edge.clearance.end());
}

// The half-width a branch ends with at `end` (0 at node a, 1 at b). A round end flattened into
// uneven short lines (as a font's are) sends the axis on from the pen's centre out towards the
// edge, the clearance falling fast: that run is not counted, the pen's own width is.
double EndWidth(const AxisEdge& edge, int end) {
  // As TrimRoundEnd judges it, walking in from the end.
  const std::size_t n = edge.points.size();
  auto p = [&](std::size_t i) { return end == 1 ? edge.points[i] : edge.points[n - 1 - i]; };
  auto r = [&](std::size_t i) { return end == 1 ? edge.clearance[i] : edge.clearance[n - 1 - i]; };
  std::size_t keep = n - 1;
  double walked = 0.0;
  for (std::size_t i = n - 1; i > 0; --i) {
    const double step = Distance(p(i), p(i - 1));
    if (r(i - 1) - r(i) < kCentreTerminalSlope * step) break;
    walked += step;
    keep = i - 1;
  }
  if (keep == n - 1 || keep == 0 || walked > kCentreTerminalReach * r(keep)) return r(n - 1);
  return r(keep);
}

// The point `distance` along the edge from its end (0 at node a, 1 at b).
Point PointAlong(const AxisEdge& edge, int end, double distance) {
  const auto n = edge.points.size();
  auto at = [&](std::size_t i) { return end == 0 ? edge.points[i] : edge.points[n - 1 - i]; };
  double walked = 0.0;
  for (std::size_t i = 1; i < n; ++i) {
    const double step = Distance(at(i - 1), at(i));
    if (walked + step >= distance && step > 0.0) {
      return PointTowards(at(i - 1), at(i), distance - walked);
    }
    walked += step;
  }
  return at(n - 1);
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
        const double tipWidth = EndWidth(tip, tip.a == n ? 1 : 0);
        if (tipWidth >= kCentreRoundTip * node.clearance) {
          // A round end both sides run on into is where the pen turned; one that a side runs
          // on into is that stroke's own end, beside a branch leaving it at a slant (a k).
          const auto [centre, radius] = TipCentre(ids[i], far);
          const int sides = SidesIntoTip(n, ids[i], centre, radius);
          if (sides == 2 ||
              (sides == 1 && Distance(node.position, centre) <= kCentreTurnTip * node.clearance)) {
            RunIntoTip(n, ids[i], far, centre, radius);
          } else {
            SplitRetrace(ids[i], far);
          }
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

  // The centre of the round end a tip edge runs out to at node `far`, and its radius.
  std::pair<Point, double> TipCentre(int tipEdge, int far) const {
    std::vector<Point> tp = g_.edges[tipEdge].points;
    std::vector<double> tr = g_.edges[tipEdge].clearance;
    if (g_.edges[tipEdge].b != far) {
      std::reverse(tp.begin(), tp.end());
      std::reverse(tr.begin(), tr.end());
    }
    TrimRoundEnd(tp, tr);
    return {tp.back(), tr.back()};
  }

  // Whether edge `leg` at node n runs on straight at the tip's centre, judged on its own line
  // from where the fork no longer bends it.
  bool SideIntoTip(int n, int leg, Point centre, double radius) const {
    const double reach = kCentreJunctionReach * g_.nodes[n].clearance;
    const AxisEdge& e = g_.edges[leg];
    const int end = e.a == n ? 0 : 1;
    if (Length(e.points) < 2.0 * reach) return false;
    const Point a = PointAlong(e, end, reach);
    const Point b = PointAlong(e, end, 2.0 * reach);
    const double ab = Distance(a, b);
    if (ab <= 0.0) return false;
    const double off =
        std::fabs((b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x)) / ab;
    return off <= kCentreTipLine * radius;
  }

  // How many of the other edges at node n do.
  int SidesIntoTip(int n, int tipEdge, Point centre, double radius) const {
    int count = 0;
    for (int leg : g_.nodes[n].edges) {
      if (leg != tipEdge && SideIntoTip(n, leg, centre, radius)) ++count;
    }
    return count;
  }

  // The pen's own round end: it went out to the tip and turned there on the spot. The axis of
  // each side bends into the fork where the ink runs together; the pen ran on straight to the
  // round end's centre, so each side does, from where the fork begins to pull it off.
  void RunIntoTip(int n, int tipEdge, int far, Point centre, double radius) {
    const double reach = kCentreJunctionReach * g_.nodes[n].clearance;
    Remove(tipEdge);
    g_.nodes[far].edges.clear();
    const std::vector<int> legs = g_.nodes[n].edges;
    for (int leg : legs) {
      // A side that curves away from the tip (into a bowl) leaves it along its own direction,
      // bent by the fork only close to it.
      const double cut = SideIntoTip(n, leg, centre, radius) ? reach : reach / 2.0;
      AxisEdge& e = g_.edges[leg];
      if (e.b != n) Reverse(e);
      auto& p = e.points;
      auto& r = e.clearance;
      double back = std::min(cut, Length(p) / 2.0);
      while (p.size() > 1 && back > 0.0) {
        const double step = Distance(p[p.size() - 2], p.back());
        if (step > back) {
          p.back() = PointTowards(p.back(), p[p.size() - 2], back);
          break;
        }
        back -= step;
        p.pop_back();
        r.pop_back();
      }
      p.push_back(centre);
      r.push_back(radius);
      e.b = g_.AddNode(centre, radius);
      g_.nodes[e.b].edges.push_back(leg);
    }
    g_.nodes[n].edges.clear();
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
    const double endWidth = EndWidth(edge, junction == edge.b ? 0 : 1);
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

}  // namespace

double Length(const std::vector<Point>& points) {
  double total = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
  return total;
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

void PruneAxis(AxisGraph& graph) {
  AxisEditor editor(graph);
  editor.MergeAllPassing();
  editor.Prune();
  editor.DropCornerTips();
  editor.MergeJunctions();
  editor.Prune();
}

void RemoveAxisEdge(AxisGraph& graph, int e) {
  AxisEditor(graph).Remove(e);
}

// A dot is a piece of ink about as wide as it is long. A pen draws one wider than itself by going
// round inside its edge, one pen radius in; one no wider than the pen (or alone, with no other
// ink to tell the pen) is a touch of the pen at its middle.

std::vector<Dot> TakeDots(AxisGraph& g, const CentreOutline& outline) {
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
    if (g.edges[e].alive && round[piece[g.edges[e].a]]) RemoveAxisEdge(g, e);
  }
  return dots;
}

}  // namespace quillane::centre_line
