// The cleanup pass on drawings the size of large DXF imports: strokes of lines and arcs cut into
// colinear pieces, with repeats, zero-length bits, shuffled order and mixed directions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/chains.h"
#include "processing/cleanup.h"

namespace quillane {
namespace {

class DrawingMaker {
 public:
  explicit DrawingMaker(std::size_t count) : random_(20240611), count_(count) {
    // The area grows with the count so that the density of strokes stays that of a drawing.
    side_ = std::sqrt(static_cast<double>(count)) * 3.0;
  }

  EntityList Make() {
    EntityList list;
    list.reserve(count_ + 16);
    while (list.size() < count_) AddStroke(list);
    AddRepeats(list);
    std::shuffle(list.begin(), list.end(), random_);
    for (Entity& e : list)
      if (Chance(0.5)) e = ReverseEntity(e);
    list.resize(count_);
    return list;
  }

 private:
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(random_); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

  // A walk of 5 to 15 moves; each move is a line or an arc, sometimes cut into 2 to 4 pieces that
  // continue each other, sometimes followed by a zero-length bit.
  void AddStroke(EntityList& list) {
    Point at{Uniform(0.0, side_), Uniform(0.0, side_)};
    double heading = Uniform(0.0, kFullTurn);
    const int moves = 5 + static_cast<int>(Uniform(0.0, 11.0));
    for (int m = 0; m < moves; ++m) {
      const int pieces = Chance(0.3) ? 2 + static_cast<int>(Uniform(0.0, 3.0)) : 1;
      if (Chance(0.7)) {
        const Point to = PolarPoint(at, Uniform(0.5, 2.0), heading);
        for (int k = 1; k <= pieces; ++k) {
          const double t = static_cast<double>(k) / pieces;
          const Point p =
              k == pieces ? to : Point{at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t};
          list.push_back(MakeLine(k == 1 ? at : list.back().end, p));
        }
        at = to;
      } else {
        const bool clockwise = Chance(0.5);
        const double radius = Uniform(0.5, 3.0);
        const double toCenter = heading + (clockwise ? -kRightAngle : kRightAngle);
        const Point center = PolarPoint(at, radius, toCenter);
        double angle = PointAngle(center, at);
        const double step = Uniform(0.3, 1.2) / pieces * (clockwise ? -1.0 : 1.0);
        const EntityKind kind =
            clockwise ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise;
        for (int k = 0; k < pieces; ++k) {
          angle += step;
          const Point p = PolarPoint(center, radius, angle);
          list.push_back(MakeArc(kind, at, p, center));
          at = p;
        }
        heading = angle + (clockwise ? -kRightAngle : kRightAngle);
      }
      heading += Uniform(-1.0, 1.0);
      if (Chance(0.03)) list.push_back(MakeLine(at, {at.x + 0.0004, at.y}));
    }
  }

  // About one entity in twenty repeated, a third of the repeats drawn the other way.
  void AddRepeats(EntityList& list) {
    const std::size_t originals = list.size();
    for (std::size_t i = 0; i < originals / 20; ++i) {
      const Entity& e =
          list[static_cast<std::size_t>(Uniform(0.0, static_cast<double>(originals)))];
      list.push_back(Chance(0.33) ? ReverseEntity(e) : e);
    }
  }

  std::mt19937_64 random_;
  std::size_t count_;
  double side_;
};

void BM_CleanupCharacter(benchmark::State& state) {
  const EntityList drawing = DrawingMaker(static_cast<std::size_t>(state.range(0))).Make();
  const CleanupOptions options;
  std::size_t removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EntityList list = drawing;
    state.ResumeTiming();
    removed = CleanupCharacter(list, options).removed;
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["removed"] = static_cast<double>(removed);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CleanupCharacter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Chain sorting alone, the step that scanned every pair before the grid.
void BM_ReChainGeometry(benchmark::State& state) {
  const EntityList drawing = DrawingMaker(static_cast<std::size_t>(state.range(0))).Make();
  for (auto _ : state) {
    state.PauseTiming();
    EntityList list = drawing;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReChainGeometry(list, 1, static_cast<std::ptrdiff_t>(list.size())));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReChainGeometry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
