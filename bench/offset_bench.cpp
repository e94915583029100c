// Offsetting one long selected stroke: a meander of short lines and arcs with sharp bends, so the
// inside offsets cross themselves and the loop search has real work, at 1,000, 10,000 and 100,000
// pieces.
#include <benchmark/benchmark.h>

#include <random>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/offset.h"

namespace quillane {
namespace {

// A walk that keeps heading on along +x while it bends by up to about 70° either way at each
// joint; a third of the moves are arcs, clockwise or counter-clockwise.
EntityList MakeStroke(int count) {
  std::mt19937 random(20240917);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  EntityList stroke;
  stroke.reserve(count);
  Point at{0, 0};
  double heading = 0.0;
  while (static_cast<int>(stroke.size()) < count) {
    // Pulled back towards +x so the stroke runs on instead of knotting itself up.
    heading = 0.6 * heading + (unit(random) - 0.5) * 2.4;
    if (unit(random) < 0.67) {
      const Point to = PolarPoint(at, 0.3 + unit(random), heading);
      stroke.push_back(MakeLine(at, to, 1));
      at = to;
      continue;
    }
    const bool clockwise = unit(random) < 0.5;
    const double radius = 0.2 + unit(random);
    const double toCenter = heading + (clockwise ? -kRightAngle : kRightAngle);
    const Point center = PolarPoint(at, radius, toCenter);
    const double sweep = 0.3 + unit(random) * 1.2;
    const double endAngle = toCenter + kHalfTurn + (clockwise ? -sweep : sweep);
    const Point to = PolarPoint(center, radius, endAngle);
    stroke.push_back(
        MakeArc(clockwise ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise, at, to,
                center, 1));
    at = to;
    heading += clockwise ? -sweep : sweep;
  }
  for (Entity& e : stroke) e.selected = true;
  return stroke;
}

void BM_OffsetStroke(benchmark::State& state) {
  const EntityList stroke = MakeStroke(static_cast<int>(state.range(0)));
  std::size_t pieces = 0;
  for (auto _ : state) {
    EntityList list = stroke;
    OffsetSelected(list, 0.25);
    pieces = list.size() - stroke.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OffsetStroke)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
