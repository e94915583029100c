// The character file: both grammars, the writer, the round trip, and hostile input.
#include "model/character_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/entity_list.h"
#include "model/file_io.h"
#include "support/temp_folder.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

SetBuild BuildFromBytes(const std::string& bytes) {
  return BuildCharacterSet(ParseCharacterDefinitions(bytes));
}

Entity Line(double x1, double y1, double x2, double y2, int chain,
            EntityKind kind = EntityKind::kLine) {
  Entity e = MakeLine({x1, y1}, {x2, y2}, chain);
  e.kind = kind;
  return e;
}

TEST(StrokeGrammarTest, ReadsLinesArcsAndStrokes) {
  const SetBuild build = BuildFromBytes(
      "NCHR_54 10.000; S5,21 L5,0; S0,21 AC10,21 5,21\r\n\r\n"
      "NCHR_55 8.000; S0,0 AW4,0 2,0 L4,4\r\n");
  EXPECT_TRUE(build.warnings.empty());
  const Character& t = build.set[84];
  EXPECT_EQ(t.width, 10.0);
  EXPECT_THAT(t.entities,
              ElementsAre(Line(5, 21, 5, 0, 1),
                          MakeArc(EntityKind::kArcClockwise, {0, 21}, {10, 21}, {5, 21}, 2)));
  EXPECT_THAT(build.set[85].entities,
              ElementsAre(MakeArc(EntityKind::kArcCounterClockwise, {0, 0}, {4, 0}, {2, 0}, 1),
                          Line(2 + 2, 0, 4, 4, 1)));
}

TEST(StrokeGrammarTest, EmptyCharacterAndStrayTokens) {
  const SetBuild build = BuildFromBytes(
      "NCHR_20 3.500;\n"
      "NCHR_41 5 S S\n"  // an "S" with no numbers appends nothing
      "NCHR_42 5;S1,1 L2,2 junk S3,3\n");
  EXPECT_EQ(build.set[32].width, 3.5);
  EXPECT_TRUE(build.set[32].entities.empty());
  EXPECT_EQ(build.set[65].width, 5.0);
  EXPECT_TRUE(build.set[65].entities.empty());
  EXPECT_THAT(build.set[66].entities, ElementsAre(Line(1, 1, 2, 2, 1)));
}

struct PolylineCase {
  const char* line;
  std::vector<Entity> entities;
};

class PolylineGrammarTest : public testing::TestWithParam<PolylineCase> {};

TEST_P(PolylineGrammarTest, ReadsOlderLines) {
  const SetBuild build = BuildFromBytes(GetParam().line);
  EXPECT_EQ(build.set[65].width, 10.0);
  EXPECT_EQ(build.set[65].entities, GetParam().entities);
}

constexpr EntityKind kSeg = EntityKind::kSegmentLine;
INSTANTIATE_TEST_SUITE_P(
    Table, PolylineGrammarTest,
    testing::Values(
        PolylineCase{
            "CHR_41 10 0,0,5,21,10,0;2,8,8,8",
            {Line(0, 0, 5, 21, 1, kSeg), Line(5, 21, 10, 0, 1, kSeg), Line(2, 8, 8, 8, 2, kSeg)}},
        // The ";" must follow the number directly, so a space before it joins the strokes.
        PolylineCase{
            "CHR_41 10 0,0,5,21 ;2,8,8,8",
            {Line(0, 0, 5, 21, 1, kSeg), Line(5, 21, 2, 8, 1, kSeg), Line(2, 8, 8, 8, 1, kSeg)}},
        // A tail without numbers ends the character instead of looping.
        PolylineCase{"CHR_41 10 0,0,5,21;  ;;xx", {Line(0, 0, 5, 21, 1, kSeg)}},
        // A stroke cut short adds nothing.
        PolylineCase{"CHR_41 10 0,0,5,21;1,1,2", {Line(0, 0, 5, 21, 1, kSeg)}},
        PolylineCase{"CHR_41 10", {}}));

