// At junctions: which branches run on into each other, the strokes traced through them, and
// strokes drawn straight across a crossing or carried on to the stroke they end at.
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

// Near a junction the axis bends towards the widest point of the crossing, so a stroke that runs
// through one is drawn straight across it, and a stroke that ends there is carried on along its
// own direction to the one running through.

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

// Where a branch leaves a stroke from one side, the stroke's other side runs on unbroken past the
// junction: the stroke keeps a pen radius inside that edge across it (following the edge round a
// bend there, as where the bar of an R turns into the bowl), rather than cutting straight across.
// Answers the path from q0 to q1, or nothing where neither side runs on unbroken.
std::optional<std::vector<Point>> AlongUnbrokenSide(Point q0, Point q1, double pen,
                                                    const CentreOutline& outline) {
  const double chord = Distance(q0, q1);
  if (chord <= 0.0 || pen <= 0.0) return std::nullopt;
  const Point u{(q1.x - q0.x) / chord, (q1.y - q0.y) / chord};
  std::optional<std::vector<Point>> best;
  double bestWalk = kInfinity;
  for (const double sense : {1.0, -1.0}) {
    const Point side{-u.y * sense, u.x * sense};
    const auto [d0, i0] = outline.RayHit(q0, side);
    const auto [d1, i1] = outline.RayHit(q1, side);
    if (i0 >= outline.Size() || i1 >= outline.Size() || d0 > kCentreCutEnd * pen ||
        d1 > kCentreCutEnd * pen) {
      continue;
    }
    const Point h0{q0.x + d0 * side.x, q0.y + d0 * side.y};
    const Point h1{q1.x + d1 * side.x, q1.y + d1 * side.y};
    for (const bool forward : {true, false}) {
      std::vector<std::size_t> walk{i0};
      double walked = 0.0;
      Point at = h0;
      bool reached = i0 == i1;
      while (!reached && walked <= kCentreSideWalk * chord && walk.size() <= outline.Size()) {
        const std::size_t i = walk.back();
        const Point corner = forward ? outline[i].end : outline[i].start;
        walked += Distance(at, corner);
        at = corner;
        const std::size_t next = forward ? outline.Next(i) : outline.Previous(i);
        walk.push_back(next);
        reached = next == i1;
      }
      if (!reached) continue;
      walked += Distance(at, h1);
      if (walked > kCentreSideWalk * chord || walked >= bestWalk) continue;
      // The inward normal of each outline segment walked, pointing to the stroke's side.
      auto normal = [&](std::size_t i) {
        const Segment& seg = outline[i];
        const double len = Distance(seg.start, seg.end);
        Point n = len > 0.0
                      ? Point{-(seg.end.y - seg.start.y) / len, (seg.end.x - seg.start.x) / len}
                      : Point{-side.x, -side.y};
        if (n.x * -side.x + n.y * -side.y < 0.0) n = {-n.x, -n.y};
        return n;
      };
      std::vector<Point> path{q0};
      for (std::size_t k = 1; k < walk.size(); ++k) {
        const Point v = forward ? outline[walk[k - 1]].end : outline[walk[k - 1]].start;
        const Point n1 = normal(walk[k - 1]);
        const Point n2 = normal(walk[k]);
        const Point sum{n1.x + n2.x, n1.y + n2.y};
        const double ss = sum.x * sum.x + sum.y * sum.y;
        std::vector<Point> offsets;
        if (ss > 0.5) {
          const double f = std::min(2.0 * pen / ss, 2.0 * pen);
          offsets.push_back({v.x + f * sum.x, v.y + f * sum.y});
        } else {
          offsets.push_back({v.x + pen * n1.x, v.y + pen * n1.y});
          offsets.push_back({v.x + pen * n2.x, v.y + pen * n2.y});
        }
        for (Point o : offsets) {
          if (outline.Clearance(o) >= kCentreCornerPen * pen) path.push_back(o);
        }
      }
      path.push_back(q1);
      bestWalk = walked;
      best = std::move(path);
    }
  }
  return best;
}

