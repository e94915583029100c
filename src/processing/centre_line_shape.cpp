// A stroke's shape: resampled and smoothed, its corners put back, thinned and fitted with arcs.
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

std::size_t IndexAt(const std::vector<double>& s, double t) {
  const auto it = std::lower_bound(s.begin(), s.end(), t);
  return std::min<std::size_t>(static_cast<std::size_t>(it - s.begin()), s.size() - 1);
}

}  // namespace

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

// A flat cut ends at sharp corners of the outline on both sides, within a pen's width or so of
// its middle; the flat side of a bend the pen went round (two bends close together, each drawn
// round) turns into the stroke's sides gradually, over short lines that each turn a little.
bool CutBetweenCorners(const CentreOutline& outline, std::size_t first, Point from, double pen) {
  if (first >= outline.Size()) return false;
  auto heading = [&](std::size_t i) {
    const Segment& s = outline[i];
    return std::atan2(s.end.y - s.start.y, s.end.x - s.start.x);
  };
  for (const bool forward : {true, false}) {
    std::size_t i = first;
    double walked = Distance(from, forward ? outline[i].end : outline[i].start);
    bool found = false;
    for (std::size_t steps = 0; steps < outline.Size() && walked <= kCentreCutWidth * pen;
         ++steps) {
      const std::size_t j = forward ? outline.Next(i) : outline.Previous(i);
      if (Distance(outline[j].start, outline[j].end) <= 0.0) {
        i = j;
        continue;
      }
      if (std::fabs(std::remainder(heading(j) - heading(i), 2.0 * kPi)) >= kCentreCutCorner) {
        found = true;
        break;
      }
      walked += Distance(outline[j].start, outline[j].end);
      i = j;
    }
    if (!found) return false;
  }
  return true;
}

// The runs' own half-width is the pen's: the corner of a stroke stays a pen radius inside the
// ink, where the outside of the bend (rounded by the pen) is centred. Two close bends of a curve
// drawn in short lines have their runs meeting outside that, and stop there. Where the ink is cut
// square before the runs meet (the flat top of an A), the corner is drawn out to the cut. `from`
// is the axis point inside the bend, `corner` where the runs cross, `outward` the bisector of the
// runs pointing out of the bend.
// Answers the tip and whether the pen turned there on the spot (at the runs' crossing or the cut)
// rather than going round a curve wider than itself.
std::pair<Point, bool> CornerTip(Point from, Point corner, Point outward, double pen,
                                 const CentreOutline& outline) {
  const double reach = Distance(from, corner);
  if (reach <= 0.0) return {corner, true};
  const Point u{(corner.x - from.x) / reach, (corner.y - from.y) / reach};
  auto along = [&](double t) { return Point{from.x + t * u.x, from.y + t * u.y}; };
  const double hit = RayHit(from, u.x, u.y, outline);
  const double limit = std::min(reach, hit);
  const double enough = kCentreCornerPen * pen;
  if (outline.Clearance(along(limit)) >= enough) return {corner, true};
  // Runs measured a little into the curves beyond them put the crossing a little off the pen's
  // centre, out towards the corner's round outside: the pen still turned on the spot when the
  // crossing keeps most of its width, and the corner is where the pen fits just inside it.
  if (hit >= reach && outline.Clearance(corner) >= (1.0 - kCentreSharpReach) * pen) {
    auto back = [&](double t) { return Point{corner.x - t * outward.x, corner.y - t * outward.y}; };
    const double step = 0.02 * pen;
    for (double t = step; t <= kCentreSharpReach * pen; t += step) {
      if (outline.Clearance(back(t)) < enough) continue;
      double outside = t - step;
      double inside = t;
      while (inside - outside > 1e-3 * pen) {
        const double m = (inside + outside) / 2.0;
        (outline.Clearance(back(m)) >= enough ? inside : outside) = m;
      }
      return {back(inside), true};
    }
  }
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
  const bool onTheSpot = Distance(tip, corner) <= kCentreSharpReach * pen;
  if (hit >= reach) return {tip, onTheSpot};
  // Judged on the bisector, where the cut crosses it: the axis point may lie off to one side.
  const double back = RayHit(corner, -outward.x, -outward.y, outline);
  if (!std::isfinite(back)) return {tip, onTheSpot};
  const Point cut{corner.x - back * outward.x, corner.y - back * outward.y};
  const Point under{cut.x - pen * outward.x, cut.y - pen * outward.y};
  const std::size_t at = outline.RayHit(corner, {-outward.x, -outward.y}).second;
  if (SquareEnd(under, outward, pen, outline) && CutBetweenCorners(outline, at, cut, pen)) {
    return {cut, true};
  }
  return {tip, onTheSpot};
}

