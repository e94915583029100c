// Tracing fonts into sets: the curve sampling, the rings and chains, the 21-unit scale, the widths,
// and real fonts (DejaVu Sans with quadratic outlines, FreeSans.otf with cubic ones).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"

namespace quillane {
namespace {

constexpr const char* kFreeSansOtf = "/usr/share/fonts/opentype/freefont/FreeSans.otf";

std::string DejaVuSansFile() {
  const std::optional<FontLocation> found = FindInstalledFont({"DejaVu Sans", "Book", false, false});
  return found ? found->file : std::string();
}

// Opens face index 0 of the file; a failure is recorded as a non-fatal expectation carrying
// FreeType's message, and the returned pointer may then be empty.
std::unique_ptr<GlyphSource> Open(const std::string& file) {
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({file, 0, 20.25});
  EXPECT_TRUE(opened.source) << file << ": " << opened.error;
  return std::move(opened.source);
}

// A source of hand-made outlines, keyed by code point.
class FakeGlyphs : public GlyphSource {
 public:
  std::map<char32_t, GlyphRead> glyphs;
  // A code point not in the map yields a default GlyphRead, so the converter sees it the way it
  // sees a glyph the font lacks.
  GlyphRead ReadGlyph(char32_t codePoint) override {
    const auto found = glyphs.find(codePoint);
    return found == glyphs.end() ? GlyphRead{} : found->second;
  }
};

// Only entity endpoints are compared, which for the segment lines a traced glyph gives is its
// whole vertical extent; the list must not be empty because it is seeded from front().
double LowestY(const EntityList& list) {
  double low = list.front().start.y;
  for (const Entity& e : list) low = std::min({low, e.start.y, e.end.y});
  return low;
}
double HighestY(const EntityList& list) {
  double high = list.front().start.y;
  for (const Entity& e : list) high = std::max({high, e.start.y, e.end.y});
  return high;
}

// Every chain is one closed ring: consecutive lines meet, the last returns to the first.
std::set<int> ClosedChains(const EntityList& list) {
  std::set<int> chains;
  std::size_t i = 0;
  // Walks runs of consecutive entities that share a chain number, checking each run as one ring
  // before jumping past it.
  while (i < list.size()) {
    const int chain = list[i].chain;
    std::size_t j = i;
    while (j + 1 < list.size() && list[j + 1].chain == chain) {
      // Joints must match exactly, not within a tolerance, so the tracer must reuse the previous
      // end point rather than recompute it.
      EXPECT_EQ(list[j].end, list[j + 1].start) << "chain " << chain << " breaks at " << j;
      ++j;
    }
    EXPECT_EQ(list[j].end, list[i].start) << "chain " << chain << " is not closed";
    // A chain number seen again after another chain fails here: chains 1,1,2,1 report chain 1
    // twice, so each ring's lines must be contiguous.
    EXPECT_TRUE(chains.insert(chain).second) << "chain " << chain << " appears twice";
    i = j + 1;
  }
  return chains;
}

TEST(CurveSamplingTest, ResolutionSetsTheSamplesPerSegment) {
  struct Case {
    int resolution;
    std::size_t samples;
    bool endIncluded;
  };
  // The step from CurveStep decides the count: 0.05 samples t = 0, 0.05 … 0.95 (20 points), 0.275
  // samples 0, 0.275, 0.55, 0.825 (4), and 0.5 samples 0, 0.5, 1.0 (3), the last being the
  // segment's end point.
  for (const Case c : {Case{100, 20, false}, Case{50, 4, false}, Case{0, 3, true}}) {
    for (bool cubic : {false, true}) {
      std::vector<OutlinePoint> out;
      const Point p0{0, 0}, p1{10, 20}, p2{20, 20}, p3{30, 0};
      if (cubic) {
        SampleCubic(p0, p1, p2, p3, CurveStep(c.resolution), out);
      } else {
        SampleQuadratic(p0, p1, p3, CurveStep(c.resolution), out);
      }
      SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << (cubic ? " cubic" : ""));
      ASSERT_EQ(out.size(), c.samples);
      EXPECT_EQ(out.front().x, 0.0);
      EXPECT_EQ(out.front().type, OutlinePointType::kCurve);
      // True only when the final sample is exactly p3, which happens only when the step lands on t
      // = 1.
      EXPECT_EQ(out.back().x == 30.0 && out.back().y == 0.0, c.endIncluded);
    }
  }
  // Float comparison because CurveStep's result is compared as float.
  EXPECT_FLOAT_EQ(CurveStep(50), 0.275f);
  EXPECT_FLOAT_EQ(CurveStep(100), 0.05f);
  EXPECT_FLOAT_EQ(CurveStep(0), 0.5f);
}

TEST(CurveSamplingTest, QuadraticSamplesLieOnTheCurve) {
  std::vector<OutlinePoint> out;
  // With step 0.275 the samples are t = 0, 0.275, 0.55, 0.825, so index 2 is t = 0.55.
  SampleQuadratic({0, 0}, {10, 20}, {20, 0}, CurveStep(50), out);
  ASSERT_EQ(out.size(), 4u);
  // B(0.55) = 2(0.45)(0.55)(10,20) + 0.55^2 (20,0)
  EXPECT_NEAR(out[2].x, 2 * 0.45 * 0.55 * 10 + 0.55 * 0.55 * 20, 1e-6);
  // The end point's y is 0, leaving only the middle term: 2 × 0.45 × 0.55 × 20 = 9.9, while x
  // works out to 4.95 + 6.05 = 11.0.
  EXPECT_NEAR(out[2].y, 2 * 0.45 * 0.55 * 20, 1e-6);
}

// A square with one curved side: start (0,0), a line to (10,0), a quadratic up to (10,10) bulging
// right, a line to (0,10), and the closing line back; a second contour of a single point.
GlyphRead SquareWithCurve() {
  GlyphRead read;
  // The advance of 14 is what gives the width of 15 in the zero-height test.
  read.metrics = GlyphMetrics{10.0, 14.0, 0.0};
  OutlineContour ring{{0, 0}, {}};
  ring.segments.push_back({OutlineSegmentKind::kLine, {}, {}, {10, 0}});
  ring.segments.push_back({OutlineSegmentKind::kQuadratic, {20, 5}, {}, {10, 10}});
  ring.segments.push_back({OutlineSegmentKind::kLine, {}, {}, {0, 10}});
  ring.segments.push_back({OutlineSegmentKind::kLine, {}, {}, {0, 0}});
  read.contours.push_back(ring);
  // A contour with a start point and no segments, used to show that such contours are dropped.
  read.contours.push_back({{5, 5}, {}});
  return read;
}

TEST(OutlineTracingTest, ContoursBecomeClosedRingsKeepingTheCornersAfterCurves) {
  FakeGlyphs font;
  font.glyphs[U'A'] = SquareWithCurve();
  const GlyphPoints glyph = GetGlyphs(font, 'A', CurveStep(50));
  // The single-point contour draws nothing and is left out.
  ASSERT_EQ(glyph.contours.size(), 1u);
  const OutlineContourPoints& ring = glyph.contours[0];
  // (0,0) start, (10,0), the samples at 0.275, 0.55, 0.825 (t = 0 is (10,0) again), then the
  // curve's own end (10,10) where the straight run begins, and (0,10); the closing (0,0) is the
  // ring's own closing line.
  ASSERT_EQ(ring.size(), 7u);
  EXPECT_EQ(ring[0].type, OutlinePointType::kStart);
  EXPECT_EQ(ring[1].x, 10.0);
  EXPECT_EQ(ring[2].type, OutlinePointType::kCurve);
  EXPECT_EQ(ring[5].x, 10.0);
  EXPECT_EQ(ring[5].y, 10.0);
  EXPECT_EQ(ring[6].x, 0.0);
  EXPECT_EQ(ring[6].y, 10.0);

  // Seven points give seven lines, the seventh closing from (0,10) back to (0,0); every coordinate
  // is multiplied by 2.0.
  const EntityList lines = OutlineToEntities(glyph.contours, 2.0);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(ClosedChains(lines), (std::set<int>{1}));
  for (const Entity& e : lines) {
    EXPECT_EQ(e.kind, EntityKind::kSegmentLine);
    EXPECT_FALSE(e.selected);
    EXPECT_NE(e.start, e.end);
  }
  EXPECT_EQ(lines.back().end, (Point{0, 0}));
  EXPECT_EQ(lines[0].end, (Point{20, 0}));  // scaled by 2
}

TEST(OutlineTracingTest, AZeroHeightCapitalAIsConvertedUnscaled) {
  FakeGlyphs font;
  GlyphRead flat = SquareWithCurve();
  // With the capital A's height at zero the 21-unit scale cannot be measured, so the converter
  // falls back to a scale of 1.
  flat.metrics->blackBoxHeight = 0.0;
  font.glyphs[U'A'] = flat;
  font.glyphs[U'B'] = SquareWithCurve();
  const ConvertedSet converted = ConvertGlyphs(font, 50);
  EXPECT_FALSE(converted.scale.measured);
  EXPECT_EQ(converted.scale.scale, 1.0);
  EXPECT_EQ(converted.set['B'].width, 15.0);  // advance 14 x 1 + 1
  EXPECT_EQ(converted.set['B'].entities[0].end, (Point{10, 0}));

  // No capital A at all: unscaled as well, never the height of whatever glyph came before.
  font.glyphs.erase(U'A');
  // Removing A entirely must also leave the scale unmeasured.
  EXPECT_FALSE(ConvertGlyphs(font, 50).scale.measured);
}

TEST(OutlineTracingTest, ProgressHearsEveryCodeAndCancelStopsAtOnce) {
  FakeGlyphs font;
  font.glyphs[U'A'] = SquareWithCurve();
  std::vector<int> heard;
  // The callback is called once per code and returning false lets conversion continue.
  const ConvertedSet all = ConvertGlyphs(font, 50, [&](int code) {
    heard.push_back(code);
    return false;
  });
  // Codes 0 through 255 are each reported, in increasing order.
  ASSERT_EQ(heard.size(), 256u);
  EXPECT_EQ(heard.back(), 255);
  EXPECT_FALSE(all.cancelled);
  // Only A has an outline, so only one glyph is counted.
  EXPECT_EQ(all.glyphCount, 1);

  // Returning true at code 70 stops the conversion and marks the result cancelled.
  const ConvertedSet cancelled = ConvertGlyphs(font, 50, [](int code) { return code == 70; });
  EXPECT_TRUE(cancelled.cancelled);
}

// The font's own numbers in font units, read here without the converter.
struct Raw {
  double advance = 0;
  double blackBoxHeight = 0;
  int conics = 0;
  int lines = 0;
  int cubics = 0;
};
// Loads the glyph unscaled and unhinted, so every count and size is in raw font units; the outline
// is then decomposed with callbacks that count each kind of segment into raw through the user
// pointer.
Raw ReadRaw(const std::string& file, char32_t codePoint) {
  Raw raw;
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
  FT_Load_Glyph(face, FT_Get_Char_Index(face, codePoint),
                FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  raw.advance = static_cast<double>(face->glyph->metrics.horiAdvance);
  FT_BBox box;
  FT_Outline_Get_BBox(&face->glyph->outline, &box);
  // FT_Outline_Get_BBox gives the exact outline bounds, including curve extremes between control
  // points.
  raw.blackBoxHeight = static_cast<double>(box.yMax - box.yMin);
  FT_Outline_Funcs funcs{};
  // Contour starts are not segments and are not counted.
  funcs.move_to = [](const FT_Vector*, void*) { return 0; };
  funcs.line_to = [](const FT_Vector*, void* user) {
    ++static_cast<Raw*>(user)->lines;
    return 0;
  };
  funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* user) {
    ++static_cast<Raw*>(user)->conics;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    ++static_cast<Raw*>(user)->cubics;
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &raw);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return raw;
}

class DejaVuSansTest : public testing::Test {
 protected:
  // The whole font is converted once and shared by every test in the suite, through static
  // pointers freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    file_ = new std::string(DejaVuSansFile());
    ASSERT_FALSE(file_->empty()) << "DejaVu Sans is not installed";
    auto source = Open(*file_);
    set_ = new ConvertedSet(ConvertGlyphs(*source, 50));
  }
  static void TearDownTestSuite() {
    delete set_;
    delete file_;
  }