Chords StraightenCrossings(std::vector<Stroke>& strokes, const AxisGraph& g,
                           const CentreOutline& outline) {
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
      } else if (const auto side = g.nodes[node].edges.size() == 3
                                       ? AlongUnbrokenSide(q0, q1, (r[i0] + r[i1]) / 2.0, outline)
                                       : std::nullopt) {
        across = *side;
        for (std::size_t j = 1; j < across.size(); ++j) {
          chords[node].push_back({across[j - 1], across[j]});
        }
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
  Point heading{0.0, 0.0};
  for (std::size_t steps = 0; steps < outline.Size(); ++steps) {
    const Point corner = forward ? outline[i].end : outline[i].start;
    walked += Distance(at, corner);
    if (walked > limit) return std::nullopt;
    // Where the edge turns sharply (a notch, not a curve blending in) to run along the stroke,
    // the branch has become the stroke's own side: it joins the stroke's centre line square
    // across from there.
    const Segment& s = outline[i];
    const double len = Distance(s.start, s.end);
    const Point dir =
        len > 0.0 ? Point{(s.end.x - s.start.x) / len, (s.end.y - s.start.y) / len} : heading;
    const bool notch = steps > 0 && std::fabs(std::remainder(
                                        std::atan2(dir.y, dir.x) - std::atan2(heading.y, heading.x),
                                        2.0 * kPi)) >= kCentreNotchTurn;
    heading = dir;
    if (notch && std::fabs(dir.x * v.y - dir.y * v.x) < kCentreEdgeAlong) {
      const Point q = path.back();
      const double along = (q.x - chord.start.x) * v.x + (q.y - chord.start.y) * v.y;
      path.push_back({chord.start.x + along * v.x, chord.start.y + along * v.y});
      return path;
    }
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

// A curving stroke (a bowl) that ends at a junction is drawn on round its own curve to the
// chord: the axis's last stretch there is a spur bending towards the junction's widest point,
// not where the pen went. The curve is the stroke's turn over the stretch before its end,
// carried on at the same rate. Answers that path, or nothing where the stroke runs nearly
// straight, the curve leaves the ink or misses the chord.
std::optional<std::vector<Point>> CurveOn(const std::vector<Point>& p, double pen, double reach,
                                          const Segment& chord, const CentreOutline& outline) {
  const std::size_t last = p.size() - 1;
  const auto [ia, a] = CutAt(p, last, reach, true);
  const auto [ib, b] = CutAt(p, ia, reach, true);
  const Point end = p[last];
  const double la = Distance(a, end);
  const double lb = Distance(b, a);
  if (la < 0.5 * reach || lb < 0.5 * reach || Distance(chord.start, chord.end) <= 0.0) {
    return std::nullopt;
  }
  const double h0 = std::atan2(a.y - b.y, a.x - b.x);
  const double h1 = std::atan2(end.y - a.y, end.x - a.x);
  const double turn = std::remainder(h1 - h0, 2.0 * kPi);
  if (std::fabs(turn) < kCentreCurveOn) return std::nullopt;
  const double rate = turn / ((la + lb) / 2.0);  // radians per unit length
  const double step = std::max(pen / 4.0, kCentreSampleStep);
  double heading = h1 + rate * la / 2.0;
  double turned = 0.0;
  std::vector<Point> path{end};
  for (double walked = 0.0; walked < 3.0 * reach && std::fabs(turned) < kPi / 2.0; walked += step) {
    const Point from = path.back();
    const Point to{from.x + step * std::cos(heading), from.y + step * std::sin(heading)};
    const auto hit = RayToChord(from, std::cos(heading), std::sin(heading), chord, step);
    if (hit) {
      path.push_back(*hit);
      return path;
    }
    if (outline.Clearance(to) < 0.5 * pen) return std::nullopt;
    path.push_back(to);
    heading += rate * step;
    turned += rate * step;
  }
  return std::nullopt;
}

// Where a curving stroke's own curve does not reach the chord (a bowl beside a stem, as the top
// of a b), the straight way the axis takes to it is bent into an arc leaving the stroke along its
// direction, so that the stroke runs on round into the stem and meets it where the axis did.
std::optional<std::vector<Point>> BendInto(const std::vector<Point>& p, double reach, Point q,
                                           double pen, const CentreOutline& outline) {
  const std::size_t last = p.size() - 1;
  const auto [ia, a] = CutAt(p, last, reach, true);
  const Point b = CutAt(p, ia, reach, true).second;
  const Point end = p[last];
  const double la = Distance(a, end);
  const double lb = Distance(b, a);
  const double lq = Distance(end, q);
  if (la < 0.5 * reach || lb < 0.5 * reach || lq <= 0.0) return std::nullopt;
  const double h0 = std::atan2(a.y - b.y, a.x - b.x);
  const double h1 = std::atan2(end.y - a.y, end.x - a.x);
  const double turn = std::remainder(h1 - h0, 2.0 * kPi);
  if (std::fabs(turn) < kCentreCurveOn) return std::nullopt;
  const double tangent = h1 + turn / ((la + lb) / 2.0) * la / 2.0;
  // The arc turns by twice the angle between the stroke's direction and the straight way.
  const double alpha = std::remainder(std::atan2(q.y - end.y, q.x - end.x) - tangent, 2.0 * kPi);
  if (alpha * turn <= 0.0 || std::fabs(alpha) > kPi / 4.0) return std::nullopt;
  const double radius = lq / (2.0 * std::sin(std::fabs(alpha)));
  const int steps =
      std::max(2, static_cast<int>(std::ceil(2.0 * std::fabs(alpha) * radius / kCentreSampleStep)));
  std::vector<Point> path{end};
  Point at = end;
  for (int i = 0; i < steps; ++i) {
    // Each chord of the arc's pieces points half a piece's turn further round.
    const double h = tangent + 2.0 * alpha * (i + 0.5) / steps;
    const double chordLen = 2.0 * radius * std::sin(std::fabs(alpha) / steps);
    at = {at.x + chordLen * std::cos(h), at.y + chordLen * std::sin(h)};
    if (outline.Clearance(at) < 0.5 * pen) return std::nullopt;
    path.push_back(at);
  }
  path.back() = q;
  return path;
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
    std::optional<std::vector<Point>> path = CurveOn(kept, pen, reach, chord, outline);
    if (!path) path = FollowOpenEdge(end, u, pen, chord, outline, 4.0 * reach);
    if (!path) {
      const auto hit = RayToChord(end, u.x, u.y, chord, 3.0 * reach);
      if (hit) {
        path = BendInto(kept, reach, *hit, pen, outline);
        if (!path) path = std::vector<Point>{end, *hit};
      }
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

}  // namespace quillane::centre_line
