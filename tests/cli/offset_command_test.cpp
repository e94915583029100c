// quillane-cli offset, run in-process on real files: every character or one, both sides, the
// strokes kept, and the usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// "A": the counter-clockwise square (0,0)-(10,10); "B": one line; "C": nothing.
constexpr const char* kSet =
    "NCHR_41 10.000; S0,0 L10,0 L10,10 L0,10 L0,0\n"
    "NCHR_42 6.000; S0,0 L4,0\n"
    "NCHR_43 4.000;\n";

// The fixture copies kSet into in.chr inside a folder named by the process id and removes the
// folder afterwards. Each command writes to a separate output file.
class OffsetCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-offset-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    in_ = Path("in.chr");
    std::ofstream(in_, std::ios::binary) << kSet;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }

  fs::path folder_;
  std::string in_;
};

// Distance 1 with no --char offsets every character that has strokes. 'C' has none, so it is
// absent from the report and the total is 2 characters.
TEST_F(OffsetCommandTest, AddsTheOffsetOfEveryStrokeAndKeepsTheStrokes) {
  const CliRun run = RunWords({"offset", in_, Path("out.chr"), "1"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "character 65: 4 added\n"
            "character 66: 1 added\n"
            "total: 5 pieces added, 2 characters offset\n");
  const std::string written = *ReadWholeFile(Path("out.chr"));
  // A positive distance goes to the left of each stroke, which is inside the counter-clockwise
  // square. Each offset is written as a new stroke after the original, with CRLF line ends.
  EXPECT_THAT(written, HasSubstr("NCHR_41 10.000; S0,0 L10,0 L10,10 L0,10 L0,0; "
                                 "S1,1 L9,1 L9,9 L1,9 L1,1\r\n"));
  // The line runs from (0,0) to (4,0), so its left side is +y and the copy lies at y = 1.
  EXPECT_THAT(written, HasSubstr("NCHR_42 6.000; S0,0 L4,0; S0,1 L4,1\r\n"));
  EXPECT_THAT(written, HasSubstr("NCHR_43 4.000;"));
}

TEST_F(OffsetCommandTest, ANegativeDistanceGoesRightAndRoundsOutsideCorners) {
  const CliRun run = RunWords({"offset", in_, Path("out.chr"), "-1", "--char", "0x41"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // A distance of -1 goes outside the square. That gives 4 offset sides plus 4 arcs rounding the
  // outside corners, 8 pieces in all.
  EXPECT_EQ(run.out, "character 65: 8 added\ntotal: 8 pieces added, 1 character offset\n");
  const std::string written = *ReadWholeFile(Path("out.chr"));
  const DefinitionsRead read = ReadCharacterFile(Path("out.chr"));
  ASSERT_TRUE(read.ok);
  const SetBuild build = BuildCharacterSet(read.definitions);
  const EntityList& a = build.set[0x41].entities;
  // The result is 4 original sides and 8 new pieces. a[4] is the first offset side and a[5] is the
  // arc that turns around the corner at (10, 0).
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[5].kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(a[5].center, (Point{10, 0}));
  // The line was not asked for.
  EXPECT_THAT(written, HasSubstr("NCHR_42 6.000; S0,0 L4,0\r\n"));
}

TEST_F(OffsetCommandTest, SaysWhichCharactersHaveStrokesThatLeaveNothing) {
  // The square is 10 wide: offset 6 inwards it leaves nothing; the line still gets its copy.
  const CliRun run = RunWords({"offset", in_, Path("out.chr"), "6"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // An inward offset of 6 from each side of a 10-wide square would need 12, so nothing is left.
  // The report names the stroke that vanished, and the total counts only 'B'.
  EXPECT_EQ(run.out,
            "character 65: 0 added, nothing left for 1 stroke\n"
            "character 66: 1 added\n"
            "total: 1 piece added, 1 character offset\n");
}

TEST_F(OffsetCommandTest, AnArcIntoAShortLineKeepsTheLinesDirection) {
  // A user's stroke: the arc used to run past the short line, which then ran backwards.
  std::ofstream(Path("arc.chr"), std::ios::binary)
      << "NCHR_41 21.000; S72.26,-0.263 AW73.125,-0.298 72.738,0.855 L73.479,0.218\r\n\r\n";
  const CliRun run = RunWords({"offset", Path("arc.chr"), Path("out.chr"), "0.1"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // The stroke is one arc followed by one short line, and each gets one offset piece, so the 2
  // originals become 4 entities.
  EXPECT_EQ(run.out, "character 65: 2 added\ntotal: 2 pieces added, 1 character offset\n");
  const DefinitionsRead read = ReadCharacterFile(Path("out.chr"));
  ASSERT_TRUE(read.ok);
  const SetBuild build = BuildCharacterSet(read.definitions);
  const EntityList& a = build.set[0x41].entities;
  ASSERT_EQ(a.size(), 4u);
  EXPECT_TRUE(a[2].IsArc());
  // The source line runs up and to the right; so does its offset.
  EXPECT_GT(a[3].end.x - a[3].start.x, 0.0);
  EXPECT_GT(a[3].end.y - a[3].start.y, 0.0);
}

TEST_F(OffsetCommandTest, RefusesBadArgumentsAndUnreadableFiles) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* message;
  } cases[] = {
      {{"offset", in_, Path("o.chr")}, kExitUsage, "expected IN, OUT and DISTANCE"},
      {{"offset", in_, Path("o.chr"), "wide"}, kExitUsage, "bad distance 'wide'"},
      {{"offset", in_, Path("o.chr"), "1x"}, kExitUsage, "bad distance '1x'"},
      {{"offset", in_, Path("o.chr"), "1e999"}, kExitUsage, "bad distance '1e999'"},
      {{"offset", in_, Path("o.chr"), "1", "--char", "256"}, kExitUsage, "bad character code"},
      {{"offset", in_, Path("o.chr"), "1", "--side", "left"}, kExitUsage, "unknown option"},
      {{"offset", Path("missing.chr"), Path("o.chr"), "1"}, kExitFailure, "could not read"},
  };
  for (const Case& c : cases) {
    // Most cases differ only in their last word, so that word labels a failure.
    SCOPED_TRACE(c.words.back());
    const CliRun run = RunWords(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // No case may leave o.chr behind.
  EXPECT_FALSE(fs::exists(Path("o.chr")));
}

TEST_F(OffsetCommandTest, HelpListsTheCommand) {
  const CliRun run = RunWords({"--help"});
  EXPECT_THAT(run.out, HasSubstr("offset IN.chr OUT.chr DISTANCE [--char CODE]"));
}

}  // namespace
}  // namespace quillane::cli
