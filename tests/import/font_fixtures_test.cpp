// Font files written by hand from each format's public description, read and checked against the
// coordinates the description gives them, so a reader and writer that agree on a wrong rule
// cannot pass; and a CXF round trip of a real converted font that must keep every stroke whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "import/font_format.h"
#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "support/svg_reference.h"

namespace quillane {
namespace {

using testing::HasSubstr;

// The point half way along an entity, from its own definition.
Point Middle(const Entity& e) {
  const svgref::Polyline points = svgref::SampleEntity(e, 0.001);
  return points[points.size() / 2];
}

void ExpectNear(Point got, Point want, double tolerance = 1e-4) {
  EXPECT_NEAR(got.x, want.x, tolerance) << "y " << got.y;
  EXPECT_NEAR(got.y, want.y, tolerance) << "x " << got.x;
}

// Pen lifts as the character file writes them: a stroke starts wherever an entity does not begin
// exactly where the one before ended.
int StrokeCount(const EntityList& entities) {
  int strokes = 0;
  for (std::size_t i = 0; i < entities.size(); ++i)
    if (i == 0 || !(entities[i].start == entities[i - 1].end)) ++strokes;
  return strokes;
}

TEST(SvgFontFixture, CapitalsFillTheBoxWhateverTheCapHeightSays) {
  // Like the fonts a common vector editor ships: cap-height 500, capitals drawn 662 tall. The
  // glyph coordinates are y-up, so sweep-flag 1 (increasing angle) turns counter-clockwise.
  const std::string font = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg"><defs>
<font id="hand" horiz-adv-x="400">
<font-face font-family="Hand" units-per-em="1000" cap-height="500" ascent="800" descent="-200"/>
<glyph unicode="A" horiz-adv-x="662" d="M 0 0 L 331 662 L 662 0 M 124 248 L 538 248"/>
<glyph unicode="u" d="M 100 331 L 100 200 A 100 100 0 0 1 300 200 L 300 331"/>
<glyph unicode="n" d="M 100 0 L 100 200 A 100 100 0 0 0 300 200 L 300 0"/>
</font></defs></svg>)";
  const FontRead read = SvgFontFormat().Read(font);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.fontName, "Hand");
  const double k = 21.0 / 662.0;
  const EntityList& a = read.set['A'].entities;
  ASSERT_EQ(a.size(), 3u);
  ExpectNear(a[0].end, {10.5, 21});
  ExpectNear(a[2].start, {124 * k, 248 * k});
  EXPECT_NEAR(read.set['A'].width, 21, 1e-9);
  EXPECT_NEAR(read.set['u'].width, 400 * k, 1e-9);
  // sweep 1 from the left: counter-clockwise, under the centre (a bowl); sweep 0: over it.
  ASSERT_EQ(read.set['u'].entities.size(), 3u);
  EXPECT_EQ(read.set['u'].entities[1].kind, EntityKind::kArcCounterClockwise);
  ExpectNear(Middle(read.set['u'].entities[1]), {200 * k, 100 * k}, 1e-3);
  EXPECT_EQ(read.set['n'].entities[1].kind, EntityKind::kArcClockwise);
  ExpectNear(Middle(read.set['n'].entities[1]), {200 * k, 300 * k}, 1e-3);
}

TEST(SvgFontFixture, TheCapitalMeasuredFallsBackInOrder) {
  struct Case {
    const char* glyphs;
    double scale;
  };
  const Case cases[] = {
      // No A: the H.
      {R"(<glyph unicode="H" d="M 0 0 L 0 600"/><glyph unicode="T" d="M 0 0 L 0 700"/>)", 600},
      // Neither: the tallest capital.
      {R"(<glyph unicode="T" d="M 0 0 L 0 700"/><glyph unicode="O" d="M 0 350 A 360 360 0 0 0 0 -370"/>)",
       720},
      // No capitals at all: the cap-height, then 0.7 em.
      {R"(<glyph unicode="x" d="M 0 0 L 300 300"/>)", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyphs);
    const std::string font = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg"><font>
<font-face units-per-em="2000" cap-height="500"/><glyph unicode="i" d="M 0 0 L 0 100"/>)") +
                             c.glyphs + "</font></svg>";
    const FontRead read = SvgFontFormat().Read(font);
    ASSERT_TRUE(read.ok);
    EXPECT_NEAR(read.set['i'].entities.at(0).end.y, 100 * 21 / c.scale, 1e-9);
  }
  const FontRead bare = SvgFontFormat().Read(
      R"(<svg><font><font-face units-per-em="2000"/><glyph unicode="i" d="M 0 0 L 0 100"/></font></svg>)");
  EXPECT_NEAR(bare.set['i'].entities.at(0).end.y, 100 * 21 / 1400.0, 1e-9);
}