TEST(CharacterLinesTest, CodesPrefixesAndLineEnds) {
  const CharacterDefinitions defs = ParseCharacterDefinitions(
      "comment line\n"
      "NCHR_G1 7.000; S0,0 L1,1\n"    // no hex digit: slot 0, never read
      "NCHR_FFF 9.000; S0,0 L1,1\r"   // only two code digits: 255
      "nchr_41 1.000; S0,0 L1,1\r\n"  // prefixes are case-sensitive
      "NCHR_4a 2.000; S0,0 L1,1\n"
      "NCHR_42 2.000; S0,0 L1,1\n"
      "NCHR_42 3.000; S0,0 L1,1\n"  // the later line wins
      "NCHR_1 4.000;");
  EXPECT_FALSE(defs[0].empty());
  const SetBuild build = BuildCharacterSet(defs);
  EXPECT_TRUE(build.set[0].IsEmpty());
  EXPECT_EQ(build.set[255].width, 9.0);
  EXPECT_TRUE(build.set[65].IsEmpty());
  EXPECT_EQ(build.set[0x4A].width, 2.0);
  EXPECT_EQ(build.set[0x42].width, 3.0);
  EXPECT_EQ(build.set[1].width, 4.0);  // a one-digit code stops at the space
}

TEST(CharacterLinesTest, LfCrAndCrLfEachEndOneLine) {
  const SetBuild build = BuildFromBytes(
      "NCHR_41 1.000;\nNCHR_42 2.000;\rNCHR_43 3.000;\r\nNCHR_44 4.000;\n\rNCHR_45 5.000;");
  for (int code = 0x41; code <= 0x45; ++code) EXPECT_EQ(build.set[code].width, code - 0x40) << code;
}

TEST(FormatCharacterLineTest, WritesStrokesByContinuity) {
  EXPECT_EQ(FormatCharacterLine(10, 0, {}), "NCHR_0A 0.000;");
  EXPECT_EQ(FormatCharacterLine(255, 12.3456, {}), "NCHR_FF 12.346;");
  const EntityList t = {Line(5, 21, 5, 0, 1),
                        MakeArc(EntityKind::kArcClockwise, {0, 21}, {10, 21}, {5, 21}, 2)};
  EXPECT_EQ(FormatCharacterLine(84, 10, t), "NCHR_54 10.000; S5,21 L5,0; S0,21 AC10,21 5,21");
  // Continuity decides strokes, not chain numbers; a joint off by less than the written precision
  // still starts a stroke, repeating the rounded point.
  const EntityList joined = {Line(0, 0, 1, 1, 1), Line(1, 1, 2, 0, 7), Line(2.0001, 0, 3, 3, 7)};
  EXPECT_EQ(FormatCharacterLine(65, 3, joined), "NCHR_41 3.000; S0,0 L1,1 L2,0; S2,0 L3,3");
  const EntityList ccw = {MakeArc(EntityKind::kArcCounterClockwise, {1.5, 0}, {1.5, 0}, {0, 0})};
  EXPECT_EQ(FormatCharacterLine(79, 3, ccw), "NCHR_4F 3.000; S1.5,0 AW1.5,0 0,0");
  // Coordinates off the writer's quick path (a billion or more, a rounding tie) in every place.
  const EntityList far = {Line(1e12, 0, 2.0005, -3e9, 1),
                          MakeArc(EntityKind::kArcClockwise, {2.0005, -3e9}, {0, 1}, {-1e10, 1})};
  EXPECT_EQ(FormatCharacterLine(66, 1, far),
            "NCHR_42 1.000; S1000000000000,0 L2.001,-3000000000 AC0,1 -10000000000,1");
}

// A character written a run at a time is the same line however the runs fall, strokes joined
// across their boundaries, and the same file as the set holding the entities.
TEST(CharacterLineWriterTest, RunsMakeTheSameLineAndFile) {
  const EntityList list = {Line(0, 0, 1, 1, 1), Line(1, 1, 2, 0, 1), Line(5, 5, 6, 6, 2),
                           MakeArc(EntityKind::kArcClockwise, {6, 6}, {8, 6}, {7, 6}, 2),
                           Line(8, 6, 9, 9, 2)};
  const std::string whole = FormatCharacterLine(65, 7, list);
  for (std::size_t cut = 0; cut <= list.size(); ++cut) {
    std::string text;
    CharacterLineWriter line(text, 65, 7);
    line.Append(list.data(), cut);
    line.Append(list.data() + cut, list.size() - cut);
    line.Finish();
    EXPECT_EQ(text, whole) << cut;
  }
  CharacterSet set;
  set[66] = {3, {Line(0, 0, 0, 21, 1)}};
  set[65].width = 7;
  const std::string streamed = FormatCharacterFile(
      set, 65, [&](CharacterLineWriter& line) { line.Append(list.data(), list.size()); }, 0);
  set[65].entities = list;
  EXPECT_EQ(streamed, FormatCharacterFile(set));
  set[65].entities.clear();
  EXPECT_EQ(FormatCharacterFile(
                set, 65, [](CharacterLineWriter&) {}, 0),
            FormatCharacterFile(set));
}