// The axis rounds a sharp corner off, cutting its inside by up to a stroke width or more. Where
// the stroke runs straight into a bend and straight out of it, the corner is put back where the
// two straight runs meet, when the pen turned there on the spot; a bend it went round (a curve
// wider than the pen, as a text font's bowls are) keeps the axis's own curve. A corner that
// turns by kCentreSplitTurn or more splits the stroke, as a hand lifts the pen there.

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
    bool sharp = true;
    bool close = false;  // found with the short runs
  };
  std::vector<Candidate> found;
  // Runs of half the length find a corner whose runs bend again soon after (the bar of a G);
  // such a corner is only taken where the pen plainly turned on the spot, the runs' crossing a
  // full pen's width inside the ink, since short runs find curves too.
  for (const double scale : {1.0, kCentreShortCorner}) {
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double gap = scale * kCentreCornerGap * r[i];
      const double run = scale * kCentreCornerRun * r[i];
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
      const bool close = scale < 1.0;
      // ... and away from the stroke's ends, where a terminal cut at a slant bends the axis.
      if (close &&
          (outline.Clearance(*corner) < kCentreCornerPen * pen || sa < 0.0 || sd > total)) {
        continue;
      }
      found.push_back({bend, s[i] - gap, s[i] + gap, *corner, p[i], pen, outward, true, close});
    }
  }
  std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
    return x.close != y.close ? x.close : x.turn > y.turn;
  });
  std::vector<Candidate> chosen;
  for (const Candidate& c : found) {
    const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&c](const Candidate& o) {
      return c.from < o.to && o.from < c.to;
    });
    if (!overlaps) chosen.push_back(c);
  }
  if (chosen.empty()) return {};
  // A bend the pen drew round a curve wider than itself keeps the pen down.
  for (Candidate& c : chosen) {
    std::tie(c.corner, c.sharp) = CornerTip(c.axis, c.corner, c.outward, c.pen, outline);
  }
  // A bend the pen went round is the axis's own curve: no corner is put in.
  chosen.erase(
      std::remove_if(chosen.begin(), chosen.end(), [](const Candidate& c) { return !c.sharp; }),
      chosen.end());
  if (chosen.empty()) return {};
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
    corners.push_back({c.corner, c.turn >= kCentreSplitTurn && c.sharp});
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

// A loop's points rotated to start at point k (the first point repeated at the end).
void StartLoopAt(std::vector<Point>& p, std::vector<double>& r, std::size_t k) {
  if (p.size() < 3 || k == 0 || k + 1 >= p.size()) return;
  p.pop_back();
  r.pop_back();
  std::rotate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
  std::rotate(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(k), r.end());
  p.push_back(p.front());
  r.push_back(r.front());
}

void StartLoopWhereStraight(std::vector<Point>& p, std::vector<double>& r) {
  const std::size_t n = p.size();
  if (n < 4 || p.front() != p.back()) return;
  std::vector<double> s(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) s[i] = s[i - 1] + Distance(p[i - 1], p[i]);
  const double total = s.back();
  if (total <= 0.0) return;
  auto at = [&](double t) {
    t = std::fmod(std::fmod(t, total) + total, total);
    const auto it = std::upper_bound(s.begin(), s.end(), t);
    const std::size_t j = std::min<std::size_t>(std::max<std::ptrdiff_t>(it - s.begin(), 1), n - 1);
    return PointTowards(p[j - 1], p[j], t - s[j - 1]);
  };
  std::size_t best = 0;
  double straightest = kInfinity;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double reach = (kCentreCornerGap + kCentreCornerRun) * r[i];
    const Point a = at(s[i] - reach);
    const Point b = at(s[i] + reach);
    const double t = std::fabs(std::remainder(
        std::atan2(b.y - p[i].y, b.x - p[i].x) - std::atan2(p[i].y - a.y, p[i].x - a.x),
        2.0 * kPi));
    if (t < straightest) {
      straightest = t;
      best = i;
    }
  }
  StartLoopAt(p, r, best);
}

// The arc fitter checks its arcs at the joints it keeps; an arc laid over a long straight run
// can bulge away from it in between, so an arc must stay near the points it replaces all along
// (checked at eighths of its sweep).
bool ArcFitsPoints(const Entity& e, const std::vector<Point>& points) {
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
  return true;
}

// The fitted stroke with every arc that strays put back as the lines it replaced; nothing when
// an arc's ends are not among the points.
std::optional<EntityList> KeepFittingArcs(const EntityList& fitted,
                                          const std::vector<Point>& points) {
  EntityList out;
  std::size_t at = 0;  // the point the next entity starts from
  auto find = [&](Point q) {
    for (std::size_t i = at; i < points.size(); ++i) {
      if (Distance(points[i], q) <= kCoincidence) return i;
    }
    return points.size();
  };
  for (const Entity& e : fitted) {
    const std::size_t start = find(e.start);
    if (start == points.size()) return std::nullopt;
    at = start;
    const std::size_t end = find(e.end);
    if (end == points.size()) return std::nullopt;
    if (e.IsArc() && !ArcFitsPoints(e, points)) {
      for (std::size_t i = start + 1; i <= end; ++i) {
        if (points[i - 1] != points[i]) out.push_back(MakeLine(points[i - 1], points[i]));
      }
    } else {
      out.push_back(e);
    }
    at = end;
  }
  return out;
}

// The stroke's lines fitted with arcs where they hold, at the options' tolerance or a finer one:
// whichever leaves the fewest pieces.
EntityList FitStroke(const EntityList& lines, const std::vector<Point>& points,
                     const CentreLineOptions& options) {
  if (!options.fitArcs || lines.size() <= 2) return lines;
  ArcFitSettings settings = options.arcFit;
  EntityList best = lines;
  for (int attempt = 0; attempt < kCentreFitTries; ++attempt) {
    EntityList fitted = lines;
    FitArcs(fitted, 1, static_cast<std::ptrdiff_t>(fitted.size()), settings);
    const std::optional<EntityList> kept = KeepFittingArcs(fitted, points);
    if (kept && kept->size() < best.size()) best = *kept;
    settings.arcFitTolerance /= 2.0;
  }
  return best;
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

}  // namespace quillane::centre_line
