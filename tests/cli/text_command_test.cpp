// quillane-cli text: a text from the command line or a file, into each format, with its report
// of lengths, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/character_file.h"
#include "model/file_io.h"
#include "output/text_strokes.h"
#include "support/svg_reference.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class TextCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // 'I' is one vertical line at x = 3. 'O' is a full counter-clockwise circle of radius 9.5,
    // with start and end both at (20, 10.5). The space has strokes of none.
    CharacterSet set;
    set['I'] = {6, {MakeLine({3, 0}, {3, 21}, 1)}};
    set['O'] = {
        21, {MakeArc(EntityKind::kArcCounterClockwise, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)}};
    set[' '] = {10, {}};
    ASSERT_TRUE(WriteCharacterFile(Path("font.chr"), set));
  }
};

TEST_F(TextCommandTest, WritesEachFormatAndReportsTheLengths) {
  // Height 21 mm: one font unit per millimetre. "IOI" draws 21 + 2π·9.5 + 21.
  ASSERT_EQ(Run({"text", Path("font.chr"), "IOI", Path("a.svg"), "--height", "21"}), kExitOk)
      << error_;
  // 21 + 2π × 9.5 + 21 = 21 + 59.69 + 21 = 101.69, which is reported as 101.7.
  EXPECT_THAT(output_, HasSubstr("3 strokes, drawing length 101.7"));
  // SVG y grows downwards, so the top of 'I' at y = 21 is written as -21.
  EXPECT_THAT(*ReadWholeFile(Path("a.svg")), HasSubstr("<path d=\"M3 0 L3 -21\"/>"));

  ASSERT_EQ(Run({"text", Path("font.chr"), "I", Path("a.dxf")}), kExitOk) << error_;
  EXPECT_THAT(*ReadWholeFile(Path("a.dxf")), HasSubstr("LINE"));

  // HPGL by its extension, in plotter units; arcs as lines on request, and the way home counted.
  ASSERT_EQ(Run({"text", Path("font.chr"), "IO", Path("a.plt"), "--height", "21", "--arcs", "lines",
                 "--order", "font"}),
            kExitOk)
      << error_;
  const std::string hpgl = *ReadWholeFile(Path("a.plt"));
  // 3 mm becomes 120 and 21 mm becomes 840, which is 40 plotter units per millimetre.
  EXPECT_THAT(hpgl, HasSubstr("IN;SP1;\nPU120,0;PD120,840;\n"));
  // With --arcs lines, no arc command (AA) appears.
  EXPECT_THAT(hpgl, testing::Not(HasSubstr("AA")));
  EXPECT_THAT(hpgl, testing::EndsWith("PU0,0;SP0;\n"));
  // From home to the I's foot (3), up it to the O's start (sqrt(23² + 10.5²)), and home from there.
  EXPECT_THAT(output_, HasSubstr("pen-up travel 56.3\n"));  // 3 + 25.28 + 28.04

  // "@" reads the text from a file. "I I\nI" holds three I's, so there are 3 strokes.
  std::ofstream(Path("words.txt")) << "I I\nI";
  ASSERT_EQ(Run({"text", Path("font.chr"), "@" + Path("words.txt"), Path("a.nc"), "--pen-up", "M5",
                 "--pen-down", "M3 S900", "--feed", "600", "--order", "font"}),
            kExitOk)
      << error_;
  const std::string gcode = *ReadWholeFile(Path("a.nc"));
  EXPECT_THAT(gcode, HasSubstr("\nM3 S900\nG1 X"));
  EXPECT_THAT(gcode, HasSubstr(" F600\n"));
  EXPECT_THAT(output_, HasSubstr("3 strokes"));
}

TEST_F(TextCommandTest, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"text", Path("font.chr"), "I", Path("a.txt")}, kExitUsage, ".svg, .dxf, .nc or .plt"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--pen-up", "M5"},
       kExitUsage,
       "give --pen-up and --pen-down together"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--pen-down", "M3"}, kExitUsage, "together"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--return-home", "maybe"},
       kExitUsage,
       "return-home is yes|no"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--arcs", "curves"}, kExitUsage, "arcs is"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--origin", "centre"}, kExitUsage, "origin"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--dwell", "-5"}, kExitUsage, "dwell"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--chord-tolerance", "0"},
       kExitUsage,
       "chord tolerance"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--height", "0"}, kExitUsage, "height"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--align", "middle"}, kExitUsage, "align"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--order", "random"}, kExitUsage, "order"},
      {{"text", Path("font.chr"), "@" + Path("missing.txt"), Path("a.svg")},
       kExitFailure,
       "cannot read"},
      {{"text", Path("missing.chr"), "I", Path("a.svg")}, kExitFailure, ""},
  };
  for (const Case& c : cases) {
    // The third word is the text or the path after "@", which labels the case.
    EXPECT_EQ(Run(c.words), c.status) << c.words[2];
    EXPECT_THAT(error_, HasSubstr(c.message));
    // No refused case may leave a.svg or a.txt behind.
    EXPECT_FALSE(fs::exists(Path("a.svg")) || fs::exists(Path("a.txt")));
  }
  // Characters the set lacks are left out with a word on stderr.
  EXPECT_EQ(Run({"text", Path("font.chr"), "IXI", Path("b.svg")}), kExitOk);
  // X is dropped and both I's are still written, so the run succeeds and only reports the
  // omission.
  EXPECT_THAT(error_, HasSubstr("1 characters are not in the set and were left out: X"));
}

