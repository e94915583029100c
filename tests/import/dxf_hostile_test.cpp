// Damaged and hostile drawings: each must end with a drawing or a clear refusal, never a crash,
// a hang or memory without bound. Small ones are written here; large ones are generated.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/primitives.h"
#include "import/dxf_reader.h"
#include "import/dxf_test_support.h"

namespace quillane {
namespace {

using dxf_test::Drawing;
using dxf_test::Line;
using dxf_test::Pairs;

// Returns false at the first entity with a NaN or infinite coordinate, and true for an empty list.
// The centre is checked on every entity, lines included, so a line's centre must hold finite
// numbers too.
bool AllFinite(const EntityList& list) {
  for (const Entity& e : list)
    if (!std::isfinite(e.start.x) || !std::isfinite(e.start.y) || !std::isfinite(e.end.x) ||
        !std::isfinite(e.end.y) || !std::isfinite(e.center.x) || !std::isfinite(e.center.y))
      return false;
  return true;
}

// Each refusal pairs a path with the status ReadDXFFile must give and a phrase DXFFailureMessage
// must contain. The message must also quote the path itself.
TEST(DXFRefusalTest, BinaryWideMissingAndUnreadableFiles) {
  dxf_test::TempFolder folder("dxf-refusal");
  struct Case {
    const char* name;
    std::string path;
    DXFReadStatus status;
    const char* message;
  };
  // The explicit lengths 22 and 12 keep the embedded NUL bytes, which the const char* constructor
  // would cut off at the first NUL. "lower case" expects kBinary from a first line that says
  // binary only in lower case. "a folder" passes a directory rather than a file, and expects
  // kUnreadable rather than kMissing.
  const Case cases[] = {
      {"binary sentinel", folder.Write("bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)),
       DXFReadStatus::kBinary, "is a binary DXF file and cannot be loaded by this application"},
      {"lower case", folder.Write("lower.dxf", "some binary stuff\n  0\nEOF\n"),
       DXFReadStatus::kBinary, "is a binary DXF file"},
      {"UTF-16",
       folder.Write("wide.dxf", std::string("\xff\xfe \0 \0"
                                            "0\0\r\0\n\0",
                                            12)),
       DXFReadStatus::kWideText, "UTF-16"},
      {"missing", folder.File("none.dxf"), DXFReadStatus::kMissing, "could not be found"},
      {"a folder", folder.File(""), DXFReadStatus::kUnreadable, "could not be read"},
  };
  for (const Case& c : cases) {
    const DXFReadResult result = ReadDXFFile(c.path);
    EXPECT_EQ(result.status, c.status) << c.name;
    // A refused file gives no partial drawing, whatever kind of refusal it is.
    EXPECT_TRUE(result.entities.empty()) << c.name;
    const std::string message = DXFFailureMessage(result, c.path);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << c.name;
  }
  // cases[1] is the lower-case file, so IsBinaryDXF must agree with ReadDXFFile there. An empty
  // path and a missing file both answer false rather than failing.
  EXPECT_TRUE(IsBinaryDXF(cases[1].path));
  EXPECT_FALSE(IsBinaryDXF(""));
  EXPECT_FALSE(IsBinaryDXF(folder.File("none.dxf")));
}

// Every prefix of a drawing, cut anywhere, still reads; what was complete before the cut is there.
TEST(DXFDamageFileTest, TruncatedAnywhere) {
  // Block B holds one line. The drawing's INSERT below places it at (5, 5).
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "B"}) +
                             Line("0", "0", "0", "1", "0") + Pairs({"0", "ENDBLK"});
  // One LINE; a closed LWPOLYLINE (70 = 1) of three vertices whose first segment has bulge 0.5; a
  // degree-3 SPLINE (71) of four control points (73); and the insert of B.
  const std::string text =
      Drawing(Line("A", "1", "2", "3", "4") +
                  Pairs({"0",  "LWPOLYLINE", "8",  "A", "70", "1", "10", "0", "20", "0",
                         "42", "0.5",        "10", "4", "20", "0", "10", "4", "20", "4"}) +
                  Pairs({"0",  "SPLINE", "8",  "0", "71", "3", "73", "4", "10", "0", "20", "0",
                         "10", "1",      "20", "2", "10", "3", "20", "2", "10", "4", "20", "0"}) +
                  Pairs({"0", "INSERT", "8", "0", "2", "B", "10", "5", "20", "5"}),
              blocks);
  const std::size_t whole = ReadDXFText(text).entities.size();
  // The floor of 6 is 1 line + 3 polyline segments (closed, so the last vertex joins back to the
  // first) + at least 1 spline piece + 1 placed block line.
  EXPECT_GE(whole, 1u + 3 + 1 + 1);  // the spline makes a few arcs
  std::size_t previous = 0;
  // The cut runs from 0 to text.size() inclusive, so both the empty text and the whole text are
  // read. The text is read once per character.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const DXFReadResult result = ReadDXFText(std::string_view(text).substr(0, cut));
    // A truncated text is never refused. It must give kOk, never more entities than the whole, and
    // only finite coordinates.
    ASSERT_EQ(result.status, DXFReadStatus::kOk) << cut;
    EXPECT_LE(result.entities.size(), whole) << cut;
    EXPECT_TRUE(AllFinite(result.entities)) << cut;
    // A cut never takes away the LINE once its last group has been read.
    if (previous >= 1) {
      EXPECT_GE(result.entities.size(), 1u) << cut;
    }
    previous = result.entities.size();
  }
}

