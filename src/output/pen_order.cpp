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

// How far along the order a 2-opt move may reach.
constexpr std::size_t kTwoOptWindow = 60;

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
    const double area = std::max((box.max.x - box.min.x) * (box.max.y - box.min.y), 1e-12);
    cell_ = std::max(std::sqrt(area / static_cast<double>(strokes.size())), 1e-6);
    columns_ = static_cast<long>((box.max.x - box.min.x) / cell_) + 1;
    rows_ = static_cast<long>((box.max.y - box.min.y) / cell_) + 1;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      Add(strokes[i].Start(), {i, false});
      if (allowReverse) Add(strokes[i].End(), {i, true});
    }
  }

  // The nearest end of a stroke not yet used.
  End Nearest(Point p, const std::vector<bool>& used, const std::vector<Stroke>& strokes) const {
    const long cx = Column(p.x), cy = Row(p.y);
    End best{0, false};
    double bestDistance = INFINITY;
    for (long ring = 0;; ++ring) {
      // Every end in a ring further out is at least (ring - 1) cells away.
      if (bestDistance < (static_cast<double>(ring) - 1.0) * cell_) break;
      if (ring > columns_ + rows_ + 2) break;
      for (long y = cy - ring; y <= cy + ring; ++y) {
        for (long x = cx - ring; x <= cx + ring; ++x) {
          if (std::max(std::labs(x - cx), std::labs(y - cy)) != ring) continue;
          const auto found = cells_.find(Key(x, y));
          if (found == cells_.end()) continue;
          for (const End& e : found->second) {
            if (used[e.stroke]) continue;
            const Point q = e.reversed ? strokes[e.stroke].End() : strokes[e.stroke].Start();
            const double d = Distance(p, q);
            if (d < bestDistance || (d == bestDistance && e.stroke < best.stroke)) {
              bestDistance = d;
              best = e;
            }
          }
        }
      }
    }
    return best;
  }

 private:
  long Column(double x) const {
    return static_cast<long>(std::clamp(std::floor((x - origin_.x) / cell_), -1e9, 1e9));
  }
  long Row(double y) const {
    return static_cast<long>(std::clamp(std::floor((y - origin_.y) / cell_), -1e9, 1e9));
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

// 2-opt over positions 1..n with position 0 the home: reversing the run i+1..j turns the moves
// end(i)->start(i+1) and end(j)->start(j+1) into end(i)->end(j) and start(i+1)->start(j+1).
void TwoOpt(std::vector<Stroke>& strokes, const PenOrderOptions& options) {
  const std::size_t n = strokes.size();
  if (n < 3) return;
  std::vector<Point> starts(n), ends(n);
  std::vector<std::size_t> index(n);
  std::vector<bool> flipped(n, false);
  auto apply = [&] {
    std::vector<Stroke> result;
    result.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
      result.push_back(flipped[k] ? ReverseStroke(strokes[index[k]])
                                  : std::move(strokes[index[k]]));
    strokes = std::move(result);
  };
  for (std::size_t i = 0; i < n; ++i) {
    starts[i] = strokes[i].Start();
    ends[i] = strokes[i].End();
    index[i] = i;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(options.timeBudgetSeconds));
  // Position p's end, where p = 0 is the home.
  auto endAt = [&](std::size_t p) { return p == 0 ? options.home : ends[p - 1]; };
  bool improved = true;
  while (improved) {
    improved = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if ((i & 63) == 0 && Clock::now() > deadline) return apply();
      const Point a = endAt(i);
      const Point b = starts[i];  // start of position i+1
      const double ab = Distance(a, b);
      const std::size_t last = std::min(n, i + kTwoOptWindow);
      for (std::size_t j = i + 1; j <= last && j <= n; ++j) {
        const Point c = ends[j - 1];
        const bool atEnd = j == n;
        const double before = ab + (atEnd ? 0.0 : Distance(c, starts[j]));
        const double after = Distance(a, c) + (atEnd ? 0.0 : Distance(b, starts[j]));
        if (after < before - 1e-9) {
          // Reverse positions i+1..j (array slots i..j-1), swapping each stroke's ends.
          std::reverse(index.begin() + static_cast<long>(i), index.begin() + static_cast<long>(j));
          std::reverse(starts.begin() + static_cast<long>(i),
                       starts.begin() + static_cast<long>(j));
          std::reverse(ends.begin() + static_cast<long>(i), ends.begin() + static_cast<long>(j));
          std::reverse(flipped.begin() + static_cast<long>(i),
                       flipped.begin() + static_cast<long>(j));
          for (std::size_t k = i; k < j; ++k) {
            std::swap(starts[k], ends[k]);
            flipped[k] = !flipped[k];
          }
          improved = true;
          break;
        }
      }
    }
  }
  apply();
}

}  // namespace

std::vector<Stroke> OrderStrokes(std::vector<Stroke> strokes, const PenOrderOptions& options) {
  if (strokes.empty() || options.order == StrokeOrder::kFont) return strokes;
  std::vector<Stroke> ordered = Greedy(std::move(strokes), options);
  if (options.order == StrokeOrder::kOptimized && options.allowReverse) TwoOpt(ordered, options);
  return ordered;
}

}  // namespace quillane