// A grey-scale picture: rsvg-convert's PNG turned into raw bytes by ImageMagick, so the test reads
// the pixels of a renderer that shares nothing with ours.
struct Raster {
  // gray holds one 8-bit value per pixel, row by row, width × height bytes. Dark is false outside
  // the image, so 3 × 3 neighbourhood checks at the edges need no bounds tests.
  int width = 0, height = 0;
  std::string gray;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           static_cast<unsigned char>(gray[static_cast<std::size_t>(y) * width + x]) < 128;
  }
};

std::optional<Raster> Rasterise(const std::string& svg, double pixelsPerMm,
                                const std::string& folder) {
  // The PNG is written by rsvg-convert and then turned by ImageMagick's convert into a headerless
  // gray file. If either program fails or is missing, the result is nullopt.
  const std::string png = folder + "/raster.png", raw = folder + "/raster.gray";
  // The tools take dots per inch, so 10 pixels per mm becomes 254.
  const std::string dpi = std::to_string(pixelsPerMm * 25.4);
  if (std::system(
          ("rsvg-convert -b white -d " + dpi + " -p " + dpi + " -o '" + png + "' '" + svg + "'")
              .c_str()) != 0 ||
      std::system(("convert '" + png + "' -colorspace Gray -depth 8 'gray:" + raw + "'").c_str()) !=
          0)
    return std::nullopt;
  const std::optional<std::string> header = ReadWholeFile(png);
  std::optional<std::string> gray = ReadWholeFile(raw);
  if (!header || !gray || header->size() < 24) return std::nullopt;
  // In a PNG, the width and height are big-endian 32-bit values at bytes 16 and 20 of the IHDR
  // chunk. That is why at least 24 bytes are needed.
  const auto be32 = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value * 256 + static_cast<unsigned char>((*header)[at + i]);
    return value;
  };
  Raster raster{be32(16), be32(20), std::move(*gray)};
  // A raw file whose size is not width × height would index out of place, so it is rejected.
  if (raster.gray.size() != static_cast<std::size_t>(raster.width) * raster.height)
    return std::nullopt;
  return raster;
}