TEST(DXFDamageFileTest, OddLinesLongLinesAndGarbage) {
  dxf_test::TempFolder folder("dxf-damage");
  // The value is 2,097,169 copies of the digit '7', used both as a number and as a layer name or
  // code line.
  const std::string huge(2 * 1024 * 1024 + 17, '7');
  struct Case {
    const char* name;
    std::string text;
    std::size_t entities;
  };
  // Each case gives the entity count expected from a drawing of one or two lines. The trailing
  // huge line in "two-megabyte code line" sits after the drawing and must not change the count. In
  // "nul bytes" the y value is "1" followed by a NUL.
  const Case cases[] = {
      // The code line of a pair without its value is dropped.
      {"odd line count", Drawing(Line("0", "0", "0", "1", "1")) + " 10\n", 1},
      {"two-megabyte value",
       Drawing(Line("0", huge, "0", "1", "1") + Line("0", "5", "5", "6", "6")), 2},
      {"two-megabyte code line", Drawing(Line("0", "0", "0", "1", "1")) + huge + "\n", 1},
      {"two-megabyte layer name", Drawing(Line(huge, "0", "0", "1", "1")), 1},
      {"nul bytes", Drawing(Line("0", std::string("1\0", 2), "0", "1", "1")), 1},
  };
  for (const Case& c : cases) {
    const DXFReadResult result = ReadDXFFile(folder.Write("f.dxf", c.text));
    EXPECT_EQ(result.status, DXFReadStatus::kOk) << c.name;
    EXPECT_EQ(result.entities.size(), c.entities) << c.name;
    EXPECT_TRUE(AllFinite(result.entities)) << c.name;
  }
  // Random bytes, with and without line ends, read as something or nothing.
  std::mt19937 random(11);
  // Odd rounds draw any byte 0–255. Even rounds draw only bytes 40–55, a range of punctuation and
  // the digits '0' to '7', so the noise looks more like numbers. Every fourth round (0, 4, 8, …)
  // also writes a newline, CR, space or '0' into every third byte, so code and value lines can
  // form.
  for (int round = 0; round < 20; ++round) {
    std::string noise(200000, '\0');
    for (char& c : noise)
      c = static_cast<char>(random() % (round % 2 ? 256 : 16) + (round % 2 ? 0 : 40));
    if (round % 4 == 0)
      for (std::size_t i = 0; i < noise.size(); i += 3) noise[i] = "\n\r 0"[random() % 4];
    const DXFReadResult result = ReadDXFFile(folder.Write("noise.dxf", noise));
    // Only finiteness is checked. The status and the count may be anything.
    EXPECT_TRUE(AllFinite(result.entities));
  }
}

