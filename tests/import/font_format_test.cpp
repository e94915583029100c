// The font formats: real fonts written elsewhere, round trips through every writable format,
// hostile and damaged input, and the curves of SVG paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/font_format.h"
#include "import/font_format_codes.h"
#include "import/font_format_support.h"
#include "import/svg_font_format_path.h"
#include "model/file_io.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// Tolerance for every position, centre and width compared after a write and read, in the units
// where capitals stand 21 tall.
constexpr double kRoundTrip = 0.001;

// The error code is swallowed, so a missing folder gives an empty list and the caller's size
// assertion reports the setup hint instead of a thrown exception. The list is sorted so the traced
// file order is the same on every run.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Counts strokes as distinct chain ids, whatever order the entities come in. An empty list gives
// 0.
int ChainCount(const EntityList& entities) {
  std::set<std::int32_t> chains;
  for (const Entity& e : entities) chains.insert(e.chain);
  return static_cast<int>(chains.size());
}

// Needs at least one entity, because the box is seeded from front(). An arc adds its whole
// ArcExtents box and a line only its start, and every end is widened in as well, so a line's two
// endpoints are both covered.
Box Extents(const EntityList& entities) {
  Box box{entities.front().start, entities.front().start};
  for (const Entity& e : entities) {
    const Box b = e.IsArc() ? ArcExtents(e) : Box{e.start, e.start};
    WidenBox(box, b.min);
    WidenBox(box, b.max);
    WidenBox(box, e.end);
  }
  return box;
}

// ---- Fonts written outside this project -----------------------------------------------------

TEST(RealFonts, EveryHersheyFileReadsWithoutASkippedRecord) {
  const std::vector<fs::path> files = FilesIn("/usr/share/hershey-fonts", ".jhf");
  ASSERT_GE(files.size(), 30u) << "hershey-fonts-data is installed by scripts/setup";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const FontRead read = ReadFontFile(file.string());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.skippedRecords, 0u);
    EXPECT_EQ(read.skippedGlyphs, 0u);
    EXPECT_GE(read.glyphsRead, 96u);
    for (const Character& c : read.set.characters) {
      // Hershey records hold only vertices, so every entity read must be a straight line.
      for (const Entity& e : c.entities) ASSERT_EQ(e.kind, EntityKind::kLine);
    }
  }
}

TEST(RealFonts, EveryLffFileReadsWithoutASkippedRecord) {
  const std::vector<fs::path> files = FilesIn("/usr/share/librecad/fonts", ".lff");
  ASSERT_GE(files.size(), 40u) << "librecad-data is installed by scripts/setup";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const FontRead read = ReadFontFile(file.string());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.skippedRecords, 0u);
    EXPECT_GT(read.glyphsRead, 0u);
    for (const Character& c : read.set.characters) {
      for (const Entity& e : c.entities) {
        // Full circles, whose start equals their end, are left out. For any other arc, both ends
        // must lie at the same radius from the centre, which checks the bulge-to-centre
        // arithmetic.
        if (e.IsArc() && !(e.start == e.end)) {
          ASSERT_NEAR(Distance(e.center, e.start), Distance(e.center, e.end), 1e-6);
        }
      }
    }
  }
}

// Strokes per capital of the Hershey Roman simplex font, counted by eye on the rendered glyphs:
// A is two slants and a bar, E a stem and three bars, O one closed loop, and so on.
TEST(RealFonts, HersheySimplexCapitalsHaveTheirStrokes) {
  const FontRead read = ReadFontFile("/usr/share/hershey-fonts/futural.jhf");
  ASSERT_TRUE(read.ok) << read.error;
  // One digit per capital. For example, 'A' is the char '3', and minus '0' it gives 3 chains.
  const std::string expected = "33124323113243122312124223";  // A..Z
  for (int letter = 0; letter < 26; ++letter) {
    const Character& c = read.set[static_cast<std::size_t>('A' + letter)];
    EXPECT_EQ(ChainCount(c.entities), expected[static_cast<std::size_t>(letter)] - '0')
        << static_cast<char>('A' + letter);
  }
  // Capitals stand on the base line and are 21 units tall.
  const Box h = Extents(read.set['H'].entities);
  EXPECT_DOUBLE_EQ(h.min.y, 0.0);
  EXPECT_DOUBLE_EQ(h.max.y, 21.0);
  // The left margin min.x must equal the right margin, width minus max.x.
  EXPECT_DOUBLE_EQ(h.min.x, read.set['H'].width - h.max.x);  // centred between its bounds
}