  static std::string* file_;
  static ConvertedSet* set_;
};
std::string* DejaVuSansTest::file_ = nullptr;
ConvertedSet* DejaVuSansTest::set_ = nullptr;

TEST_F(DejaVuSansTest, CapitalAStandsExactlyOneCharacterBoxTall) {
  const EntityList& a = set_->set['A'].entities;
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(set_->scale.measured);
  // Measured scale means the A spans exactly 21 units from its lowest to its highest point.
  EXPECT_NEAR(HighestY(a) - LowestY(a), 21.0, 1e-9);
}

TEST_F(DejaVuSansTest, LowCodesAreEmptyAndTheSpaceTakesTheWidthOfA) {
  for (int code = 0; code <= 32; ++code) EXPECT_TRUE(set_->set[code].entities.empty()) << code;
  // Control codes get zero width, while the space (32) has no entities but takes A's width.
  for (int code = 0; code < 32; ++code) EXPECT_EQ(set_->set[code].width, 0.0) << code;
  EXPECT_GT(set_->set['A'].width, 1.0);
  EXPECT_EQ(set_->set[32].width, set_->set['A'].width);
}

TEST_F(DejaVuSansTest, EveryWidthIsTheAdvanceScaledByTheHeightOfAPlusOne) {
  const double heightOfA = ReadRaw(*file_, U'A').blackBoxHeight;
  int checked = 0;
  for (int code = 33; code < 128; ++code) {
    if (set_->set[code].entities.empty()) continue;
    const double advance = ReadRaw(*file_, static_cast<char32_t>(code)).advance;
    // The measured scale is 21 / heightOfA in font units, so an advance a becomes a × 21 /
    // heightOfA, plus one unit.
    EXPECT_NEAR(set_->set[code].width, advance * 21.0 / heightOfA + 1.0, 1e-9) << code;
    ++checked;
  }
  // Codes 33 through 126 are the 94 printable ASCII characters.
  EXPECT_EQ(checked, 94);  // every printable ASCII character has an outline in this font
}