TEST(DXFDamageFileTest, HugeCoordinatesStayFiniteOrAreLeftOut) {
  // Block FAR holds a line reaching from x −1e308 to 1e308, near the top of double's range.
  // Scaling it by 10 at the insert overflows unless the reader guards it.
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "FAR"}) +
                             Line("0", "-1e308", "0", "1e308", "1e308") + Pairs({"0", "ENDBLK"});
  // Extreme inputs: a line between the range limits; a circle and an arc of radius 1e308 (the arc
  // with angles ±1e308); an ellipse with every value at 1e308; a unit ellipse with parameters
  // ±1e300; a polyline with bulge 1e308; a stretched and turned insert of FAR; and a line with
  // 1e999.
  const DXFReadResult result = ReadDXFText(
      Drawing(Line("0", "-1e308", "-1e308", "1e308", "1e308") +
                  Pairs({"0", "CIRCLE", "8", "0", "10", "1e308", "20", "0", "40", "1e308"}) +
                  Pairs({"0", "ARC", "8", "0", "10", "0", "20", "0", "40", "1e308", "50", "1e308",
                         "51", "-1e308"}) +
                  Pairs({"0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "11", "1e308", "21",
                         "1e308", "40", "1e308", "41", "1e308", "42", "-1e308"}) +
                  Pairs({"0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0", "40",
                         "1", "41", "1e300", "42", "-1e300"}) +
                  Pairs({"0", "LWPOLYLINE", "8", "0", "10", "-1e308", "20", "0", "42", "1e308",
                         "10", "1e308", "20", "0"}) +
                  Pairs({"0", "INSERT", "8", "0", "2", "FAR", "41", "10", "50", "1e308"}) +
                  Line("0", "1e999", "0", "1", "1"),
              blocks));
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  EXPECT_TRUE(AllFinite(result.entities));
  EXPECT_GE(result.entities.size(), 2u);  // the first line and the out-of-range one
  // A total of 128 caps the output, however large the radii or angles are.
  EXPECT_LE(result.entities.size(), 1u + 2 + 121 + 2 + 2);  // nothing runs away
  // Only "1e999" fails to parse, because the 1e308 values still fit below double's maximum of
  // about 1.8e308.
  EXPECT_EQ(result.badNumbers, 1u);                         // 1e999 does not fit a double
  EXPECT_FALSE(result.warnings.empty());                    // entities left out are reported
}

TEST(DXFBlockBoundTest, SelfInsertingBlocksStop) {
  // A block that inserts itself would never end: those inserts are left out, and said so.
  std::string self = Pairs({"0", "BLOCK", "8", "0", "2", "SELF"}) + Line("0", "0", "0", "1", "0");
  // All 40 self-inserts are refused, yet exactly one warning is expected, not one per insert.
  for (int i = 0; i < 40; ++i) self += Pairs({"0", "INSERT", "8", "0", "2", "SELF", "10", "1"});
  self += Pairs({"0", "ENDBLK"});
  const DXFReadResult result =
      ReadDXFText(Drawing(Pairs({"0", "INSERT", "8", "0", "2", "SELF"}), self));
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  // The one entity is SELF's own line, placed through the drawing's insert.
  EXPECT_EQ(result.entities.size(), 1u);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("\"SELF\" inserts itself"), std::string::npos);
}

// Each block Ln inserts L(n−1), and only L0 draws a line. Inserting L15 walks 16 blocks (L15 to
// L0) and must pass under the default bound without a warning. L20 walks 21 blocks and must place
// nothing.
TEST(DXFBlockBoundTest, BlocksNestedTooDeepStopAtTheDepthBound) {
  std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "L0"}) + Line("0", "0", "0", "1", "0") +
                       Pairs({"0", "ENDBLK"});
  for (int level = 1; level <= 20; ++level)
    blocks += Pairs({"0", "BLOCK", "8", "0", "2", "L" + std::to_string(level), "0", "INSERT", "8",
                     "0", "2", "L" + std::to_string(level - 1), "0", "ENDBLK"});
  const DXFReadResult shallow =
      ReadDXFText(Drawing(Pairs({"0", "INSERT", "8", "0", "2", "L15"}), blocks));
  EXPECT_EQ(shallow.entities.size(), 1u);
  EXPECT_TRUE(shallow.warnings.empty());
  const DXFReadResult deep =
      ReadDXFText(Drawing(Pairs({"0", "INSERT", "8", "0", "2", "L20"}), blocks));
  EXPECT_TRUE(deep.entities.empty());
  ASSERT_EQ(deep.warnings.size(), 1u);
  EXPECT_NE(deep.warnings[0].find("16 levels"), std::string::npos);
}