TEST(SvgFontFixture, TheFirstGlyphOfACharacterWinsWithOneWarning) {
  const FontRead read = SvgFontFormat().Read(R"(<svg><font><font-face cap-height="1000"/>
<glyph unicode="A" d="M 0 0 L 0 1000"/>
<glyph unicode="A" d="M 0 0 L 500 1000 L 1000 0"/>
<glyph unicode="B" d="M 0 0 L 0 700"/>
<glyph unicode="A" d="M 0 0 L 1 1"/>
<glyph unicode="B" d="M 0 0 L 1 1"/></font></svg>)");
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.set['A'].entities.size(), 1u);
  ExpectNear(read.set['A'].entities[0].end, {0, 21});
  ExpectNear(read.set['B'].entities.at(0).end, {0, 14.7});
  EXPECT_EQ(read.glyphsRead, 2u);
  EXPECT_THAT(read.warnings, testing::ElementsAre(HasSubstr("3 glyphs repeat a character")));
}

// The SVG font we write, evaluated by the SVG definition: every glyph's path lies on the set's
// strokes, arcs turning the same way, in font units of 700 to the 21-unit box.
TEST(SvgFontWriter, GlyphPathsReadByTheSvgDefinitionLieOnTheStrokes) {
  CharacterSet set;
  constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise, kCw = EntityKind::kArcClockwise;
  set['a'] = {12, {MakeArc(kCcw, {10, 5}, {5, 10}, {5, 5}, 1), MakeLine({5, 10}, {1, 10}, 1)}};
  set['b'] = {12, {MakeArc(kCw, {10, 5}, {5, 10}, {5, 5}, 1)}};
  set['c'] = {12, {MakeArc(kCcw, {1, 10}, {9, 10}, {5, 10}, 1)}};
  set['d'] = {12, {MakeArc(kCw, {1, 10}, {9, 10}, {5, 10}, 1)}};
  set['O'] = {12, {MakeArc(kCcw, {10, 10}, {10, 10}, {6, 10}, 1)}};
  set['o'] = {12, {MakeArc(kCw, {2, 6}, {2, 6}, {6, 6}, 1), MakeLine({2, 6}, {2, 1}, 1)}};
  const std::string bytes = SvgFontFormat().Write(set, "Arcs").bytes;
  const std::regex glyph("<glyph unicode=\"(.)\"[^>]* d=\"([^\"]*)\"");
  int checked = 0;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), glyph);
       it != std::sregex_iterator(); ++it) {
    const char code = (*it)[1].str()[0];
    SCOPED_TRACE(std::string(1, code));
    std::vector<svgref::Polyline> drawn = svgref::PathPolylines((*it)[2].str());
    for (svgref::Polyline& line : drawn)
      for (Point& p : line) p = {p.x * 21 / 700, p.y * 21 / 700};
    std::vector<svgref::Polyline> strokes;
    for (const Entity& e : set[static_cast<unsigned char>(code)].entities)
      strokes.push_back(svgref::SampleEntity(e));
    EXPECT_LT(svgref::Hausdorff(drawn, strokes), 0.001);
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

// CXF capitals are 9 units tall; "A" records run counter-clockwise, "AR" clockwise.
TEST(CxfFixture, BothHeaderFormsReadAndOtherLinesAreNamed) {
  const std::string font =
      "# Format:            QCad II Font\n"
      "# LetterSpacing:     3\n"
      "# WordSpacing:       6.75\n"
      "\n"
      "[0041] A\n"
      "L 0,0,4.5,9\n"
      "L 4.5,9,9,0\n"
      "[b] 2\n"
      "L 0,0,0,9\n"
      "AR 0,3,3,90,270\n"
      "[00e9] \xC3\xA9\n"
      "A 3,3,3,180,0\n"
      "[zz] 1\n"
      "L 1,1\n"
      "[00C5]\n"
      "L 0,0,9,9\n";
  ASSERT_TRUE(CxfFormat().Recognizes(font));
  const FontRead read = CxfFormat().Read(font);
  ASSERT_TRUE(read.ok);
  const double k = 21.0 / 9.0;
  ASSERT_EQ(read.set['A'].entities.size(), 2u);
  ExpectNear(read.set['A'].entities[0].end, {4.5 * k, 9 * k});
  EXPECT_NEAR(read.set['A'].width, 12 * k, 1e-9);
  // The clockwise half circle from the top runs right of its centre.
  const EntityList& b = read.set['b'].entities;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].kind, EntityKind::kArcClockwise);
  ExpectNear(Middle(b[1]), {3 * k, 3 * k}, 1e-3);
  // Counter-clockwise from 180° to 0°: under the centre.
  const EntityList& e = read.set[0xE9].entities;
  ASSERT_EQ(e.size(), 1u);
  ExpectNear(Middle(e[0]), {3 * k, 0}, 1e-3);
  EXPECT_EQ(read.set[0xC5].entities.size(), 1u);
  EXPECT_EQ(read.skippedRecords, 2u);
  EXPECT_THAT(read.warnings,
              testing::ElementsAre(HasSubstr("line 13 (\"[zz] 1\") is neither a glyph header"),
                                   HasSubstr("line 14 (\"L 1,1\") is neither")));
}