TEST_F(DejaVuSansTest, LetterOIsTwoClosedChains) {
  EXPECT_EQ(ClosedChains(set_->set['O'].entities), (std::set<int>{1, 2}));
  // O has an outer ring and a counter; B has an outer ring and two counters.
  EXPECT_EQ(ClosedChains(set_->set['B'].entities), (std::set<int>{1, 2, 3}));
}

TEST_F(DejaVuSansTest, HighCodesFollowTheWindowsCodePage) {
  // 0xE9 is é and 0x80 the euro sign; 0x81 is unassigned in the code page.
  const double heightOfA = ReadRaw(*file_, U'A').blackBoxHeight;
  ASSERT_FALSE(set_->set[0xE9].entities.empty());
  // Code 0xE9 is looked up as U+00E9 and 0x80 as U+20AC, so the converter maps single-byte codes
  // through the code page before reading the font.
  EXPECT_NEAR(set_->set[0xE9].width, ReadRaw(*file_, U'\u00E9').advance * 21 / heightOfA + 1, 1e-9);
  EXPECT_EQ(ClosedChains(set_->set[0xE9].entities).size(), 3u);  // e's ring, its eye, the accent
  EXPECT_NEAR(set_->set[0x80].width, ReadRaw(*file_, U'\u20AC').advance * 21 / heightOfA + 1, 1e-9);
  EXPECT_TRUE(set_->set[0x81].entities.empty());
  EXPECT_EQ(set_->set[0x81].width, 0.0);
}