TEST(DXFBlockBoundTest, ExponentiallyNestedBlocksAreRefusedBeforeExpanding) {
  // Each level inserts the one before twice: level 40 would hold 2^40 lines. The count says so
  // before anything is placed; the drawing's own line stays.
  std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "L0"}) + Line("0", "0", "0", "1", "0") +
                       Pairs({"0", "ENDBLK"});
  // Level n inserts level n−1 twice, the second time moved to x = 1. The line count therefore
  // doubles each level: 2^40 = 1099511627776 at L40.
  for (int level = 1; level <= 40; ++level) {
    const std::string name = "L" + std::to_string(level), inner = "L" + std::to_string(level - 1);
    blocks += Pairs({"0", "BLOCK",  "8", "0", "2", name,  "0",  "INSERT", "8", "0",     "2", inner,
                     "0", "INSERT", "8", "0", "2", inner, "10", "1",      "0", "ENDBLK"});
  }
  DXFLimits limits;
  // The depth bound is raised to 100, so the 41 levels of L40 pass the depth check. The refusal
  // must come from the count alone.
  limits.maxBlockDepth = 100;
  const DXFReadResult result = ReadDXFText(
      Drawing(Line("0", "0", "5", "1", "5") + Pairs({"0", "INSERT", "8", "0", "2", "L40"}), blocks),
      limits);
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  ASSERT_EQ(result.entities.size(), 1u);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("\"L40\" would make 1099511627776"), std::string::npos);
}

TEST(DXFBlockBoundTest, InsertBombOfAThousandByAThousandEndsAtOnceNamingTheBlock) {
  // 1,000 inserts of a block of 1,000 inserts of a block of 11 lines: 11 million lines, more than
  // the bound, from a file of a few hundred kilobytes.
  std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "LEAF"});
  // LEAF holds 11 lines at y = 0 to 10. BOMB inserts LEAF 1,000 times, and the drawing inserts
  // BOMB 1,000 times: 1,000 × 1,000 × 11 = 11,000,000.
  for (int i = 0; i < 11; ++i) blocks += Line("0", "0", std::to_string(i), "1", "0");
  blocks += Pairs({"0", "ENDBLK", "0", "BLOCK", "8", "0", "2", "BOMB"});
  for (int i = 0; i < 1000; ++i) blocks += Pairs({"0", "INSERT", "8", "0", "2", "LEAF"});
  blocks += Pairs({"0", "ENDBLK"});
  std::string entities = Line("0", "0", "0", "2", "2");
  for (int i = 0; i < 1000; ++i) entities += Pairs({"0", "INSERT", "8", "0", "2", "BOMB"});
  const DXFReadResult result = ReadDXFText(Drawing(entities, blocks));
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  // Only the drawing's own line survives, with one warning naming BOMB, not one per insert.
  ASSERT_EQ(result.entities.size(), 1u);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("Block \"BOMB\" would make 11000000 lines and arcs where it "
                                    "is inserted, more than the 9999988"),
            std::string::npos)
      << result.warnings[0];
}