// The original Hershey distribution wraps records at 72 columns; the vertex count joins them.
TEST(RealFonts, HersheyRecordsWrappedAt72ColumnsReadAsOne) {
  // A missing file becomes an empty string, which the next assertion stops on.
  const std::string bytes = ReadWholeFile("/usr/share/hershey-fonts/futural.jhf").value_or("");
  ASSERT_FALSE(bytes.empty());
  std::string wrapped;
  for (std::string_view line : SplitLines(bytes)) {
    // Cuts only lines longer than 72 characters. A 150-character record becomes pieces of 72, 72
    // and 6, while a line of exactly 72 stays whole.
    for (; line.size() > 72; line.remove_prefix(72))
      wrapped += std::string(line.substr(0, 72)) + "\n";
    wrapped += std::string(line) + "\n";
  }
  // Without this, a file with no long records would pass without testing any joining.
  ASSERT_GT(SplitLines(wrapped).size(), SplitLines(bytes).size());  // some records wrapped
  const FontRead plain = JhfFormat().Read(bytes);
  const FontRead read = JhfFormat().Read(wrapped);
  EXPECT_EQ(read.skippedRecords, 0u);
  EXPECT_EQ(read.glyphsRead, 96u);
  // The wrapped text must give exactly the same set as the unwrapped file, not just a similar one.
  EXPECT_EQ(read.set, plain.set);
}

TEST(RealFonts, LffCapitalsScaleToTheBoxAndKeepTheirArcs) {
  const FontRead read = ReadFontFile("/usr/share/librecad/fonts/iso.lff");
  ASSERT_TRUE(read.ok) << read.error;
  const Box h = Extents(read.set['H'].entities);
  EXPECT_NEAR(h.min.y, 0.0, 1e-9);
  EXPECT_NEAR(h.max.y, 21.0, 1e-9);
  int arcs = 0;
  // IsArc's bool adds 0 or 1.
  for (const Entity& e : read.set['O'].entities) arcs += e.IsArc();
  EXPECT_GT(arcs, 0);
  // Accented capitals are built from references to the base letter.
  EXPECT_GT(read.set[0xC9].entities.size(), read.set['E'].entities.size());  // É
  // The font has no space glyph: a space advances by the word spacing of 6.75.
  EXPECT_NEAR(read.set[' '].width, 6.75 * 21 / 9, 1e-9);
}

// ---- Round trips ------------------------------------------------------------------------------