TEST_F(DejaVuSansTest, ResolutionSetsTheLinesPerCurve) {
  // O is made of quadratic segments only: each gives 20, 4 or 2 new points (at resolution 0 the
  // third sample is the segment's end, which the next segment starts from).
  const Raw raw = ReadRaw(*file_, U'O');
  ASSERT_EQ(raw.lines, 0);
  ASSERT_GT(raw.conics, 8);
  auto source = Open(*file_);
  for (const auto& [resolution, perSegment] :
       std::vector<std::pair<int, int>>{{100, 20}, {50, 4}, {0, 2}}) {
    const GlyphEntities o = GlyphToEntities(*source, 'O', CurveStep(resolution), 1.0);
    // At scale 1 and with closed rings, the lines equal the points, so the count is conics × new
    // points per segment.
    EXPECT_EQ(o.entities.size(), static_cast<std::size_t>(raw.conics * perSegment)) << resolution;
  }
}

TEST_F(DejaVuSansTest, TwoConversionsAreIdentical) {
  auto source = Open(*file_);
  // Comparing a fresh source's result to the shared set shows conversion depends on nothing
  // carried between sources or runs.
  EXPECT_TRUE(ConvertGlyphs(*source, 50).set == set_->set);
  auto again = Open(*file_);
  EXPECT_TRUE(ConvertGlyphs(*again, 50).set == set_->set);
}

