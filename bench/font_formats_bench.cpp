// The font formats on real fonts: the largest LFF font installed (about 1.5 MB of glyphs, most of
// them outside the set's 256 codes), a Hershey font, and writing and reading back a full set with
// arcs in every writable format.
#include <benchmark/benchmark.h>

#include <cmath>

#include "import/font_format.h"
#include "model/file_io.h"

namespace quillane {
namespace {

std::string FileBytes(const char* path) {
  return ReadWholeFile(path).value_or(std::string());
}

void ReadFile(benchmark::State& state, const FontFormat& format, const char* path) {
  const std::string bytes = FileBytes(path);
  if (bytes.empty()) {
    state.SkipWithError("font file not installed");
    return;
  }
  std::size_t glyphs = 0;
  for (auto _ : state) {
    const FontRead read = format.Read(bytes);
    glyphs = read.glyphsRead + read.skippedGlyphs;
    benchmark::DoNotOptimize(read.set);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["glyphs"] = static_cast<double>(glyphs);
}

void BM_ReadLargestLff(benchmark::State& state) {
  ReadFile(state, LffFormat(), "/usr/share/librecad/fonts/unicode.lff");
}
BENCHMARK(BM_ReadLargestLff)->Unit(benchmark::kMillisecond);

void BM_ReadHershey(benchmark::State& state) {
  ReadFile(state, JhfFormat(), "/usr/share/hershey-fonts/timesrb.jhf");
}
BENCHMARK(BM_ReadHershey)->Unit(benchmark::kMicrosecond);

// 224 characters of 40 entities each, half of them arcs, some full circles.
CharacterSet FullSet() {
  CharacterSet set;
  for (int code = 32; code < 256; ++code) {
    Character& c = set[static_cast<std::size_t>(code)];
    c.width = 14;
    Point pen{1, 0};
    for (int i = 0; i < 40; ++i) {
      const Point next{1 + std::fmod(i * 3.7, 12.0), std::fmod(i * 5.3, 21.0)};
      if (i % 10 == 9) {
        c.entities.push_back(MakeArc(EntityKind::kArcClockwise, pen, pen, {pen.x + 1, pen.y}));
      } else if (i % 2) {
        const Point center{(pen.x + next.x) / 2, (pen.y + next.y) / 2};
        c.entities.push_back(MakeArc(EntityKind::kArcCounterClockwise, pen, next, center));
      } else {
        c.entities.push_back(MakeLine(pen, next));
      }
      pen = c.entities.back().end;
    }
  }
  return set;
}

void BM_WriteAndReadBack(benchmark::State& state, const FontFormat& format) {
  const CharacterSet set = FullSet();
  std::size_t size = 0;
  for (auto _ : state) {
    const FontWrite write = format.Write(set, "Bench");
    const FontRead read = format.Read(write.bytes);
    size = write.bytes.size();
    benchmark::DoNotOptimize(read.set);
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_WriteAndReadBack, lff, LffFormat())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteAndReadBack, cxf, CxfFormat())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteAndReadBack, svg, SvgFontFormat())->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