CharacterSet RoundTripSet() {
  // Each visible glyph ends 2 units right of its extent. A reaches x 12 (the arc about (10,10)
  // with radius 2) and has width 14, and O reaches 11 and has width 13. The formats that keep one
  // spacing for the font depend on this.
  CharacterSet set;
  // Lines, a clockwise and a counter-clockwise arc joined in one stroke, a large arc.
  Character& a = set['A'];
  a.width = 14;
  // Chain ids group entities into strokes. The two chain-3 arcs meet at (8,10): a clockwise arc
  // about (5,10) followed by a counter-clockwise one about (10,10).
  a.entities = {MakeLine({1, 0}, {6, 21}, 1),
                MakeLine({6, 21}, {11, 0}, 1),
                MakeLine({3, 7}, {9, 7}, 2),
                MakeArc(EntityKind::kArcClockwise, {2, 10}, {8, 10}, {5, 10}, 3),
                MakeArc(EntityKind::kArcCounterClockwise, {8, 10}, {12, 10}, {10, 10}, 3),
                MakeArc(EntityKind::kArcCounterClockwise, {2, 18}, {2, 12}, {2, 15}, 4)};
  // Full circles in both directions, one of them continuing a line.
  Character& o = set['O'];
  o.width = 13;
  // Full circles have start equal to end. The clockwise one shares chain 2 with the line and
  // starts where that line ends, at (6,5).
  o.entities = {MakeArc(EntityKind::kArcCounterClockwise, {11, 10.5}, {11, 10.5}, {6, 10.5}, 1),
                MakeLine({6, 3}, {6, 5}, 2),
                MakeArc(EntityKind::kArcClockwise, {6, 5}, {6, 5}, {6, 6.5}, 2)};
  // A small arc of an odd radius, the dot of an i, and Windows-1252 codes above 127.
  Character& e = set[0x80];  // €
  e.width = 12;
  // The centre x is 10 − 4.5 = 5.5, so both ends lie sqrt(4.5² + 5.5²) ≈ 7.106 from (5.5, 10.5), a
  // radius that no format can store as a round number.
  e.entities = {MakeArc(EntityKind::kArcCounterClockwise, {10, 16}, {10, 5},
                        {10 - std::sqrt(20.25), 10.5}, 1),
                MakeLine({1, 9}, {8, 9}, 2)};
  Character& eacute = set[0xE9];
  eacute.width = 9;
  eacute.entities = {MakeLine({4, 0}, {4, 10}, 1), MakeLine({5, 14}, {7, 16}, 2)};
  // The space has a width but no entities, and it still counts among the 5 glyphs written.
  set[' '].width = 8;
  return set;
}

// Code 0 is skipped. A failed size ASSERT returns from this helper, ending the walk over the
// remaining codes. A line is only checked for staying a line, while an arc must also keep its
// direction and centre. The start == end comparison makes sure a full circle stays full and a
// partial arc does not become one.
void ExpectSameGeometry(const CharacterSet& expected, const CharacterSet& actual) {
  for (std::size_t code = 1; code < kCharacterCount; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const EntityList& want = expected[code].entities;
    const EntityList& got = actual[code].entities;
    ASSERT_EQ(got.size(), want.size());
    EXPECT_NEAR(actual[code].width, expected[code].width, kRoundTrip);
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("entity " + std::to_string(i + 1));
      EXPECT_EQ(got[i].IsArc(), want[i].IsArc());
      if (want[i].IsArc()) {
        EXPECT_EQ(got[i].kind, want[i].kind);
      }
      EXPECT_LE(Distance(got[i].start, want[i].start), kRoundTrip);
      EXPECT_LE(Distance(got[i].end, want[i].end), kRoundTrip);
      if (want[i].IsArc()) {
        EXPECT_LE(Distance(got[i].center, want[i].center), kRoundTrip);
        EXPECT_EQ(got[i].start == got[i].end, want[i].start == want[i].end);
      }
    }
  }
}

// Every character of the set has the same letter spacing, which LFF and CXF keep for the font.
class FontRoundTrip : public testing::TestWithParam<const FontFormat*> {};

// The test writes, recognizes, reads and compares the set. It then writes the read set again and
// requires identical bytes, so repeated saves cannot drift.
TEST_P(FontRoundTrip, GeometryComesBackWithinAThousandth) {
  const FontFormat& format = *GetParam();
  const CharacterSet set = RoundTripSet();
  const FontWrite write = format.Write(set, "Round Trip");
  EXPECT_EQ(write.glyphsWritten, 5u);
  ASSERT_TRUE(format.Recognizes(write.bytes)) << write.bytes;
  const FontRead read = format.Read(write.bytes);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.skippedRecords, 0u);
  EXPECT_EQ(read.skippedGlyphs, 0u);
  ExpectSameGeometry(set, read.set);
  // Written again, the file does not drift.
  EXPECT_EQ(format.Write(read.set, "Round Trip").bytes, write.bytes);
}

