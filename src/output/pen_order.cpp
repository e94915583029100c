// Nearest-neighbour ordering over a grid of stroke ends, then 2-opt: reversing a run of the order
// (and every stroke in it) when that shortens the two moves at its ends. Only moves between
// nearby positions are tried, which is where a nearest-neighbour tour leaves its detours.
#include "output/pen_order.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "geometry/primitives.h"

namespace quillane {
namespace {

constexpr double kMaxCellsPerSide = 1024.0;
// How many nearby stroke ends 2-opt considers joining each end to.
constexpr std::size_t kNeighbours = 8;

struct End {
  std::size_t stroke;
  bool reversed;  // entering at the stroke's end
};

// Stroke ends bucketed in square cells, searched ring by ring outwards from a point.
class EndGrid {
 public:
  EndGrid(const std::vector<Stroke>& strokes, bool allowReverse) {
    Box box{strokes.front().Start(), strokes.front().Start()};
    for (const Stroke& s : strokes) {
      WidenBox(box, s.Start());
      WidenBox(box, s.End());
    }
    origin_ = box.min;
    const double width = box.max.x - box.min.x, height = box.max.y - box.min.y;
    // About one end per cell, but never so many cells that a thin or empty box turns the ring
    // search into millions of empty cells.
    cell_ = std::max({std::sqrt(width * height / static_cast<double>(strokes.size())),
                      std::max(width, height) / kMaxCellsPerSide, 1e-9});
    columns_ = static_cast<long>(width / cell_) + 1;
    rows_ = static_cast<long>(height / cell_) + 1;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      Add(strokes[i].Start(), {i, false});
      if (allowReverse) Add(strokes[i].End(), {i, true});
    }
  }

  // The nearest end of a stroke not yet used.
  End Nearest(Point p, const std::vector<bool>& used, const std::vector<Stroke>& strokes) const {
    // A point outside the grid searches from the nearest cell on its edge: every end is still at
    // least as far from it as from that cell.
    const long cx = std::clamp(Column(p.x), 0L, columns_ - 1);
    const long cy = std::clamp(Row(p.y), 0L, rows_ - 1);
    End best{0, false};
    double bestDistance = INFINITY;
    auto visit = [&](long x, long y) {
      if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
      const auto found = cells_.find(Key(x, y));
      if (found == cells_.end()) return;
      for (const End& e : found->second) {
        if (used[e.stroke]) continue;
        const Point q = e.reversed ? strokes[e.stroke].End() : strokes[e.stroke].Start();
        const double d = Distance(p, q);
        if (d < bestDistance || (d == bestDistance && e.stroke < best.stroke)) {
          bestDistance = d;
          best = e;
        }
      }
    };
    const long lastRing = std::max(columns_, rows_);
    for (long ring = 0; ring <= lastRing; ++ring) {
      // Every end in this ring or beyond is at least (ring - 1) cells away.
      if (bestDistance < (static_cast<double>(ring) - 1.0) * cell_) break;
      if (ring == 0) {
        visit(cx, cy);
        continue;
      }
      for (long x = cx - ring; x <= cx + ring; ++x) {
        visit(x, cy - ring);
        visit(x, cy + ring);
      }
      for (long y = cy - ring + 1; y <= cy + ring - 1; ++y) {
        visit(cx - ring, y);
        visit(cx + ring, y);
      }
    }
    return best;
  }

 private:
  long Column(double x) const { return Cell((x - origin_.x) / cell_); }
  long Row(double y) const { return Cell((y - origin_.y) / cell_); }
  static long Cell(double position) {
    const double cell = std::floor(position);
    if (!(cell == cell)) return 0;  // NaN: any cell will do, the distance decides
    return static_cast<long>(std::clamp(cell, -1e9, 1e9));
  }
  static long long Key(long x, long y) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned long>(y);
  }
  void Add(Point p, End e) { cells_[Key(Column(p.x), Row(p.y))].push_back(e); }

  Point origin_;
  double cell_ = 1.0;
  long columns_ = 1, rows_ = 1;
  std::unordered_map<long long, std::vector<End>> cells_;
};

std::vector<Stroke> Greedy(std::vector<Stroke> strokes, const PenOrderOptions& options) {
  const EndGrid grid(strokes, options.allowReverse);
  std::vector<bool> used(strokes.size(), false);
  std::vector<Stroke> ordered;
  ordered.reserve(strokes.size());
  Point at = options.home;
  for (std::size_t n = 0; n < strokes.size(); ++n) {
    const End next = grid.Nearest(at, used, strokes);
    used[next.stroke] = true;
    ordered.push_back(next.reversed ? ReverseStroke(strokes[next.stroke])
                                    : std::move(strokes[next.stroke]));
    at = ordered.back().End();
  }
  return ordered;
}

