// A 2,000-character paragraph set in DejaVu Sans (converted at the default resolution), ordered
// three ways. The counters give the pen-up travel of each order in millimetres at a 5 mm height;
// the times are those of the ordering alone. Then the whole text job (layout, order, file) into
// each format, with arcs native and as lines, beside the floor of the layout alone.
#include <benchmark/benchmark.h>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "output/pen_order.h"
#include "output/text_job.h"

namespace quillane {
namespace {

constexpr std::size_t kCharacters = 2000;
constexpr std::size_t kLineLength = 80;

std::string ParagraphText() {
  const std::string words =
      "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs! "
      "Sphinx of black quartz, judge my vow: 0123456789 (QUILLANE) sets text for plotters. ";
  std::string text;
  std::size_t column = 0;
  for (std::size_t i = 0; text.size() < kCharacters; ++i) {
    const char c = words[i % words.size()];
    if (c == ' ' && column > kLineLength - 10) {
      text += '\n';
      column = 0;
      continue;
    }
    text += c;
    ++column;
  }
  return text;
}

// DejaVu Sans as the conversion makes it, with its centre lines (lines and arcs), or an empty set.
const CharacterSet& ParagraphFont() {
  static const CharacterSet set = [] {
    const auto font = FindInstalledFont({"DejaVu Sans", "Book", false, false});
    if (!font) return CharacterSet{};
    GlyphSourceOpened opened = OpenFreeTypeGlyphSource({font->file, font->faceIndex, 20.25});
    return ConvertGlyphs(*opened.source, kDefaultCharacterResolution).set;
  }();
  return set;
}

const std::vector<Stroke>& ParagraphStrokes() {
  static const std::vector<Stroke> strokes = [] {
    TextOptions options;
    options.height = 5.0;
    return LayoutTextStrokes(ParagraphFont(), ParagraphText(), options).strokes;
  }();
  return strokes;
}

void Order(benchmark::State& state, StrokeOrder order) {
  const std::vector<Stroke>& strokes = ParagraphStrokes();
  if (strokes.empty()) return state.SkipWithError("DejaVu Sans is not installed");
  PenOrderOptions options;
  options.order = order;
  double travel = 0.0;
  for (auto _ : state) {
    const std::vector<Stroke> ordered = OrderStrokes(strokes, options);
    travel = PenUpTravel(ordered, options.home);
    benchmark::DoNotOptimize(travel);
  }
  state.counters["strokes"] = static_cast<double>(strokes.size());
  state.counters["travel_mm"] = travel;
  state.counters["font_order_mm"] = PenUpTravel(strokes, options.home);
  state.counters["saved_pct"] = 100.0 * (1.0 - travel / PenUpTravel(strokes, options.home));
}

void BM_FontOrder(benchmark::State& state) {
  Order(state, StrokeOrder::kFont);
}
void BM_Greedy(benchmark::State& state) {
  Order(state, StrokeOrder::kGreedy);
}
void BM_GreedyTwoOpt(benchmark::State& state) {
  Order(state, StrokeOrder::kOptimized);
}
// The floor: laying the paragraph out, nothing more.
void BM_LayoutOnly(benchmark::State& state) {
  const std::string text = ParagraphText();
  TextOptions options;
  options.height = 5.0;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutTextStrokes(ParagraphFont(), text, options));
}

// The whole job as the batch tool and the Export Text window run it, into one format.
void BM_TextJob(benchmark::State& state) {
  if (ParagraphStrokes().empty()) return state.SkipWithError("DejaVu Sans is not installed");
  TextJob job;
  job.layout.height = 5.0;
  job.format = static_cast<StrokeFileFormat>(state.range(0));
  job.arcs = state.range(1) ? ArcOutput::kLines : ArcOutput::kNative;
  const std::string text = ParagraphText();
  TextJobResult result;
  for (auto _ : state) {
    result = RunTextJob(ParagraphFont(), text, job);
    benchmark::DoNotOptimize(result.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(result.bytes.size());
  state.counters["travel_mm"] = result.penUpTravel;
}

BENCHMARK(BM_FontOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextJob)
    ->ArgNames({"format", "lines"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Greedy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreedyTwoOpt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
