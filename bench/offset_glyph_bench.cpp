// Offsetting whole fonts as a user would: every glyph of DejaVu Sans and DejaVu Serif converted at
// the default resolution, each ring offset by ±0.5. The time is the offsetting alone; afterwards
// every ring is checked against Boost.Geometry's round buffer of the same ring, and the glyphs
// whose offset strays are counted and named on stderr (the unit tests check a handful of them).
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "processing/offset.h"
#include "support/offset_reference.h"

namespace quillane {
namespace {

// The limits the unit tests hold every glyph to.
constexpr double kHausdorffLimit = 0.02;
constexpr double kClearanceLimit = -0.005;

struct Glyph {
  int code = 0;
  std::vector<EntityList> rings;
};

std::vector<Glyph> ConvertFont(const char* family) {
  const auto found = FindInstalledFont({family, "Book", false, false});
  if (!found) return {};
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
  if (!opened.source) return {};
  const double scale = MeasureCapitalA(*opened.source).scale;
  std::vector<Glyph> glyphs;
  for (int code = kFirstConvertedCode; code < 256; ++code) {
    const GlyphEntities g =
        GlyphToEntities(*opened.source, code, CurveStep(kDefaultCharacterResolution), scale);
    if (!g.entities.empty()) glyphs.push_back({code, reference::Rings(g.entities)});
  }
  return glyphs;
}

EntityList OffsetRing(const EntityList& ring, double d) {
  EntityList list = ring;
  for (Entity& e : list) e.selected = true;
  OffsetSelected(list, d);
  return EntityList(list.begin() + static_cast<std::ptrdiff_t>(ring.size()), list.end());
}

void BM_OffsetFont(benchmark::State& state, const char* family, double d) {
  const std::vector<Glyph> glyphs = ConvertFont(family);
  if (glyphs.empty()) return state.SkipWithError("font not installed");
  for (auto _ : state) {
    for (const Glyph& glyph : glyphs) {
      for (const EntityList& ring : glyph.rings) benchmark::DoNotOptimize(OffsetRing(ring, d));
    }
  }
  int failed = 0;
  double worstHausdorff = 0.0;
  double worstClearance = 0.0;
  for (const Glyph& glyph : glyphs) {
    bool bad = false;
    for (std::size_t r = 0; r < glyph.rings.size(); ++r) {
      const reference::RingCheck check =
          reference::CheckRingOffset(glyph.rings[r], OffsetRing(glyph.rings[r], d), d);
      const double hausdorff = std::max(check.offsetToReference, check.referenceToOffset);
      worstHausdorff = std::max(worstHausdorff, hausdorff);
      worstClearance = std::min(worstClearance, check.clearance);
      if (hausdorff > kHausdorffLimit || check.clearance < kClearanceLimit) {
        bad = true;
        std::cerr << family << " d=" << d << " code " << glyph.code << " ring " << r
                  << ": offset->reference " << check.offsetToReference << ", reference->offset "
                  << check.referenceToOffset << ", clearance " << check.clearance << "\n";
      }
    }
    failed += bad ? 1 : 0;
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
  state.counters["failed"] = failed;
  state.counters["worst_hausdorff"] = worstHausdorff;
  state.counters["worst_clearance"] = worstClearance;
}

BENCHMARK_CAPTURE(BM_OffsetFont, sans_plus, "DejaVu Sans", 0.5)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetFont, sans_minus, "DejaVu Sans", -0.5)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetFont, serif_plus, "DejaVu Serif", 0.5)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetFont, serif_minus, "DejaVu Serif", -0.5)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
