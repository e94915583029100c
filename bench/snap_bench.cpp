// Object snap as the pointer moves: short strokes spread over the plane with a busy knot of
// crossing lines and arcs under the pointer, for small and very large entity lists.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "commands/object_snap.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

constexpr Point kPointer{0.3, 0.2};
// A knot of this many entities crosses under the pointer, like the middle of a busy character.
constexpr int kKnotSize = 24;

// Short strokes (about a unit long) scattered over a square whose area grows with the count, so
// the density away from the knot stays that of a drawn character.
EntityList MakeScene(int count) {
  std::mt19937 random(7);
  const double side = std::sqrt(static_cast<double>(count)) * 2.0;
  std::uniform_real_distribution<double> place(-side / 2.0, side / 2.0);
  std::uniform_real_distribution<double> turn(0.0, 6.283);
  std::uniform_real_distribution<double> nudge(-0.6, 0.6);
  EntityList list;
  list.reserve(count);
  for (int i = 0; i < count - kKnotSize; ++i) {
    const Point start{place(random), place(random)};
    if (i % 3 == 0) {
      const Point center = PolarPoint(start, 0.8, turn(random));
      list.push_back(MakeArc(EntityKind::kArcCounterClockwise, start,
                             PolarPoint(center, 0.8, turn(random)), center));
    } else {
      list.push_back(MakeLine(start, PolarPoint(start, 1.2, turn(random))));
    }
  }
  for (int i = 0; i < kKnotSize; ++i) {
    const Point near{kPointer.x + nudge(random), kPointer.y + nudge(random)};
    if (i % 3 == 0) {
      const Point center = PolarPoint(near, 0.7, turn(random));
      list.push_back(MakeArc(i % 2 ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise,
                             near, PolarPoint(center, 0.7, turn(random)), center));
    } else {
      const double angle = turn(random);
      list.push_back(MakeLine(PolarPoint(near, 1.5, angle), PolarPoint(near, 1.5, angle + 3.1416)));
    }
  }
  return list;
}

void BM_ObjectSnapBusyArea(benchmark::State& state) {
  const EntityList list = MakeScene(static_cast<int>(state.range(0)));
  SnapSituation line;
  line.commandCode = snap_command::kLine;
  line.commandStep = 1;
  line.points = {Point{-3, -2}};
  double x = 0.0;
  for (auto _ : state) {
    // The pointer wanders a little, as it does between two move events.
    x = x > 0.1 ? 0.0 : x + 0.001;
    const auto result = ObjectSnap(list, {kPointer.x + x, kPointer.y}, true, line, 0.02);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectSnapBusyArea)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Every entity of a 1,000-entity list packed into a character's 21-unit box: many more candidates
// under the pointer, the worst a real character gets.
void BM_ObjectSnapPackedCharacter(benchmark::State& state) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(0.0, 21.0);
  std::uniform_real_distribution<double> turn(0.0, 6.283);
  EntityList list;
  for (int i = 0; i < state.range(0); ++i) {
    const Point start{place(random), place(random)};
    list.push_back(MakeLine(start, PolarPoint(start, 2.0, turn(random))));
  }
  for (auto _ : state) {
    const auto result = ObjectSnap(list, {10.5, 10.5}, true, SnapSituation{}, 0.02);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ObjectSnapPackedCharacter)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