// Each stroke end's nearest ends of other strokes, found once: 2-opt only tries moves that bring
// near ends together, which keeps each pass linear.
std::vector<std::vector<std::size_t>> NearestEnds(const std::vector<Point>& points) {
  std::vector<Stroke> probes;
  probes.reserve(points.size());
  for (const Point& p : points) probes.push_back({{MakeLine(p, p)}});
  const EndGrid grid(probes, false);
  std::vector<std::vector<std::size_t>> nearest(points.size());
  std::vector<bool> used(points.size(), false);
  for (std::size_t id = 0; id < points.size(); ++id) {
    // The other end of the same stroke is never a candidate.
    used[id] = used[id ^ 1] = true;
    std::vector<std::size_t> taken;
    for (std::size_t k = 0; k < kNeighbours && taken.size() + 2 < points.size(); ++k) {
      const End next = grid.Nearest(points[id], used, probes);
      if (used[next.stroke]) break;
      used[next.stroke] = true;
      taken.push_back(next.stroke);
      nearest[id].push_back(next.stroke);
    }
    for (std::size_t t : taken) used[t] = false;
    used[id] = used[id ^ 1] = false;
  }
  return nearest;
}

// 2-opt over positions 1..n, position 0 being the home: reversing the run a+1..b (and every
// stroke in it) turns the moves end(a)->start(a+1) and end(b)->start(b+1) into end(a)->end(b)
// and start(a+1)->start(b+1).
void TwoOpt(std::vector<Stroke>& strokes, const PenOrderOptions& options) {
  const std::size_t n = strokes.size();
  if (n < 3) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(options.timeBudgetSeconds));
  // End 2k is stroke k's start as laid out, 2k + 1 its end.
  std::vector<Point> points(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    points[2 * k] = strokes[k].Start();
    points[2 * k + 1] = strokes[k].End();
  }
  const std::vector<std::vector<std::size_t>> nearest = NearestEnds(points);
  // Positions 1..n hold stroke order[t], drawn from its end when flipped[t].
  std::vector<std::size_t> order(n + 1), positionOf(n);
  std::vector<bool> flipped(n + 1, false);
  for (std::size_t t = 1; t <= n; ++t) {
    order[t] = t - 1;
    positionOf[t - 1] = t;
  }
  auto startId = [&](std::size_t t) { return 2 * order[t] + (flipped[t] ? 1 : 0); };
  auto endId = [&](std::size_t t) { return 2 * order[t] + (flipped[t] ? 0 : 1); };
  auto endPoint = [&](std::size_t t) { return t == 0 ? options.home : points[endId(t)]; };
  auto startPoint = [&](std::size_t t) { return points[startId(t)]; };
  // The gain of reversing a+1..b (a < b).
  auto gain = [&](std::size_t a, std::size_t b) {
    const Point ea = endPoint(a), sa = startPoint(a + 1), eb = endPoint(b);
    double g = Distance(ea, sa) - Distance(ea, eb);
    if (b < n) g += Distance(eb, startPoint(b + 1)) - Distance(sa, startPoint(b + 1));
    return g;
  };
  auto reverse = [&](std::size_t a, std::size_t b) {
    for (std::size_t i = a + 1, j = b; i < j; ++i, --j) {
      std::swap(order[i], order[j]);
      const bool fi = flipped[i];
      flipped[i] = flipped[j];
      flipped[j] = fi;
    }
    for (std::size_t t = a + 1; t <= b; ++t) {
      flipped[t] = !flipped[t];
      positionOf[order[t]] = t;
    }
  };
  auto tryMove = [&](std::size_t p, std::size_t q) {
    if (p == q) return false;
    const std::size_t a = std::min(p, q), b = std::max(p, q);
    if (gain(a, b) <= 1e-9) return false;
    reverse(a, b);
    return true;
  };
  bool improved = true;
  std::size_t checks = 0;
  while (improved) {
    improved = false;
    for (std::size_t p = 0; p < n; ++p) {
      if ((++checks & 63) == 0 && Clock::now() > deadline) {
        improved = false;
        break;
      }
      // end(p) next to the end of the stroke at q: reverse between them.
      if (p > 0) {
        for (std::size_t id : nearest[endId(p)]) {
          const std::size_t q = positionOf[id / 2];
          if (endId(q) == id && tryMove(p, q)) improved = true;
        }
      }
      // start(p+1) next to the start of the stroke at q+1.
      for (std::size_t id : nearest[startId(p + 1)]) {
        const std::size_t q = positionOf[id / 2];
        if (startId(q) == id && tryMove(p, q - 1)) improved = true;
      }
    }
  }
  std::vector<Stroke> result;
  result.reserve(n);
  for (std::size_t t = 1; t <= n; ++t)
    result.push_back(flipped[t] ? ReverseStroke(strokes[order[t]]) : std::move(strokes[order[t]]));
  strokes = std::move(result);
}

}  // namespace

std::vector<Stroke> OrderStrokes(std::vector<Stroke> strokes, const PenOrderOptions& options) {
  if (strokes.empty() || options.order == StrokeOrder::kFont) return strokes;
  std::vector<Stroke> ordered = Greedy(std::move(strokes), options);
  if (options.order == StrokeOrder::kOptimized && options.allowReverse) TwoOpt(ordered, options);
  return ordered;
}

}  // namespace quillane
