// The clipboard text form: writing, reading back, older and points texts, and hostile input.
#include "model/clipboard_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/entity_list.h"

namespace quillane {
namespace {

// FormatClipboardText writes only selected entities, as the list-order test below shows, so every
// format case marks its entity selected before formatting it.
Entity Selected(Entity e) {
  e.selected = true;
  return e;
}

// The name field becomes the test name through the naming lambda, and text is the exact expected
// output, including its CRLF ending.
struct FormatCase {
  const char* name;
  Entity entity;
  const char* text;
};

class FormatClipboardTest : public testing::TestWithParam<FormatCase> {};

// Each case is wrapped in a one-entity list, so the expected text is always exactly one line.
TEST_P(FormatClipboardTest, WritesOneLinePerEntity) {
  EXPECT_EQ(FormatClipboardText({Selected(GetParam().entity)}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormatClipboardTest,
    testing::Values(
        FormatCase{"Line", MakeLine({0, 0}, {10, 21}), "L0.000, 0.000, 10.000, 21.000\r\n"},
        FormatCase{"SegmentLine", MakeArc(EntityKind::kSegmentLine, {1, 2}, {3, 4}, {5, 6}),
                   "L1.000, 2.000, 3.000, 4.000\r\n"},
        FormatCase{"Clockwise", MakeArc(EntityKind::kArcClockwise, {1, 0}, {0, 1}, {0, 0}),
                   "AC1.000, 0.000, 0.000, 1.000, 0.000, 0.000\r\n"},
        FormatCase{"CounterClockwise",
                   MakeArc(EntityKind::kArcCounterClockwise, {-1.0005, 0}, {0, -1}, {-0.0001, 0}),
                   "AW-1.001, 0.000, 0.000, -1.000, 0.000, 0.000\r\n"},
        FormatCase{"Large", MakeLine({12345.6785, 0.0625}, {-9999.9999, 0}),
                   "L12345.679, 0.063, -10000.000, 0.000\r\n"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// The unselected entries between the two selected ones are left out, and list order is kept. With
// nothing selected, the result is the empty string, not a blank line.
TEST(ClipboardTextTest, CopiesOnlyTheSelectionInListOrder) {
  EntityList list = {MakeLine({0, 0}, {1, 1}), Selected(MakeLine({2, 2}, {3, 3})),
                     MakeLine({4, 4}, {5, 5}), Selected(MakeLine({6, 6}, {7, 7}))};
  EXPECT_EQ(FormatClipboardText(list),
            "L2.000, 2.000, 3.000, 3.000\r\nL6.000, 6.000, 7.000, 7.000\r\n");
  DeselectAll(list);
  EXPECT_EQ(FormatClipboardText(list), "");
}

// A full circle has equal start and end points, and it must survive formatting and parsing without
// being read as a zero-length arc or line.
TEST(ClipboardTextTest, FullCircleCopiesAndPastesBackIdentical) {
  const Entity circle = Selected(MakeArc(EntityKind::kArcClockwise, {7, 5}, {7, 5}, {5, 5}, 1));
  // The list holds chains 3 and 1, and the pasted circle is expected on chain 4, the number
  // NextChainNumber gives for this list.
  EntityList list = {MakeLine({0, 0}, {1, 0}, 3), circle};
  const std::string text = FormatClipboardText(list);
  EXPECT_EQ(text, "AC7.000, 5.000, 7.000, 5.000, 5.000, 5.000\r\n");

  DeselectAll(list);
  const std::int32_t chain = NextChainNumber(list);
  const ClipboardReading reading = ParseClipboardText(text, chain);
  ASSERT_EQ(reading.entities.size(), 1u);
  // Pasted entities come back selected, and the source circle was selected too, so the chain is
  // the only field that differs.
  Entity expected = circle;
  expected.chain = 4;
  EXPECT_EQ(reading.entities[0], expected);
  EXPECT_EQ(reading.IgnoredLines(), 0u);
}

// When numbers is empty, the whole line is expected to be skipped and counted once in
// skippedLines; kind is not checked then.
struct ParseCase {
  const char* name;
  const char* line;
  EntityKind kind;
  std::vector<double> numbers;  // start, end and, for arcs, centre; empty when skipped
};

class ParseClipboardLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseClipboardLineTest, ReadsOrSkipsTheLine) {
  const ParseCase& c = GetParam();
  // The chain passed in, 7 here, must be stamped on every entity read.
  const ClipboardReading reading = ParseClipboardText(c.line, 7);
  if (c.numbers.empty()) {
    EXPECT_TRUE(reading.entities.empty());
    EXPECT_EQ(reading.skippedLines, 1u);
    return;
  }
  ASSERT_EQ(reading.entities.size(), 1u);
  EXPECT_EQ(reading.skippedLines, 0u);
  const Entity& e = reading.entities[0];
  EXPECT_EQ(e.kind, c.kind);
  EXPECT_TRUE(e.selected);
  EXPECT_EQ(e.chain, 7);
  EXPECT_EQ(e.start, (Point{c.numbers[0], c.numbers[1]}));
  EXPECT_EQ(e.end, (Point{c.numbers[2], c.numbers[3]}));
  // Line cases list only four numbers, so the centre is checked only for the six-number arc cases.
  if (c.numbers.size() == 6) {
    EXPECT_EQ(e.center, (Point{c.numbers[4], c.numbers[5]}));
  }
}

// These short aliases keep the case table narrow. kBare is the kind given to lines that have no
// recognised token.
const EntityKind kL = EntityKind::kLine;
const EntityKind kAC = EntityKind::kArcClockwise;
const EntityKind kAW = EntityKind::kArcCounterClockwise;
const EntityKind kBare = EntityKind::kSegmentLine;

// Numbers beyond what the kind needs are dropped. A signed number or one that starts with a dot is
// read. Letters are taken case-insensitively after leading blanks. An arc needs all six numbers,
// so four or five numbers skip the line. The prose case finds only 1 and 2. A number too large for
// a double makes the whole line skipped, not clamped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseClipboardLineTest,
    testing::Values(
        ParseCase{"Line", "L0.000, 0.000, 10.000, 21.000", kL, {0, 0, 10, 21}},
        ParseCase{"LineExtraNumbersIgnored", "L1,2,3,4,5,6,7", kL, {1, 2, 3, 4}},
        ParseCase{"Clockwise", "AC7, 5, 7, 5, 5, 5", kAC, {7, 5, 7, 5, 5, 5}},
        ParseCase{"CounterClockwise", "AW-1.5,2,+3,4,.5,-6", kAW, {-1.5, 2, 3, 4, 0.5, -6}},
        ParseCase{"LowerCaseAndIndented", "  \taw1 2 3 4 5 6", kAW, {1, 2, 3, 4, 5, 6}},
        ParseCase{"LowerCaseLine", "l 5, 5, 7, 7", kL, {5, 5, 7, 7}},
        // Older texts: no token, read from the first character, so the first number is whole.
        ParseCase{"BareNumbers", "12.5, 3, 4, 5", kBare, {12.5, 3, 4, 5}},
        ParseCase{"OtherToken", "XY1, 2, 3, 4, 5, 6", kBare, {1, 2, 3, 4}},
        // Dashes and full stops carry no digit and are no numbers.
        ParseCase{"DashesBetween", "L 1 - 2 - 3 - 4.", kL, {1, 2, 3, 4}},
        ParseCase{"TooFewNumbers", "L1, 2, 3", kL, {}},
        ParseCase{"ArcWithoutCentre", "AC1, 2, 3, 4", kAC, {}},
        ParseCase{"ArcWithHalfACentre", "AW1, 2, 3, 4, 5", kAW, {}},
        ParseCase{"Prose", "See pp. 1-2 - and - so on.", kL, {}},
        ParseCase{"NumberTooLarge",
                  "L1, 2, 3, "
                  "9999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "9999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "9999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "9999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "9999999999999999999999999999999999999999999999999999999999999999999999999999",
                  kL,
                  {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// CRLF, a lone LF and a lone CR each end a line. Blank and whitespace-only lines add nothing and
// are not counted as ignored. Entity i has start.x equal to i + 1, which proves the input order is
// kept.
TEST(ClipboardTextTest, LineEndsAndBlankLines) {
  const ClipboardReading reading =
      ParseClipboardText("\r\n  \r\nL1,1,2,2\r\nL2,2,3,3\nL3,3,4,4\rL4,4,5,5\r\r\n\t\nL5,5,6,6", 2);
  ASSERT_EQ(reading.entities.size(), 5u);
  for (std::size_t i = 0; i < reading.entities.size(); ++i) {
    EXPECT_EQ(reading.entities[i].start.x, double(i + 1));
    EXPECT_EQ(reading.entities[i].chain, 2);
    EXPECT_TRUE(reading.entities[i].selected);
  }
  EXPECT_EQ(reading.IgnoredLines(), 0u);
  // Empty input yields no entities, and input made only of spaces counts no ignored lines.
  EXPECT_TRUE(ParseClipboardText("", 1).entities.empty());
  EXPECT_EQ(ParseClipboardText("     ", 1).IgnoredLines(), 0u);
}

// The L line before the points marker is read as usual. After the marker, which is matched with
// its surrounding blanks and in any case, the points run as follows: (0,0) first, then (10,0) with
// its extra 99, 99 dropped, then (10,10) after the skipped prose line, then a repeated (10,10),
// then (0,10). Consecutive distinct points are joined by kLine segments.
TEST(ClipboardTextTest, PointsListBecomesAPolyline) {
  const ClipboardReading reading = ParseClipboardText(
      "L0,0,1,1\r\n points \r\n0, 0\r\n10, 0, 99, 99\r\nnot a point\r\n10, 10\r\n10,10\r\n0, "
      "10\r\n",
      3);
  std::vector<std::pair<Point, Point>> segments;
  for (const Entity& e : reading.entities) {
    EXPECT_EQ(e.kind, EntityKind::kLine);
    EXPECT_EQ(e.chain, 3);
    EXPECT_TRUE(e.selected);
    segments.push_back({e.start, e.end});
  }
  const std::vector<std::pair<Point, Point>> expected = {
      {{0, 0}, {1, 1}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}};
  EXPECT_EQ(segments, expected);
  EXPECT_EQ(reading.skippedLines, 1u);  // "not a point"; the repeated point joins nothing
}

TEST(ClipboardTextTest, PointsModeLastsToTheEndAndRestartsOnPoints) {
  // After "POINTS" a line of four numbers is still a point, and a second "POINTS" starts a new
  // polyline instead of joining (1, 1) to (5, 5). A lone point at the end pastes nothing.
  const ClipboardReading reading =
      ParseClipboardText("POINTS\n0 0\nL1 1 2 2\nPOINTS\n5 5\n6 6\nPoints\n9 9\n", 1);
  // "L1 1 2 2" is taken as the point (1,1) and joined to (0,0). The second marker starts a new
  // run, (5,5) to (6,6). The final lone (9,9) makes no segment and is the one skipped line.
  ASSERT_EQ(reading.entities.size(), 2u);
  EXPECT_EQ(reading.entities[0].start, (Point{0, 0}));
  EXPECT_EQ(reading.entities[0].end, (Point{1, 1}));
  EXPECT_EQ(reading.entities[1].start, (Point{5, 5}));
  EXPECT_EQ(reading.entities[1].end, (Point{6, 6}));
  EXPECT_EQ(reading.skippedLines, 1u);

  // Two equal points make no segment, and here both point lines are counted as skipped.
  EXPECT_EQ(ParseClipboardText("POINTS\r\n1, 1\r\n1, 1\r\n", 1).skippedLines, 2u);
}

// The reserve keeps the multi-megabyte inputs below from being regrown on every append.
std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ClipboardTextTest, StopsAtTheEntityBoundAndCountsTheRest) {
  // Lines past kMaxPastedEntities are not parsed at all. They are counted in unreadLines, apart
  // from skippedLines, which stays at zero.
  const std::size_t lines = kMaxPastedEntities + 12345;
  const ClipboardReading reading = ParseClipboardText(Repeated("L1, 2, 3, 4\r\n", lines), 9);
  EXPECT_EQ(reading.entities.size(), kMaxPastedEntities);
  EXPECT_EQ(reading.unreadLines, 12345u);
  EXPECT_EQ(reading.skippedLines, 0u);

  const ClipboardReading points =
      ParseClipboardText("POINTS\n" + Repeated("1 1\n2 2\n", kMaxPastedEntities), 1);
  EXPECT_EQ(points.entities.size(), kMaxPastedEntities);
  // 100,001 points make the 100,000 lines; the other 99,999 point lines are left unread.
  EXPECT_EQ(points.unreadLines, kMaxPastedEntities - 1);
}

TEST(ClipboardTextTest, HostileTextFinishesWithCountedSkips) {
  // Megabytes on one line: not read at all, however many numbers it holds.
  const std::string oneHugeLine = Repeated("L1, 2, 3, 4 ", 400000);
  // The first line is 400000 × 12 bytes long. It is counted once as overlong, and reading goes on
  // with the next line, which yields the single entity.
  const ClipboardReading huge = ParseClipboardText(oneHugeLine + "\r\nL5,6,7,8", 1);
  EXPECT_EQ(huge.overlongLines, 1u);
  ASSERT_EQ(huge.entities.size(), 1u);
  EXPECT_EQ(huge.entities[0].start.x, 5.0);

  // Binary bytes and NULs are no numbers: a million short junk lines, all skipped.
  const std::string junk = Repeated(std::string("\x01\0\xff-..-ab\x7f\0", 11) + "\n", 1000000);
  const ClipboardReading binary = ParseClipboardText(junk, 1);
  EXPECT_TRUE(binary.entities.empty());
  EXPECT_EQ(binary.skippedLines, 1000000u);

  // Lines just under the length bound, made of digitless number characters and long digit runs,
  // then one valid line.
  const std::string dashes = Repeated("-.", kMaxClipboardLineLength / 2) + "\n";
  const std::string digits = "L" + std::string(kMaxClipboardLineLength - 1, '7') + "\n";
  const ClipboardReading runs =
      ParseClipboardText(Repeated(dashes, 500) + Repeated(digits, 500) + "AW1 2 3 4 5 6", 1);
  EXPECT_EQ(runs.skippedLines, 1000u);
  EXPECT_EQ(runs.overlongLines, 0u);
  ASSERT_EQ(runs.entities.size(), 1u);
  EXPECT_EQ(runs.entities[0].kind, EntityKind::kArcCounterClockwise);

  // Pseudo-random bytes: whatever comes out is well formed and every line is accounted for.
  std::string noise(3 << 20, '\0');
  std::uint32_t state = 12345;
  for (char& c : noise) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  const ClipboardReading random = ParseClipboardText(noise, 5);
  std::size_t lineEnds = 0;
  for (char c : noise) lineEnds += (c == '\n' || c == '\r') ? 1 : 0;
  // Each line yields at most one entity or one ignored count, so the total cannot exceed the line
  // ends plus one. A CRLF counts as two here, which only loosens the bound.
  EXPECT_LE(random.entities.size() + random.IgnoredLines(), lineEnds + 1);
  for (const Entity& e : random.entities) {
    EXPECT_TRUE(e.selected);
    EXPECT_EQ(e.chain, 5);
  }
}

}  // namespace
}  // namespace quillane
