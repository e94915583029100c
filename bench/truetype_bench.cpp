// The whole font conversion of DejaVu Sans at the default resolution, beside a floor that only
// opens the font and loads and walks the same glyphs' outlines with FreeType: what the tracing
// adds on top of reading the font.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <benchmark/benchmark.h>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "model/windows1252.h"

namespace quillane {
namespace {

std::string DejaVuSans() {
  const auto found = FindInstalledFont({"DejaVu Sans", "Book", false, false});
  return found ? found->file : std::string();
}

void BM_FreeTypeFloor(benchmark::State& state) {
  const std::string file = DejaVuSans();
  if (file.empty()) return state.SkipWithError("DejaVu Sans is not installed");
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector*, void* user) { return ++*static_cast<long*>(user), 0; };
  funcs.line_to = [](const FT_Vector*, void* user) { return ++*static_cast<long*>(user), 0; };
  funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* user) {
    return ++*static_cast<long*>(user), 0;
  };
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    return ++*static_cast<long*>(user), 0;
  };
  for (auto _ : state) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, file.c_str(), 0, &face);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    long segments = 0;
    // A once for the scale, then every converted code, as the conversion reads them.
    std::vector<char32_t> codes{U'A'};
    for (int code = kFirstConvertedCode; code < 256; ++code)
      codes.push_back(Windows1252ToUnicode(static_cast<unsigned char>(code)));
    for (char32_t codePoint : codes) {
      const FT_UInt index = codePoint ? FT_Get_Char_Index(face, codePoint) : 0;
      if (index == 0) continue;
      if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        continue;
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
    }
    benchmark::DoNotOptimize(segments);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
}
BENCHMARK(BM_FreeTypeFloor)->Unit(benchmark::kMillisecond);

void BM_ConvertDejaVuSans(benchmark::State& state) {
  const std::string file = DejaVuSans();
  if (file.empty()) return state.SkipWithError("DejaVu Sans is not installed");
  std::size_t lines = 0;
  for (auto _ : state) {
    GlyphSourceOpened opened = OpenFreeTypeGlyphSource({file, 0, 20.25});
    const ConvertedSet converted = ConvertGlyphs(*opened.source, kDefaultCharacterResolution);
    lines = 0;
    for (const Character& c : converted.set.characters) lines += c.entities.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ConvertDejaVuSans)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
