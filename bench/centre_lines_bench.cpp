// Centre lines against ground truth: a Hershey font's strokes are thickened into outlines (round
// caps and joins) and the centre lines found in them compared with the strokes they came from.
// `--accuracy FILE.jhf` prints the comparison table (and DejaVu Sans's entity count),
// `--write-outlines WIDTH FILE.jhf` the thickened outlines as text for a TrueType font,
// `--accuracy-ttf FILE.jhf (WIDTH SET.chr FACTOR)...` the table of the sets converted from it,
// `--glyph C WIDTH [FILE.jhf]` one glyph's strokes beside the centre lines found, `--outline-glyph
// FAMILY C` an installed font's glyph; without these the timings run: one Hershey glyph, a noisy
// glyph of 1,000 to 10,000 outline points beside the floor of its Voronoi diagram alone, and the
// whole of DejaVu Sans converted and reduced to centre lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "import/font_format.h"
#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "model/character_file.h"
#include "processing/centre_lines.h"
#include "support/strokes.h"

#include <boost/polygon/voronoi.hpp>

namespace quillane {
namespace {

using Strokes = std::vector<Polyline>;

// --- Hershey glyphs -----------------------------------------------------------------------
// Read with the program's own Hershey reader; each chain of lines is one stroke as drawn.
std::map<int, Strokes> ReadHershey(const std::string& path) {
  const FontRead read = ReadFontFile(path);
  std::map<int, Strokes> glyphs;
  if (!read.ok) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), read.error.c_str());
    return glyphs;
  }
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    Strokes strokes;
    std::int32_t chain = 0;
    for (const Entity& e : read.set[code].entities) {
      if (strokes.empty() || e.chain != chain || strokes.back().back() != e.start) {
        strokes.push_back({e.start});
        chain = e.chain;
      }
      strokes.back().push_back(e.end);
    }
    if (!strokes.empty()) glyphs[static_cast<int>(code)] = std::move(strokes);
  }
  return glyphs;
}

// --- Thickening ---------------------------------------------------------------------------
std::vector<PointRing> Thicken(const Strokes& strokes, double width) {
  return StrokeInk(strokes, width / 2.0);
}

// --- Comparison ---------------------------------------------------------------------------
Strokes StrokesOf(const EntityList& list) {
  return StrokePolylines(list, 0.002);
}

constexpr double kSampleStep = 0.05;

std::vector<Point> Samples(const Polyline& line) {
  std::vector<Point> out;
  if (line.size() == 1) out.push_back(line.front());
  for (std::size_t i = 1; i < line.size(); ++i) {
    const double len = Distance(line[i - 1], line[i]);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
    for (int k = 0; k < steps; ++k)
      out.push_back(PointTowards(line[i - 1], line[i], len * k / steps));
  }
  if (line.size() > 1) out.push_back(line.back());
  return out;
}

struct GlyphScore {
  int code = 0;
  double hausdorff = 0.0;
  int strokesExpected = 0;
  int strokesFound = 0;
  bool missing = false;  // some original stroke has most of itself far from every centre line
  Point worstAt;         // where the distance is greatest
};

GlyphScore Score(int code, const Strokes& truth, const Strokes& found, double width) {
  GlyphScore score{code,  0.0, static_cast<int>(truth.size()), static_cast<int>(found.size()),
                   false, {}};
  for (const Polyline& line : truth) {
    int far = 0;
    const std::vector<Point> samples = Samples(line);
    for (Point p : samples) {
      const double d = DistanceToStrokes(p, found);
      if (d > score.hausdorff) score.worstAt = p;
      score.hausdorff = std::max(score.hausdorff, d);
      if (d > width) ++far;
    }
    if (far * 2 > static_cast<int>(samples.size())) score.missing = true;
  }
  for (const Polyline& line : found) {
    for (Point p : Samples(line)) {
      const double d = DistanceToStrokes(p, truth);
      if (d > score.hausdorff) score.worstAt = p;
      score.hausdorff = std::max(score.hausdorff, d);
    }
  }
  return score;
}

double OneWay(const Strokes& from, const Strokes& to) {
  double worst = 0.0;
  for (const Polyline& line : from) {
    for (Point p : Samples(line)) worst = std::max(worst, DistanceToStrokes(p, to));
  }
  return worst;
}

double Hausdorff(const Strokes& a, const Strokes& b) {
  return std::max(OneWay(a, b), OneWay(b, a));
}