TEST(CubicFontTest, FreeSansOtfConvertsWithCubicOutlines) {
  ASSERT_TRUE(std::filesystem::exists(kFreeSansOtf));
  ASSERT_GT(ReadRaw(kFreeSansOtf, U'O').cubics, 0);
  auto source = Open(kFreeSansOtf);
  const ConvertedSet converted = ConvertGlyphs(*source, 50);
  const EntityList& a = converted.set['A'].entities;
  ASSERT_FALSE(a.empty());
  EXPECT_NEAR(HighestY(a) - LowestY(a), 21.0, 1e-9);
  EXPECT_EQ(ClosedChains(converted.set['O'].entities), (std::set<int>{1, 2}));
  // A cubic gives as many samples per segment as a quadratic.
  const Raw o = ReadRaw(kFreeSansOtf, U'O');
  // Each cubic gives 20 lines at resolution 100 and each straight segment one line.
  EXPECT_EQ(GlyphToEntities(*source, 'O', CurveStep(100), 1.0).entities.size(),
            static_cast<std::size_t>(o.cubics * 20 + o.lines));
}

TEST(FontLoadingTest, AFileThatIsNoFontIsRefusedWithFreeTypesReason) {
  const std::string path = testing::TempDir() + "/not_a_font.ttf";
  // A plain text file with a font extension, which FreeType must refuse by content.
  std::ofstream(path) << "this is text, not a font\n";
  const GlyphSourceOpened opened = OpenFreeTypeGlyphSource({path, 0, 20.25});
  EXPECT_FALSE(opened.source);
  // FreeType's own error number and message are passed through.
  EXPECT_NE(opened.errorNumber, 0);
  EXPECT_FALSE(opened.error.empty());
  // A path that does not exist is refused as well.
  EXPECT_FALSE(OpenFreeTypeGlyphSource({path + ".missing", 0, 20.25}).source);
}

TEST(FontLookupTest, FamiliesResolveToTheirFilesAndOthersAreRefused) {
  const std::optional<FontLocation> bold = FindInstalledFont({"DejaVu Sans", "", true, false});
  ASSERT_TRUE(bold);
  EXPECT_NE(bold->file.find("DejaVuSans-Bold"), std::string::npos) << bold->file;
  // The lower-case family name still finds the file, so family matching ignores case.
  const std::optional<FontLocation> book = FindInstalledFont({"dejavu sans", "Book", false, false});
  ASSERT_TRUE(book);
  EXPECT_NE(book->file.find("DejaVuSans.ttf"), std::string::npos) << book->file;
  // fontconfig would answer with some other family: that is not the font the user asked for.
  EXPECT_FALSE(FindInstalledFont({"No Such Family Quillane", "", false, false}));
  // An empty family is refused instead of resolving to a default font.
  EXPECT_FALSE(FindInstalledFont({"", "", false, false}));
}

}  // namespace
}  // namespace quillane