TEST(DXFBlockBoundTest, BlocksThatDrawNothingAreCountedNotWalked) {
  // Forty levels of blocks holding only text, each inserting the one below as a 10 x 10 MINSERT:
  // 100^40 placements that would make nothing. The skipped text is still counted (saturating),
  // a block with a line beside them is placed, and the depth and self-insert warnings stay true.
  std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "Q0", "0", "TEXT", "8", "0", "0",
                              "ENDBLK", "0", "BLOCK", "8", "0", "2", "LINE1"}) +
                       Line("0", "0", "0", "1", "0") + Pairs({"0", "ENDBLK"});
  // Qn holds a TEXT and a 10 × 10 MINSERT of Q(n−1). Groups 70 and 71 are the DXF column and row
  // counts.
  for (int level = 1; level <= 40; ++level)
    blocks += Pairs(
        {"0", "BLOCK",  "8", "0", "2", "Q" + std::to_string(level),     "0",  "TEXT", "8",  "0",
         "0", "INSERT", "8", "0", "2", "Q" + std::to_string(level - 1), "70", "10",   "71", "10",
         "0", "ENDBLK"});
  // Three blocks of one name, each inserting the name: every order of them is a path.
  for (int copy = 0; copy < 3; ++copy)
    blocks +=
        Pairs({"0",      "BLOCK", "8", "0", "2",    "SAME", "0",  "MTEXT", "8",  "0", "0",
               "INSERT", "8",     "0", "2", "SAME", "70",   "50", "71",    "50", "0", "ENDBLK"});
  DXFLimits limits;
  // The depth bound is raised to 100, so Q40's 41 levels raise no depth warning until it is set
  // back to 16 further on.
  limits.maxBlockDepth = 100;
  // Each read inserts the named block and LINE1. LINE1's single line is the only entity any of
  // them can make.
  const auto read = [&](const std::string& inserted) {
    return ReadDXFText(Drawing(Pairs({"0", "INSERT", "8", "0", "2", inserted, "0", "INSERT", "8",
                                      "0", "2", "LINE1"}),
                               blocks),
                       limits);
  };
  const DXFReadResult two = read("Q2");
  ASSERT_EQ(two.entities.size(), 1u);
  // For Q2 the count is Q2's own text plus 100 from Q1 plus 100 × 100 from Q0: 10101.
  EXPECT_EQ(DXFSkippedSummary(two), "10101 TEXT skipped");  // 1 + 100 + 10,000
  const DXFReadResult forty = read("Q40");
  ASSERT_EQ(forty.entities.size(), 1u);
  ASSERT_EQ(forty.skipped.size(), 1u);
  // 100^40 is far past what a std::uint64_t holds, so the count must saturate. The single entry
  // shows that the skips are gathered under one kind.
  EXPECT_GT(forty.skipped[0].second, std::uint64_t{1} << 60);
  // Placements that make nothing are not refused by the count bound, so Q40 gives no warning.
  EXPECT_TRUE(forty.warnings.empty());
  const DXFReadResult same = read("SAME");
  ASSERT_EQ(same.entities.size(), 1u);
  ASSERT_EQ(same.warnings.size(), 1u);
  EXPECT_NE(same.warnings[0].find("\"SAME\" inserts itself"), std::string::npos);
  limits.maxBlockDepth = 16;
  const DXFReadResult deep = read("Q40");
  ASSERT_EQ(deep.warnings.size(), 1u);
  EXPECT_NE(deep.warnings[0].find("16 levels"), std::string::npos);
}

TEST(DXFBlockBoundTest, BlocksInsertingEachOtherUnderOneNameStopAfterAFewPlacementsAnEntity) {
  // Four blocks named X, each inserting X as a 50 x 50 MINSERT; only the first draws a line.
  // Once it is among the levels being placed, the other three place each other in every order,
  // 2500 times a level, making nothing: placing stops, said so, and what was made is kept.
  std::string blocks;
  for (int copy = 0; copy < 4; ++copy) {
    blocks += Pairs({"0", "BLOCK", "8", "0", "2", "X"});
    if (copy == 0) blocks += Line("0", "0", "0", "1", "0");
    blocks += Pairs({"0", "INSERT", "8", "0", "2", "X", "70", "50", "71", "50", "0", "ENDBLK"});
  }
  DXFLimits limits;
  // A bound of 1000 keeps the expected output small, whatever the cycling placements would make.
  limits.maxEntities = 1000;
  const DXFReadResult result = ReadDXFText(
      Drawing(Line("0", "0", "5", "1", "5") + Pairs({"0", "INSERT", "8", "0", "2", "X"}), blocks),
      limits);
  EXPECT_EQ(result.status, DXFReadStatus::kOk);
  // At least the drawing's line and one line of X are kept after placing stops.
  EXPECT_GE(result.entities.size(), 2u);
  EXPECT_LE(result.entities.size(), limits.maxEntities);
  bool said = false;
  // The warning text is searched, because other warnings may come with it.
  for (const std::string& warning : result.warnings)
    said = said || warning.find("would take too long to place") != std::string::npos;
  EXPECT_TRUE(said) << testing::PrintToString(result.warnings);
}