// Each instance's test name ends in the format's Extension() string.
INSTANTIATE_TEST_SUITE_P(Formats, FontRoundTrip,
                         testing::Values(&LffFormat(), &CxfFormat(), &SvgFontFormat(),
                                         &CharacterFileFormat()),
                         [](const auto& info) { return std::string(info.param->Extension()); });

// LFF and CXF keep a single spacing for the font, so A's width of 20 comes back as its extent 12
// plus the common 2, giving 14. O comes back as 11 + 2 = 13, and the space keeps its 8.
TEST(FontFormats, FormatsWithoutWidthsKeepTheCommonLetterSpacing) {
  CharacterSet set = RoundTripSet();
  set['A'].width = 20;  // 8 right of its extent, where the others have 2
  for (const FontFormat* format : {&LffFormat(), &CxfFormat()}) {
    const FontRead read = format->Read(format->Write(set, "x").bytes);
    EXPECT_NEAR(read.set['O'].width, 13.0, kRoundTrip) << format->Name();
    EXPECT_NEAR(read.set['A'].width, 14.0, kRoundTrip) << format->Name();
    EXPECT_NEAR(read.set[' '].width, 8.0, kRoundTrip) << format->Name();
  }
}

// ---- Damaged and hostile input ----------------------------------------------------------------

struct DamageCase {
  const char* name;
  const FontFormat* format;
  std::string text;
  std::size_t skippedRecords;
  std::size_t skippedGlyphs;
  int code;              // a character to look at afterwards
  std::size_t entities;  // how many entities it keeps
};

class FontDamage : public testing::TestWithParam<DamageCase> {};

// The damaged text must still be recognized, so the skipping is tested inside Read rather than by
// rejecting the file.
TEST_P(FontDamage, BadRecordsAreSkippedAndCounted) {
  const DamageCase& c = GetParam();
  ASSERT_TRUE(c.format->Recognizes(c.text));
  const FontRead read = c.format->Read(c.text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.skippedRecords, c.skippedRecords);
  EXPECT_EQ(read.skippedGlyphs, c.skippedGlyphs);
  EXPECT_EQ(read.set[static_cast<std::size_t>(c.code)].entities.size(), c.entities);
}

// Glyph A is one line. Each of the ten glyphs from 0x42 on holds twenty "C" references to the code
// before it, so every level multiplies the expansion by twenty.
std::string ExplodingLff() {
  // Each glyph draws the next one twenty times: 20^8 strokes if nothing stopped it.
  std::string text = "[0041] A\n0,0;1,1\n\n";
  for (char32_t code = 0x42; code < 0x42 + 10; ++code) {
    char header[32];
    // The headers carry no character name after the code. The same 32-byte buffer is then reused
    // for each "C%04X" reference line.
    std::snprintf(header, sizeof header, "[%04X]\n", static_cast<unsigned>(code));
    text += header;
    for (int i = 0; i < 20; ++i) {
      std::snprintf(header, sizeof header, "C%04X\n", static_cast<unsigned>(code - 1));
      text += header;
    }
    // A blank line closes the glyph's record.
    text += "\n";
  }
  return text;
}