bool Compared(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= '0' && code <= '9');
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto i = static_cast<std::size_t>(std::ceil(q * values.size())) - 1;
  return values[std::min(i, values.size() - 1)];
}

// The direction a line or arc runs in at its start or end.
Point Heading(const Entity& e, bool atEnd) {
  Point d{e.end.x - e.start.x, e.end.y - e.start.y};
  if (e.IsArc()) {
    const Point at = atEnd ? e.end : e.start;
    const double sense = e.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
    d = {-(at.y - e.center.y) * sense, (at.x - e.center.x) * sense};
  }
  const double len = std::hypot(d.x, d.y);
  return len > 0.0 ? Point{d.x / len, d.y / len} : Point{0.0, 0.0};
}

// Strokes are counted as the pen draws them: a set file keeps entities that follow on from each
// other as one path, whatever their chains, so both tables count paths the same way: entities
// that follow on exactly are one stroke, except where the path turns by kCentreSplitTurn or
// more (a hand lifts the pen at such a corner, and the Hershey strokes end there too).
EntityList PenPaths(EntityList list) {
  std::int32_t chain = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    bool split = i == 0 || list[i].start != list[i - 1].end;
    if (!split) {
      const Point a = Heading(list[i - 1], true);
      const Point b = Heading(list[i], false);
      split = std::acos(std::clamp(a.x * b.x + a.y * b.y, -1.0, 1.0)) >= kCentreSplitTurn;
    }
    if (split) ++chain;
    list[i].chain = chain;
  }
  return list;
}

// Centre lines of each compared glyph at a width; nothing where the glyph did not come through.
using Finder = std::function<std::optional<EntityList>(int code, double width)>;