// LFF: "[XXXX] c" headers, one polyline a line, ",A" + bulge on the vertex that ends an arc
// (positive bulges turn counter-clockwise, 1 is a half circle); capitals 9 units tall.
TEST(LffFixture, PolylinesAndBulgesLandWhereTheDescriptionPutsThem) {
  const std::string font =
      "# Format:            LibreCAD Font 1\n"
      "# LetterSpacing:     3\n"
      "# WordSpacing:       6.75\n"
      "\n"
      "[0041] A\n"
      "0,0;4.5,9;9,0\n"
      "1.5,3;7.5,3\n"
      "\n"
      "[006F] o\n"
      "0,3;6,3,A1\n"
      "[0070] p\n"
      "0,0;3,3,A-0.41421356\n";
  const FontRead read = LffFormat().Read(font);
  ASSERT_TRUE(read.ok);
  const double k = 21.0 / 9.0;
  const EntityList& a = read.set['A'].entities;
  ASSERT_EQ(a.size(), 3u);
  ExpectNear(a[1].start, {4.5 * k, 9 * k});
  ExpectNear(a[2].start, {1.5 * k, 3 * k});
  EXPECT_NEAR(read.set['A'].width, 12 * k, 1e-9);
  // A counter-clockwise half circle going right passes under its centre; a clockwise quarter from
  // (0,0) to (3,3) turns about (3,0).
  ASSERT_EQ(read.set['o'].entities.size(), 1u);
  EXPECT_EQ(read.set['o'].entities[0].kind, EntityKind::kArcCounterClockwise);
  ExpectNear(Middle(read.set['o'].entities[0]), {3 * k, 0}, 1e-3);
  ASSERT_EQ(read.set['p'].entities.size(), 1u);
  EXPECT_EQ(read.set['p'].entities[0].kind, EntityKind::kArcClockwise);
  ExpectNear(read.set['p'].entities[0].center, {3 * k, 0}, 1e-6);
  ExpectNear(Middle(read.set['p'].entities[0]),
             {(3 - 3 / std::sqrt(2.0)) * k, 3 / std::sqrt(2.0) * k}, 1e-3);
}

// DejaVu Sans converted, then fitted with arcs the way the Arc Fit tool does, so that arcs meet
// arcs end to end: the CXF file recomputes their ends from angles.
TEST(CxfRoundTrip, AConvertedFontKeepsEveryCharactersStrokes) {
  const std::optional<FontLocation> found =
      FindInstalledFont({"DejaVu Sans", "Book", false, false});
  ASSERT_TRUE(found) << "DejaVu Sans is not installed";
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
  ASSERT_TRUE(opened.source) << opened.error;
  CharacterSet set = ConvertGlyphs(*opened.source, 50).set;
  int arcs = 0;
  for (Character& c : set.characters) {
    EntityList& list = c.entities;
    // Each chain's run, from the back so the earlier positions stay put.
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(list.size());
    while (last > 0) {
      std::ptrdiff_t first = last;
      while (first > 1 && list[static_cast<std::size_t>(first - 2)].chain ==
                              list[static_cast<std::size_t>(last - 1)].chain)
        --first;
      if (last - first >= 2) FitArcs(list, first, last, {});
      last = first - 1;
    }
    for (Entity& e : list) {
      e.selected = false;
      arcs += e.IsArc() ? 1 : 0;
    }
  }
  ASSERT_GT(arcs, 500);
  const FontWrite write = CxfFormat().Write(set, "DejaVu Sans");
  const FontRead read = CxfFormat().Read(write.bytes);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.skippedRecords, 0u);
  int broken = 0;
  for (int code = 33; code < 256; ++code) {
    const std::size_t at = static_cast<std::size_t>(code);
    if (set[at].IsEmpty() || code == 127 || (code >= 128 && code < 160)) continue;
    const int want = StrokeCount(set[at].entities);
    const int got = StrokeCount(read.set[at].entities);
    if (got != want) {
      ++broken;
      ADD_FAILURE() << "code " << code << ": " << want << " strokes became " << got;
    }
    if (broken > 5) break;
  }
}

}  // namespace
}  // namespace quillane