TEST(DXFBlockBoundTest, StretchedArcsAndSplinesAreFittedOnceForCellsThatOnlyMove) {
  // A circle and a spline in a block, inserted stretched both ways by turns and as a 3 x 3
  // MINSERT: every placement must equal the same insert read on its own, moved.
  const std::string blocks =
      Pairs({"0",  "BLOCK", "8",  "0", "2",  "ROUND",  "0",  "CIRCLE", "8",  "0", "10", "1",
             "20", "1",     "40", "2", "0",  "SPLINE", "8",  "0",      "71", "3", "72", "8",
             "73", "4",     "40", "0", "40", "0",      "40", "0",      "40", "0", "40", "1",
             "40", "1",     "40", "1", "40", "1",      "10", "0",      "20", "0", "10", "1",
             "20", "3",     "10", "3", "20", "-1",     "10", "4",      "20", "2", "0",  "ENDBLK"});
  const auto insert = [](const std::string& x, const std::string& y, const std::string& xScale,
                         const std::string& yScale) {
    return Pairs(
        {"0", "INSERT", "8", "0", "2", "ROUND", "10", x, "20", y, "41", xScale, "42", yScale});
  };
  // Start and end are shifted on every entity; the centre is shifted only on arcs.
  const auto moved = [](EntityList list, double dx, double dy) {
    for (Entity& e : list) {
      e.start = {e.start.x + dx, e.start.y + dy};
      e.end = {e.end.x + dx, e.end.y + dy};
      if (e.IsArc()) e.center = {e.center.x + dx, e.center.y + dy};
    }
    return list;
  };
  // Entities must match in kind and in start, end and centre within 1e-9, in the same order.
  const auto near = [](const EntityList& a, const EntityList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].kind != b[i].kind || Distance(a[i].start, b[i].start) > 1e-9 ||
          Distance(a[i].end, b[i].end) > 1e-9 || Distance(a[i].center, b[i].center) > 1e-9)
        return false;
    return true;
  };
  // Group 41 is the x scale and 42 the y scale. The wide insert is 2 by 0.5 and the tall one 0.5
  // by 2. Each fit must give more than two entities.
  const EntityList wide = ReadDXFText(Drawing(insert("0", "0", "2", "0.5"), blocks)).entities;
  const EntityList tall = ReadDXFText(Drawing(insert("0", "0", "0.5", "2"), blocks)).entities;
  ASSERT_GT(wide.size(), 2u);
  ASSERT_GT(tall.size(), 2u);
  std::string turns;
  // Six inserts at x = 0, 10, …, 50 alternate between wide (even i) and tall (odd i).
  for (int i = 0; i < 6; ++i)
    turns += insert(std::to_string(10 * i), "0", i % 2 ? "0.5" : "2", i % 2 ? "2" : "0.5");
  const EntityList alternating = ReadDXFText(Drawing(turns, blocks)).entities;
  ASSERT_EQ(alternating.size(), 3 * (wide.size() + tall.size()));
  std::size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const EntityList& one = i % 2 ? tall : wide;
    // Each insert's entities are expected to be contiguous and in insert order. Insert i must
    // equal the lone fit moved by 10·i.
    const EntityList part(alternating.begin() + at, alternating.begin() + at + one.size());
    EXPECT_TRUE(near(part, moved(one, 10 * i, 0))) << "insert " << i;
    at += one.size();
  }
  // A 3 × 3 MINSERT of the wide insert. Groups 44 and 45 set column spacing 20 and row spacing 10.
  const EntityList cells =
      ReadDXFText(Drawing(insert("0", "0", "2", "0.5") +
                              Pairs({"70", "3", "71", "3", "44", "20", "45", "10"}),
                          blocks))
          .entities;
  ASSERT_EQ(cells.size(), 9 * wide.size());
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Cells come row by row, columns within a row. The cell at row 1, column 2 starts at 5 ×
      // wide.size() and is moved by (40, 10).
      const std::size_t from = (3 * row + column) * wide.size();
      const EntityList part(cells.begin() + from, cells.begin() + from + wide.size());
      EXPECT_TRUE(near(part, moved(wide, 20.0 * column, 10.0 * row)))
          << "row " << row << " column " << column;
    }
}