void PrintTable(const std::map<int, Strokes>& glyphs, const std::vector<double>& widths,
                const Finder& find) {
  std::printf(
      "| width | glyphs | median H | 95th pct H | H <= 0.35 | same strokes | missing | entities "
      "|\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  std::string worstLines;
  for (double width : widths) {
    std::vector<GlyphScore> scores;
    std::size_t entities = 0;
    for (const auto& [code, truth] : glyphs) {
      if (!Compared(code)) continue;
      const std::optional<EntityList> found = find(code, width);
      scores.push_back(Score(code, truth, found ? StrokesOf(*found) : Strokes{}, width));
      if (found) entities += found->size();
    }
    std::vector<double> h;
    int within = 0, same = 0, missing = 0;
    for (const GlyphScore& s : scores) {
      h.push_back(s.hausdorff);
      within += s.hausdorff <= 0.35;
      same += s.strokesExpected == s.strokesFound;
      missing += s.missing;
    }
    const double n = static_cast<double>(scores.size());
    std::printf("| %.1f | %zu | %.3f | %.3f | %.1f%% | %.1f%% | %d | %zu |\n", width, scores.size(),
                Quantile(h, 0.5), Quantile(h, 0.95), 100.0 * within / n, 100.0 * same / n, missing,
                entities);
    std::sort(scores.begin(), scores.end(),
              [](const GlyphScore& a, const GlyphScore& b) { return a.hausdorff > b.hausdorff; });
    char head[32];
    std::snprintf(head, sizeof head, "width %.1f, worst:", width);
    worstLines += head;
    for (std::size_t i = 0; i < std::min<std::size_t>(10, scores.size()); ++i) {
      char item[64];
      std::snprintf(item, sizeof item, " %c %.2f (%d/%d)", scores[i].code, scores[i].hausdorff,
                    scores[i].strokesFound, scores[i].strokesExpected);
      worstLines += item;
    }
    worstLines += "\n  over 0.35:";
    for (const GlyphScore& s : scores) {
      if (s.hausdorff > 0.35) worstLines += std::string(" ") + static_cast<char>(s.code);
    }
    worstLines += "\n  stroke count differs:";
    for (const GlyphScore& s : scores) {
      if (s.strokesExpected != s.strokesFound) {
        char item[32];
        std::snprintf(item, sizeof item, " %c %d/%d", s.code, s.strokesFound, s.strokesExpected);
        worstLines += item;
      }
    }
    worstLines += "\n  missing a stroke:";
    for (const GlyphScore& s : scores) {
      if (s.missing) worstLines += std::string(" ") + static_cast<char>(s.code);
    }
    worstLines += "\n";
  }
  std::printf("\n(found/expected strokes, counted as pen paths)\n%s", worstLines.c_str());
}

// The whole of DejaVu Sans (codes 33-255) at the conversion's default resolution, reduced to
// centre lines: how many entities and strokes a user gets.
void PrintDejaVuCount() {
  const auto found = FindInstalledFont({"DejaVu Sans", "Book", false, false});
  if (!found) return;
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
  for (int resolution : {kDefaultCharacterResolution, kMaxCharacterResolution}) {
    ConvertedSet converted = ConvertGlyphs(*opened.source, resolution);
    std::size_t entities = 0, arcs = 0, strokes = 0;
    for (const Character& c : converted.set.characters) {
      if (c.entities.empty()) continue;
      const EntityList lines = CentreLinesOfContours(c.entities);
      entities += lines.size();
      arcs += static_cast<std::size_t>(
          std::count_if(lines.begin(), lines.end(), [](const Entity& e) { return e.IsArc(); }));
      strokes += lines.empty() ? 0 : static_cast<std::size_t>(lines.back().chain);
    }
    std::printf("DejaVu Sans 33-255 at resolution %d: %zu entities (%zu arcs), %zu strokes\n",
                resolution, entities, arcs, strokes);
  }
}

int Accuracy(const std::string& path) {
  const std::map<int, Strokes> glyphs = ReadHershey(path);
  if (glyphs.empty()) {
    std::fprintf(stderr, "no glyphs read from %s\n", path.c_str());
    return 1;
  }
  std::printf("Centre lines of %s thickened, against its own strokes (A-Z, a-z, 0-9)\n\n",
              path.c_str());
  PrintTable(glyphs, {1.5, 3.0, 4.5}, [&glyphs](int code, double width) {
    return std::optional<EntityList>(PenPaths(CentreLines(Thicken(glyphs.at(code), width))));
  });
  // How far arc fitting moves the strokes from the lines it replaces.
  std::printf("\nfitted against unfitted strokes, greatest distance:");
  for (double width : {1.5, 3.0, 4.5}) {
    double worst = 0.0;
    int worstCode = 0;
    for (const auto& [code, truth] : glyphs) {
      if (!Compared(code)) continue;
      const std::vector<PointRing> ink = Thicken(truth, width);
      CentreLineOptions plain;
      plain.fitArcs = false;
      const double d = Hausdorff(StrokesOf(CentreLines(ink)), StrokesOf(CentreLines(ink, plain)));
      if (d > worst) {
        worst = d;
        worstCode = code;
      }
    }
    std::printf(" width %.1f: %.3f (%c)", width, worst, worstCode);
  }
  std::printf("\n");
  PrintDejaVuCount();
  return 0;
}

// The thickened glyphs as text for the TrueType path: a "glyph CODE ADVANCE" line, then a "ring"
// line of x y pairs per contour, in the Hershey font's own units.
int WriteOutlines(const std::string& path, double width) {
  const std::map<int, Strokes> glyphs = ReadHershey(path);
  const FontRead read = ReadFontFile(path);
  for (const auto& [code, truth] : glyphs) {
    if (!Compared(code)) continue;
    std::printf("glyph %d %.3f\n", code, read.set[static_cast<std::size_t>(code)].width);
    for (const PointRing& ring : Thicken(truth, width)) {
      std::printf("ring");
      for (Point p : ring) std::printf(" %.4f %.4f", p.x, p.y);
      std::printf("\n");
    }
  }
  return 0;
}

// The centre lines a TrueType font made from the thickened glyphs came back with through
// `quillane-cli ttf --centre-lines`: arguments are the Hershey font, then for each width the
// width, the converted .chr file and the factor from its drawing units back to Hershey units.
int AccuracyThroughTrueType(const std::string& path, const std::vector<std::string>& runs) {
  const std::map<int, Strokes> glyphs = ReadHershey(path);
  if (glyphs.empty() || runs.size() % 3 != 0) return 1;
  std::map<double, std::pair<CharacterDefinitions, double>> sets;
  std::vector<double> widths;
  for (std::size_t i = 0; i < runs.size(); i += 3) {
    const DefinitionsRead read = ReadCharacterFile(runs[i + 1]);
    if (!read.ok) {
      std::fprintf(stderr, "%s: %s\n", runs[i + 1].c_str(), read.error.c_str());
      return 1;
    }
    const double width = std::atof(runs[i].c_str());
    widths.push_back(width);
    sets[width] = {read.definitions, std::atof(runs[i + 2].c_str())};
  }
  std::printf(
      "Centre lines of %s thickened, written as a TrueType font and converted with quillane-cli "
      "ttf --resolution 100 --centre-lines\n\n",
      path.c_str());
  PrintTable(glyphs, widths, [&sets](int code, double width) -> std::optional<EntityList> {
    const auto& [definitions, factor] = sets.at(width);
    const std::string& text = definitions[static_cast<std::size_t>(code)];
    if (text.empty()) return std::nullopt;
    EntityList list = DefinitionToGeometry(text).character.entities;
    for (Entity& e : list) {
      e.start = {e.start.x * factor, e.start.y * factor};
      e.end = {e.end.x * factor, e.end.y * factor};
      e.center = {e.center.x * factor, e.center.y * factor};
      e.radius *= factor;
    }
    return PenPaths(list);
  });
  return 0;
}

// One glyph's strokes beside the centre lines found, to see where a glyph goes wrong.
int ShowGlyph(const std::string& path, char code, double width) {
  const std::map<int, Strokes> glyphs = ReadHershey(path);
  const auto it = glyphs.find(static_cast<unsigned char>(code));
  if (it == glyphs.end()) return 1;
  auto print = [](const char* what, const Strokes& strokes) {
    for (const Polyline& line : strokes) {
      std::printf("%s:", what);
      for (Point p : line) std::printf(" (%.2f %.2f)", p.x, p.y);
      std::printf("\n");
    }
  };
  const std::vector<PointRing> outline = Thicken(it->second, width);
  for (const PointRing& ring : outline) {
    std::printf("outline:");
    for (Point p : ring) std::printf(" (%.2f %.2f)", p.x, p.y);
    std::printf("\n");
  }
  print("strokes", it->second);
  const Strokes found = StrokesOf(CentreLines(outline));
  print("found", found);
  const GlyphScore score = Score(it->first, it->second, found, width);
  std::printf("# Hausdorff %.3f at (%.2f %.2f), strokes %d/%d\n", score.hausdorff, score.worstAt.x,
              score.worstAt.y, score.strokesFound, score.strokesExpected);
  return 0;
}

// One glyph of an installed outline font: its contours beside the centre lines found.
int ShowOutlineGlyph(const std::string& family, char code) {
  const auto found = FindInstalledFont({family, "Book", false, false});
  if (!found) return 1;
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
  ConvertedSet converted = ConvertGlyphs(*opened.source, kDefaultCharacterResolution);
  const Character& c = converted.set.characters[static_cast<unsigned char>(code)];
  for (const Polyline& ring : StrokesOf(c.entities)) {
    std::printf("outline:");
    for (Point p : ring) std::printf(" (%.2f %.2f)", p.x, p.y);
    std::printf("\n");
  }
  for (const Polyline& line : StrokesOf(CentreLinesOfContours(c.entities))) {
    std::printf("found:");
    for (Point p : line) std::printf(" (%.2f %.2f)", p.x, p.y);
    std::printf("\n");
  }
  return 0;
}

// --- Timings ------------------------------------------------------------------------------
std::string HersheyFile() {
  return "/usr/share/hershey-fonts/rowmans.jhf";
}

void BM_HersheyGlyph(benchmark::State& state) {
  const std::map<int, Strokes> glyphs = ReadHershey(HersheyFile());
  if (glyphs.empty()) return state.SkipWithError("hershey-fonts-data is not installed");
  std::vector<std::vector<PointRing>> outlines;
  for (const auto& [code, truth] : glyphs) {
    if (Compared(code)) outlines.push_back(Thicken(truth, state.range(0) / 10.0));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CentreLines(outlines[i++ % outlines.size()]));
  }
}
BENCHMARK(BM_HersheyGlyph)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