TEST(RoundTripTest, WriteThenReadGivesTheSetBackWithTheKnownDifferences) {
  TempFolder folder;
  CharacterSet set;
  set[0] = {4, {Line(0, 0, 1, 1, 1)}};  // written, never read back
  set[65].width = 10.12345;
  Entity a = Line(0, 0, 5.00049, 21, 3);
  a.selected = true;
  Entity b = MakeArc(EntityKind::kArcCounterClockwise, a.end, {10, 0}, {7.5, 10.5}, 3);
  b.radius = 4.2;
  set[65].entities = {a, b, Line(2, 8, 8, 8, 3), Line(8, 8, 9, 9, 9)};
  set[66] = {7, {}};
  const std::string path = folder.File("set.chr");
  ASSERT_TRUE(WriteCharacterFile(path, set));

  const DefinitionsRead read = ReadCharacterFile(path);
  ASSERT_TRUE(read.ok);
  const SetBuild back = BuildCharacterSet(read.definitions);
  EXPECT_TRUE(back.warnings.empty());
  EXPECT_TRUE(back.set[0].IsEmpty());
  EXPECT_EQ(back.set[65].width, 10.123);
  // Rounded to three decimals, radius and selection cleared, chains renumbered by continuity.
  EXPECT_THAT(back.set[65].entities, ElementsAre(Line(0, 0, 5, 21, 1),
                                                 MakeArc(EntityKind::kArcCounterClockwise, {5, 21},
                                                         {10, 0}, {7.5, 10.5}, 1),
                                                 Line(2, 8, 8, 8, 2), Line(8, 8, 9, 9, 2)));
  EXPECT_EQ(back.set[66].width, 7.0);
  EXPECT_TRUE(back.set[66].entities.empty());
  for (int code = 67; code < 256; ++code) EXPECT_TRUE(back.set[code].IsEmpty());

  // 256 lines, each followed by an empty line, CR LF throughout.
  const std::string bytes = *ReadWholeFile(path);
  EXPECT_EQ(bytes.substr(0, 28), "NCHR_00 4.000; S0,0 L1,1\r\n\r\n");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 512);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 512);
}

TEST(RoundTripTest, AHundredThousandEntitiesInOneCharacter) {
  TempFolder folder;
  CharacterSet set;
  for (int i = 0; i < 100000; ++i)
    set[65].entities.push_back(Line(i % 100, i / 100, i % 100 + 0.5, i / 100, i + 1));
  ASSERT_TRUE(WriteCharacterFile(folder.File("big.chr"), set));
  const SetBuild back = BuildCharacterSet(ReadCharacterFile(folder.File("big.chr")).definitions);
  ASSERT_EQ(back.set[65].entities.size(), 100000u);
  EXPECT_EQ(back.set[65].entities.back(), Line(99, 999, 99.5, 999, 100000));
}

TEST(WriteCharacterFileTest, AFailedWriteLeavesThePreviousFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.File("keep.chr");
  const std::string original = "NCHR_41 10.000; S0,0 L1,1\r\n";
  WriteBytes(path, original);
  CharacterSet big;
  for (int i = 0; i < 1000; ++i) big[65].entities.push_back(Line(i, 0, i, 1, 1));

  // A file-size limit makes the write fail halfway, the way a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  const bool written = WriteCharacterFile(path, big, &error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_THAT(error, HasSubstr("keep.chr"));
  EXPECT_EQ(*ReadWholeFile(path), original);
  EXPECT_EQ(folder.Count(), 1u) << "the temporary file must not be left behind";
}