TEST(DXFBlockBoundTest, TheBoundCountsInsertsOfTheDrawingToo) {
  const std::string blocks = Pairs({"0", "BLOCK", "8", "0", "2", "B"}) +
                             Line("0", "0", "0", "1", "0") + Line("0", "0", "1", "1", "1") +
                             Pairs({"0", "ENDBLK"});
  std::string entities;
  for (int i = 0; i < 10; ++i) entities += Pairs({"0", "INSERT", "8", "0", "2", "B"});
  DXFLimits limits;
  // With 10 inserts of 2 lines each, the 20 total exceeds 7, although any single insert would fit.
  limits.maxEntities = 7;
  const DXFReadResult result = ReadDXFText(Drawing(entities, blocks), limits);
  // 2 in the block leave room for 5, not for 10 inserts of 2: the block's inserts are refused.
  EXPECT_TRUE(result.entities.empty());
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("\"B\""), std::string::npos);
}

TEST(DXFCountBoundTest, TheMessageSaysWhatWasReadBeforeTheBoundOrThatNothingWas) {
  std::string lines;
  for (int i = 0; i < 5; ++i) lines += Line("0", "0", std::to_string(i), "1", "0");
  struct Case {
    std::size_t bound;
    std::size_t kept;
    const char* says;
  };
  // A bound of 0 keeps nothing, and a bound of 2 keeps the first 2 of the 5 lines. Each case must
  // say so in its one warning.
  const Case cases[] = {
      {0, 0, "reading stopped there and nothing was read before it."},
      {2, 2, "reading stopped there and the 2 read before it are kept."},
  };
  for (const Case& c : cases) {
    DXFLimits limits;
    limits.maxEntities = c.bound;
    // A bare ENTITIES section is built without the Drawing helper, so no blocks section is
    // present.
    const DXFReadResult result = ReadDXFText(
        Pairs({"0", "SECTION", "2", "ENTITIES"}) + lines + Pairs({"0", "ENDSEC", "0", "EOF"}),
        limits);
    EXPECT_EQ(result.entities.size(), c.kept);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find(c.says), std::string::npos) << result.warnings[0];
  }
}

TEST(DXFCurveBoundTest, TwentyThousandPointSplineIsReadWhole) {
  // A degree-3 spline of 20000 control points, given with no knot values (no 72 or 40 groups).
  std::string text =
      Pairs({"0", "SECTION", "2", "ENTITIES", "0", "SPLINE", "8", "0", "71", "3", "73", "20000"});
  // The control points run x = i, y = i mod 7, so y stays within 0 to 6.
  for (int i = 0; i < 20000; ++i)
    text += Pairs({"10", std::to_string(i), "20", std::to_string(i % 7)});
  text += Pairs({"0", "ENDSEC", "0", "EOF"});
  // No warnings are expected, so 20000 points fall within the reader's curve bounds.
  const DXFReadResult result = ReadDXFText(text);
  ASSERT_FALSE(result.entities.empty());
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.entities.front().start, (Point{0, 0}));
  // 19999 = 7 × 2857, so the last point is (19999, 0).
  EXPECT_EQ(result.entities.back().end, (Point{19999, 19999 % 7}));
  // Each piece must start exactly where the one before it ended. Every end must also stay at x ≥ 0
  // and y ≤ 6 within 1e-9, inside the control points' range.
  for (std::size_t i = 0; i < result.entities.size(); ++i) {
    const Entity& e = result.entities[i];
    ASSERT_GE(e.end.x, 0.0);
    ASSERT_LE(e.end.y, 6.0 + 1e-9);
    if (i > 0) {
      ASSERT_EQ(e.start, result.entities[i - 1].end);
    }
  }
}

}  // namespace
}  // namespace quillane