// A glyph traced from a scan: the outline of a thickened B resampled to n points, each pushed off
// the outline by a little noise, so every point makes a bump of its own on the medial axis.
std::vector<PointRing> NoisyGlyph(int points) {
  const std::map<int, Strokes> glyphs = ReadHershey(HersheyFile());
  const auto it = glyphs.find('B');
  if (it == glyphs.end()) return {};
  const std::vector<PointRing> ink = Thicken(it->second, 3.0);
  double total = 0.0;
  for (const PointRing& ring : ink) {
    for (std::size_t i = 0; i < ring.size(); ++i)
      total += Distance(ring[i], ring[(i + 1) % ring.size()]);
  }
  const double step = total / points;
  std::uint32_t seed = 12345;
  auto noise = [&seed] {  // a fixed sequence, so every run measures the same glyph
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1 << 24) - 0.5) * 0.08;
  };
  std::vector<PointRing> out;
  for (const PointRing& ring : ink) {
    PointRing noisy;
    double carry = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point a = ring[i];
      const Point b = ring[(i + 1) % ring.size()];
      const double len = Distance(a, b);
      if (len <= 0.0) continue;
      const Point normal{-(b.y - a.y) / len, (b.x - a.x) / len};
      for (; carry < len; carry += step) {
        const Point p = PointTowards(a, b, carry);
        const double off = noise();
        noisy.push_back({p.x + off * normal.x, p.y + off * normal.y});
      }
      carry -= len;
    }
    out.push_back(std::move(noisy));
  }
  return out;
}