TEST_F(TextCommandTest, SvgRasterisedByAnotherRendererLiesOnTheStrokes) {
  // Quarter, half and three-quarter arcs both ways, and full circles both ways.
  CharacterSet set;
  const auto arc = [](EntityKind kind, Point start, Point end, Point center) {
    return MakeArc(kind, start, end, center, 1);
  };
  constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise, kCw = EntityKind::kArcClockwise;
  // Pairs a/b, c/d and e/f each draw the same endpoints in both directions, giving a quarter arc
  // and its three-quarter complement, and two halves. 'O' and 'o' are full circles drawn in
  // opposite directions, and 'o' adds a line.
  set['a'] = {12, {arc(kCcw, {10, 5}, {5, 10}, {5, 5})}};
  set['b'] = {12, {arc(kCw, {10, 5}, {5, 10}, {5, 5})}};
  set['c'] = {12, {arc(kCcw, {1, 10}, {9, 10}, {5, 10})}};
  set['d'] = {12, {arc(kCw, {1, 10}, {9, 10}, {5, 10})}};
  set['e'] = {12, {arc(kCcw, {10, 8}, {6, 12}, {6, 8})}};
  set['f'] = {12, {arc(kCw, {10, 8}, {6, 12}, {6, 8})}};
  set['O'] = {12, {arc(kCcw, {10, 10}, {10, 10}, {6, 10})}};
  set['o'] = {12, {arc(kCw, {2, 6}, {2, 6}, {6, 6}), MakeLine({2, 6}, {2, 1}, 1)}};
  ASSERT_TRUE(WriteCharacterFile(Path("arcs.chr"), set));
  const std::string text = "abcdefOo";
  ASSERT_EQ(Run({"text", Path("arcs.chr"), text, Path("arcs.svg"), "--height", "21"}), kExitOk)
      << error_;

  constexpr double kPixelsPerMm = 10.0;
  const std::optional<Raster> raster = Rasterise(Path("arcs.svg"), kPixelsPerMm, folder_.string());
  ASSERT_TRUE(raster);
  // Where the picture's pixels are in the drawing: the file's viewBox spans the whole picture.
  const std::string svg = *ReadWholeFile(Path("arcs.svg"));
  std::smatch box;
  // Captures the viewBox's min-x, min-y and width. The width divided by the raster width gives
  // pixels per drawing unit.
  ASSERT_TRUE(
      std::regex_search(svg, box, std::regex("viewBox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ")));
  const double left = std::stod(box[1]), top = std::stod(box[2]);
  const double scale = raster->width / std::stod(box[3]);
  EXPECT_NEAR(scale, kPixelsPerMm, 0.2);

  // Lays out the same text at the same height as the command did, and samples each piece to 0.05
  // mm. This gives the reference strokes the ink is compared with.
  TextOptions options;
  options.height = 21;
  std::vector<svgref::Polyline> strokes;
  for (const Stroke& s : LayoutTextStrokes(set, text, options).strokes)
    for (const Entity& e : s.pieces) strokes.push_back(svgref::SampleEntity(e, 0.05));

  // Every inked pixel lies within half the pen (0.3 mm wide) and a pixel of a stroke...
  std::vector<svgref::Polyline> ink;
  for (int y = 0; y < raster->height; ++y)
    for (int x = 0; x < raster->width; ++x)
      if (raster->Dark(x, y))
        ink.push_back({{left + (x + 0.5) / scale, -(top + (y + 0.5) / scale)}});
  ASSERT_FALSE(ink.empty());
  // The allowed distance is 0.15 mm of half pen plus one pixel of 0.1 mm, so 0.25 mm in all.
  EXPECT_LT(svgref::DirectedDistance(ink, strokes), 0.15 + 1.0 / kPixelsPerMm);
  // ...and every point of every stroke is inked.
  int bare = 0;
  for (const svgref::Polyline& line : strokes) {
    for (Point p : line) {
      const int x = static_cast<int>((p.x - left) * scale),
                y = static_cast<int>((-p.y - top) * scale);
      bool inked = false;
      // Looking at the 3 × 3 pixels around each point allows for rounding in where the point
      // falls.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) inked = inked || raster->Dark(x + dx, y + dy);
      bare += inked ? 0 : 1;
    }
  }
  EXPECT_EQ(bare, 0);
}

TEST_F(TextCommandTest, TextIsReadAsUtf8AndMappedToTheSetsCodes) {
  CharacterSet set;
  set['Z'] = {8, {MakeLine({0, 21}, {8, 21}, 1), MakeLine({8, 21}, {0, 0}, 1)}};
  set[0xFC] = {8, {MakeLine({4, 0}, {4, 10}, 1)}};  // ü
  set[0x80] = {8, {MakeLine({1, 5}, {7, 5}, 1)}};   // €
  set[0xC3] = {8, {MakeLine({2, 0}, {2, 10}, 1)}};  // Ã, what UTF-8's first byte of ü reads as
  ASSERT_TRUE(WriteCharacterFile(Path("latin.chr"), set));
  struct Case {
    std::vector<std::string> extra;
    std::string text;
    int status;
    const char* strokes;
    const char* message;
  };
  // bom.txt starts with the UTF-8 byte-order mark, followed by Z, ü and € in UTF-8. old.txt holds
  // the same three characters as single cp1252 bytes.
  std::ofstream(Path("bom.txt")) << "\xEF\xBB\xBFZ\xC3\xBC\xE2\x82\xAC";
  std::ofstream(Path("old.txt")) << "Z\xFC\x80";
  const std::vector<Case> cases = {
      {{}, "Z\xC3\xBC\xE2\x82\xAC", kExitOk, "3 strokes", ""},
      {{}, "@" + Path("bom.txt"), kExitOk, "3 strokes", ""},
      // The same bytes read the old way: Ã and ¼ (which the set lacks) for ü.
      {{"--encoding", "cp1252"}, "Z\xC3\xBC", kExitOk, "2 strokes", "left out: \xC2\xBC"},
      {{"--encoding", "cp1252"}, "@" + Path("old.txt"), kExitOk, "3 strokes", ""},
      {{}, "Z\xE2\x86\x92Z", kExitOk, "2 strokes", "no place for \xE2\x86\x92"},
      {{}, "@" + Path("old.txt"), kExitFailure, "", "not UTF-8 (byte 2); give --encoding cp1252"},
      {{"--encoding", "latin9"}, "Z", kExitUsage, "", "utf-8 or cp1252"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases write out.svg. output_ and error_ are checked per case, and an empty expectation
    // always matches.
    std::vector<std::string> words = {"text", Path("latin.chr"), c.text, Path("out.svg")};
    words.insert(words.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Run(words), c.status) << error_;
    EXPECT_THAT(output_, HasSubstr(c.strokes));
    EXPECT_THAT(error_, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace quillane::cli