// Each case gives the skipped record and glyph counts and how many entities one character keeps.
// For example, in LffReferenceCycle, A refers to B and B refers back to A, so one reference is
// skipped and A keeps its own line plus B's. In CxfBadRecords, the short L, the unknown Q and the
// negative radius are skipped, leaving the single good line.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FontDamage,
    testing::Values(
        DamageCase{"LffBadVertex", &LffFormat(), "[0041] A\n0,0;x,9\n0,0;1,1\n", 1, 0, 'A', 1},
        DamageCase{"LffBadBulge", &LffFormat(), "[0041] A\n0,0;1,1,B2\n0,0;2,2,A0.5\n", 1, 0, 'A',
                   1},
        DamageCase{"LffReferenceCycle", &LffFormat(),
                   "[0041] A\nC0042\n0,0;1,1\n\n[0042] B\nC0041\n0,0;2,2\n", 1, 0, 'A', 2},
        DamageCase{"LffMissingReference", &LffFormat(), "[0041] A\nC0099\n0,0;1,1\n", 1, 0, 'A', 1},
        DamageCase{"LffBadHeaderOrphanLinesAndRepeat", &LffFormat(),
                   "[00zz] A\n0,0;1,1\n\n5,5;6,6\n[0041] A\n0,0;1,1\n\n[#0041]\n0,0;1,1\n"
                   "1,1;2,2,A1\n\n[[0042] B\n0,0;1,1A.5\n",
                   1, 0, 'A', 2},
        DamageCase{"LffCodesOutsideTheSet", &LffFormat(),
                   "[4E00] x\n0,0;1,1\n\n[20AC] e\n0,0;1,1\n\n[0000]\n0,0;1,1\n", 0, 2, 0x80, 1},
        DamageCase{"CxfBadRecords", &CxfFormat(),
                   "[A] 3\nL 0,0,1\nQ 1,2,3,4\nL 0,0,9,9\nA 0,0,-1,0,90\n", 3, 0, 'A', 1},
        DamageCase{"CxfRecordsBeforeAnyGlyph", &CxfFormat(), "L 0,0,1,1\n[A] 1\nL 0,0,1,1\n", 1, 0,
                   'A', 1},
        DamageCase{"CxfGlyphOutsideTheSet", &CxfFormat(),
                   "[\xE4\xB8\x80] 1\nL 0,0,1,1\n[\xC3\xA9] 1\nL 0,0,1,1\n", 0, 1, 0xE9, 1},
        DamageCase{"SvgBadPath", &SvgFontFormat(),
                   "<svg><font><glyph unicode='A' d='M 0 0 L 100 100 L 5 ? 7'/></font></svg>", 1, 0,
                   'A', 1},
        DamageCase{"SvgLigatureAndMissingCode", &SvgFontFormat(),
                   "<svg><font><glyph unicode='fi' d='M 0 0 L 1 1'/><glyph d='M 0 0 L 1 1'/>"
                   "<glyph unicode='&#x42;' d='M0,0L1,1'/></font></svg>",
                   0, 2, 'B', 1},
        DamageCase{"LffAbsurdNumbers", &LffFormat(),
                   "# WordSpacing: 1e308\n[0041] A\n0,0;1e300,1\n0,0;1,1\n0,0;1,1,A1e300\n", 3, 0,
                   'A', 1},
        DamageCase{"CxfAbsurdNumbers", &CxfFormat(),
                   "[A] 2\nL 0,0,1e308,1\nA 1e-300,0,1e300,0,90\nL 0,0,1,1\n", 2, 0, 'A', 1},
        DamageCase{"SvgAbsurdNumbers", &SvgFontFormat(),
                   "<svg><font horiz-adv-x='1e309'><glyph unicode='A' "
                   "d='M 0 0 L 1e300 0 M 0 0 A 1e300 1e300 0 0 1 1 1 M 0 0 L 5 5'/></font></svg>",
                   2, 0, 'A', 1},
        DamageCase{"JhfBadVertexAndShortRecord", &JhfFormat(),
                   "12345  3JZRFR\x01\n12345 10JZRF\n12345  2JZRF\n", 2, 0, 34, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading must finish, report at least one skipped record and leave no character with more than
// 100100 entities.
TEST(FontFormats, ExplodingReferencesStopEarly) {
  const FontRead read = LffFormat().Read(ExplodingLff());
  ASSERT_TRUE(read.ok);
  EXPECT_GT(read.skippedRecords, 0u);
  for (const Character& c : read.set.characters) EXPECT_LE(c.entities.size(), 100100u);
}

TEST(FontFormats, FilesAreCheckedAgainstTheirExtension) {
  // The process id in the folder name keeps concurrent runs from sharing files.
  const fs::path folder =
      fs::temp_directory_path() / ("quillane-fonts-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Writes the file and returns its path, so each case line both creates its file and records
  // where it is.
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream((folder / name).string(), std::ios::binary) << bytes;
    return (folder / name).string();
  };
  struct Case {
    std::string path;
    bool ok;
  } cases[] = {
      {write("svg.lff", "<svg><font/></svg>"), false},
      {write("plain.svg", "<svg><path d='M0 0'/></svg>"), false},
      {write("broken.svg", "<svg><font><glyph unicode='A' d='M0 0"), false},
      {write("text.cxf", "hello\n"), false},
      {write("font.txt", "[0041] A\n0,0;1,1\n"), false},
      {(folder / "missing.lff").string(), false},
      {write("bom.lff", "\xEF\xBB\xBF# Name: x\n[0041] A\n0,0;1,1\n"), true},
      {write("UPPER.LFF", "[0041] A\n0,0;1,1\n"), true},
  };
  // Reading is chosen by extension. A file that fails must carry a message, whether it is an SVG
  // font named .lff, an SVG without a font, a truncated SVG, plain text as .cxf, an unknown .txt
  // or a missing file. A leading byte-order mark and an uppercase extension still read.
  for (const Case& c : cases) {
    const FontRead read = ReadFontFile(c.path);
    EXPECT_EQ(read.ok, c.ok) << c.path;
    if (!read.ok) {
      EXPECT_FALSE(read.error.empty()) << c.path;
    }
  }
  // Hershey files cannot be written, and a failed write leaves the old file alone.
  const std::string jhf = write("old.jhf", "keep");
  EXPECT_FALSE(WriteFontFile(jhf, RoundTripSet()).ok);
  EXPECT_FALSE(WriteFontFile((folder / "no/such/folder/x.lff").string(), RoundTripSet()).ok);
  std::ifstream kept(jhf);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  // Only EXPECTs run above this line, so the folder is always removed.
  fs::remove_all(folder);
}

// ---- SVG path data ----------------------------------------------------------------------------

// The largest distance of the entities' ends and midpoints from the circle.
double WorstDistanceFromCircle(const EntityList& entities, Point center, double radius) {
  // For a line, the middle is the chord's midpoint. For an arc, it is the point at half the sweep
  // from the start, stepping backwards for clockwise arcs: a counter-clockwise arc starting at
  // angle 0 with sweep 90° has its middle at 45°. The radius is measured from the start.
  double worst = 0.0;
  for (const Entity& e : entities) {
    Point middle{(e.start.x + e.end.x) / 2, (e.start.y + e.end.y) / 2};
    if (e.IsArc()) {
      const double r = Distance(e.center, e.start);
      const double a = PointAngle(e.center, e.start) +
                       (e.kind == EntityKind::kArcClockwise ? -1 : 1) * ArcSweep(e) / 2;
      middle = PolarPoint(e.center, r, a);
    }
    for (Point p : {e.start, e.end, middle})
      worst = std::max(worst, std::fabs(Distance(center, p) - radius));
  }
  return worst;
}

// The second path draws the first path's first quarter in relative form. The quadratic and the
// ellipse only approach the circle, hence their wider tolerances.
TEST(SvgPath, CurvesBecomeFewArcsOnTheCurve) {
  // A circle of radius 10 about (0, 0) drawn with cubic and quadratic approximations.
  struct Case {
    const char* d;
    double tolerance;
  } cases[] = {
      {"M 10 0 C 10 5.522847 5.522847 10 0 10 S -10 5.522847 -10 0", 0.01},
      {"M10,0c0,5.522847-4.477153,10-10,10", 0.01},
      {"M 10 0 Q 10 10 0 10", 0.8},      // a parabola: only near the circle
      {"M 10 0 A 10 5 0 0 1 0 5", 5.1},  // an ellipse, flattened and fitted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    const PathRead read = ReadGlyphPath(c.d, 1.0);
    EXPECT_TRUE(read.complete);
    ASSERT_FALSE(read.entities.empty());
    // Fewer than 8 entities shows the curves were fitted as arcs, not cut into many short lines.
    EXPECT_LT(read.entities.size(), 8u);
    EXPECT_LE(WorstDistanceFromCircle(read.entities, {0, 0}, 10), c.tolerance);
    for (const Entity& e : read.entities) EXPECT_FALSE(e.selected);
  }
}

// Relative commands trace like this: m 1 1 h 9 gives (10,1), v 9 gives (10,10), and z returns to
// (1,1). The next m 5 5 starts at (6,6), l 1 1 goes to (7,7), and the repeated pair 2 2 goes to
// (9,9). Each subpath is its own chain. The other cases cover implicit lines after M, numbers
// packed with signs and leading dots, run-together flags and exponents.
TEST(SvgPath, CommandsAndTheirShorthands) {
  struct Case {
    const char* d;
    std::vector<Point> ends;  // end of every entity in order
    int chains;
  } cases[] = {
      {"M 0 0 H 10 V 10 Z", {{10, 0}, {10, 10}, {0, 0}}, 1},
      {"m 1 1 h 9 v 9 z m 5 5 l 1 1 2 2", {{10, 1}, {10, 10}, {1, 1}, {7, 7}, {9, 9}}, 2},
      {"M0 0 10 0 10 10", {{10, 0}, {10, 10}}, 1},
      {"M-1-2L.5.5", {{0.5, 0.5}}, 1},
      {"M 0 0 a 5 5 0 01 10 0", {{10, 0}}, 1},
      {"M 0 0 A 1 1 0 0 0 10 0", {{10, 0}}, 1},  // a radius too small grows to a half circle
      {"M 0 0 L 1e1 0", {{10, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    const PathRead read = ReadGlyphPath(c.d, 1.0);
    EXPECT_TRUE(read.complete);
    ASSERT_EQ(read.entities.size(), c.ends.size());
    for (std::size_t i = 0; i < c.ends.size(); ++i)
      EXPECT_LE(Distance(read.entities[i].end, c.ends[i]), 1e-9) << i;
    EXPECT_EQ(ChainCount(read.entities), c.chains);
  }
  // The arc flags: sweep 1 turns counter-clockwise in the font's upward y.
  const PathRead ccw = ReadGlyphPath("M 0 0 A 5 5 0 0 1 10 0", 1.0);
  EXPECT_EQ(ccw.entities[0].kind, EntityKind::kArcCounterClockwise);
  EXPECT_LE(Distance(ccw.entities[0].center, {5, 0}), 1e-9);
  // With large-arc 1 and sweep 0, the arc through a chord of 10 at radius 10 is clockwise and
  // turns more than half a circle.
  const PathRead large = ReadGlyphPath("M 0 0 A 10 10 0 1 0 10 0", 1.0);
  EXPECT_EQ(large.entities[0].kind, EntityKind::kArcClockwise);
  EXPECT_GT(ArcSweep(large.entities[0]), kHalfTurn);
}

// ---- Codes ------------------------------------------------------------------------------------

TEST(FontCodes, Windows1252RoundTripsEveryByte) {
  // Every byte must map to a code point and back to itself, and the code point's UTF-8 must decode
  // exactly and consume all of its bytes.
  for (int code = 0; code < 256; ++code) {
    const char32_t u = UnicodeForCode(code);
    EXPECT_EQ(CodeForUnicode(u), code);
    std::string utf8;
    AppendUtf8(utf8, u);
    std::size_t position = 0;
    EXPECT_EQ(DecodeUtf8(utf8, position), u);
    EXPECT_EQ(position, utf8.size());
  }
  // The euro sign lands on 0x80, where RoundTripSet keeps €. A code point outside Windows-1252 has
  // no byte.
  EXPECT_EQ(CodeForUnicode(0x20AC), 0x80);
  EXPECT_EQ(CodeForUnicode(0x0100), std::nullopt);
  std::size_t position = 0;
  // Both failures must leave position at 0; the check after the second decode confirms it.
  EXPECT_EQ(DecodeUtf8("\xC0\x80", position), std::nullopt);  // overlong
  EXPECT_EQ(DecodeUtf8("\xE2\x82", position), std::nullopt);  // cut short
  EXPECT_EQ(position, 0u);
}

}  // namespace
}  // namespace quillane