// From 1k to 10k outline points, for the growth to show beside the floor's.
void NoisyGlyphSizes(benchmark::internal::Benchmark* b) {
  for (const int points : {1000, 2000, 4000, 7000, 10000}) b->Arg(points);
  b->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
}

void BM_NoisyGlyph(benchmark::State& state) {
  const std::vector<PointRing> glyph = NoisyGlyph(static_cast<int>(state.range(0)));
  if (glyph.empty()) return state.SkipWithError("hershey-fonts-data is not installed");
  for (auto _ : state) benchmark::DoNotOptimize(CentreLines(glyph));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NoisyGlyph)->Apply(NoisyGlyphSizes);

// The floor: the Voronoi diagram of the same outline's segments, which every centre line is
// read from and which itself costs n log n.
void BM_NoisyGlyphDiagramFloor(benchmark::State& state) {
  const std::vector<PointRing> glyph = NoisyGlyph(static_cast<int>(state.range(0)));
  if (glyph.empty()) return state.SkipWithError("hershey-fonts-data is not installed");
  using ISegment = boost::polygon::segment_data<int>;
  using IPoint = boost::polygon::point_data<int>;
  std::vector<ISegment> segments;
  for (const PointRing& ring : glyph) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point a = ring[i];
      const Point b = ring[(i + 1) % ring.size()];
      segments.emplace_back(IPoint(static_cast<int>(a.x * 65536), static_cast<int>(a.y * 65536)),
                            IPoint(static_cast<int>(b.x * 65536), static_cast<int>(b.y * 65536)));
    }
  }
  for (auto _ : state) {
    boost::polygon::voronoi_diagram<double> diagram;
    boost::polygon::construct_voronoi(segments.begin(), segments.end(), &diagram);
    benchmark::DoNotOptimize(diagram.num_edges());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NoisyGlyphDiagramFloor)->Apply(NoisyGlyphSizes);

void BM_DejaVuSansCentreLines(benchmark::State& state) {
  const auto found = FindInstalledFont({"DejaVu Sans", "Book", false, false});
  if (!found) return state.SkipWithError("DejaVu Sans is not installed");
  std::size_t strokes = 0;
  for (auto _ : state) {
    GlyphSourceOpened opened = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
    ConvertedSet converted = ConvertGlyphs(*opened.source, kDefaultCharacterResolution);
    strokes = 0;
    for (Character& c : converted.set.characters) {
      c.entities = CentreLinesOfContours(c.entities);
      strokes += c.entities.empty() ? 0 : static_cast<std::size_t>(c.entities.back().chain);
    }
    benchmark::DoNotOptimize(strokes);
  }
  state.counters["strokes"] = static_cast<double>(strokes);
}
BENCHMARK(BM_DejaVuSansCentreLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--glyph") == 0 && i + 2 < argc) {
      return quillane::ShowGlyph(i + 3 < argc ? argv[i + 3] : quillane::HersheyFile(),
                                 argv[i + 1][0], std::atof(argv[i + 2]));
    }
    if (std::strcmp(argv[i], "--outline-glyph") == 0 && i + 2 < argc) {
      return quillane::ShowOutlineGlyph(argv[i + 1], argv[i + 2][0]);
    }
    if (std::strcmp(argv[i], "--write-outlines") == 0 && i + 2 < argc) {
      return quillane::WriteOutlines(argv[i + 2], std::atof(argv[i + 1]));
    }
    if (std::strcmp(argv[i], "--accuracy-ttf") == 0 && i + 1 < argc) {
      return quillane::AccuracyThroughTrueType(argv[i + 1],
                                               std::vector<std::string>(argv + i + 2, argv + argc));
    }
    if (std::strcmp(argv[i], "--accuracy") == 0) {
      return quillane::Accuracy(i + 1 < argc ? argv[i + 1] : quillane::HersheyFile());
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