TEST(WriteCharacterFileTest, MissingFolderFailsCleanly) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(WriteCharacterFile(folder.File("no/such/folder/x.chr"), CharacterSet{}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ReadCharacterFileTest, UnreadableFilesAreReportedNotEmptied) {
  TempFolder folder;
  const DefinitionsRead missing = ReadCharacterFile(folder.File("missing.chr"));
  EXPECT_FALSE(missing.ok);
  EXPECT_THAT(missing.error, HasSubstr("missing.chr"));
  fs::create_directories(folder.File("adir.chr"));
  EXPECT_FALSE(ReadCharacterFile(folder.File("adir.chr")).ok);
}

TEST(HostileInputTest, BadCharactersWarnAndTheOthersLoadIntact) {
  std::string file;
  for (int code = 1; code < 256; ++code)
    file += FormatCharacterLine(code, code, {Line(0, 0, code, 1, 1)}) + "\r\n";
  // Replace a few lines with hostile definitions; each stays within its own character.
  file += "NCHR_41 10.000; S0,0 L1,1 L" + std::string(400, '9') + ",2 L3,3\r\n";
  file += "NCHR_42 1.2.3; S--5,+. L1.2.3,4\r\n";
  // A NUL and bytes that are no text inside a line; the literal's own length, without its end.
  constexpr char kBinaryLine[] = "NCHR_43 5.000; S0,0 L1\0,1 \xff\xfe L2,2\r\n";
  file += std::string(kBinaryLine, sizeof kBinaryLine - 1);
  file += "NCHR_44 ; S0,0 L1,1\n";
  file += "NCHR_45 4.000; S" + std::string(50 * 1000 * 1000, 'S') + "\n";
  file += std::string(1 << 20, 'x') + "\n";  // a long comment line

  const SetBuild build = BuildFromBytes(file);
  ASSERT_EQ(build.warnings.size(), 1u);
  EXPECT_THAT(build.warnings[0], HasSubstr("Error in CharToGeometry \r\n"));
  // The character with the bad number keeps what was read before it.
  EXPECT_EQ(build.set[0x41].width, 10.0);
  EXPECT_THAT(build.set[0x41].entities, ElementsAre(Line(0, 0, 1, 1, 1)));
  EXPECT_EQ(build.set[0x42].width, 1.2);
  EXPECT_EQ(build.set[0x42].entities.size(), 1u);
  EXPECT_EQ(build.set[0x43].entities.size(), 2u);
  EXPECT_EQ(build.set[0x45].width, 4.0);
  EXPECT_TRUE(build.set[0x45].entities.empty());
  for (int code = 1; code < 256; ++code) {
    if (code >= 0x41 && code <= 0x45) continue;
    EXPECT_EQ(build.set[code].width, code) << code;
    EXPECT_THAT(build.set[code].entities, ElementsAre(Line(0, 0, code, 1, 1))) << code;
  }
}

// UTF-16 text of a set, with its byte-order mark, as an editor that saves "Unicode" writes it.
std::string Utf16(const std::string& text, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    const std::string unit = {c, '\0'};
    out += littleEndian ? unit : std::string{'\0', c};
  }
  return out;
}

TEST(CharacterFileReadTest, AUtf16CopyIsReadAsTextAndAFileWithoutCharactersIsRefused) {
  TempFolder folder;
  const std::string set = "NCHR_41 10.000; S0,0 L5,21\r\n\r\nNCHR_42 7.000;\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    std::size_t linesInA;
  };
  const Case cases[] = {
      {"utf16le.chr", Utf16(set, true), true, 1},
      {"utf16be.chr", Utf16(set, false), true, 1},
      {"binary.chr",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0 binary \x01\x02",
                   20),
       false, 0},
      {"prose.chr", "Dear user,\r\nthis is a letter, not a set.\r\n", false, 0},
      {"empty.chr", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.File(c.name), c.bytes);
    const DefinitionsRead read = ReadCharacterFile(folder.File(c.name));
    ASSERT_EQ(read.ok, c.opens) << read.error;
    if (!c.opens) {
      EXPECT_EQ(read.error, folder.File(c.name) + " holds no character definitions.");
      continue;
    }
    const SetBuild build = BuildCharacterSet(read.definitions);
    EXPECT_EQ(build.set[65].entities.size(), c.linesInA);
    EXPECT_DOUBLE_EQ(build.set[66].width, c.linesInA ? 7.0 : 0.0);
  }
}

}  // namespace
}  // namespace quillane
