// quillane-cli cleanup, run in-process on real files: counts, the file written, one character
// only, and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// "A": a straight stroke in three pieces plus a reversed copy of the last piece; "B": already
// clean; "C": one stroke drawn as two chains running against each other.
constexpr const char* kSet =
    "NCHR_41 10.000; S0,0 L1,0 L2,0 L3,0; S3,0 L2,0\n"
    "NCHR_42 6.000; S0,0 L5,5\n"
    "NCHR_43 4.000; S0,0 L1,1; S2,0 L1,1\n";

// Each test gets a folder named after the process id, with in.chr written from kSet; TearDown
// removes the folder, so files from one test never reach the next.
class CleanupCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-cleanup-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    in_ = Path("in.chr");
    // Binary mode writes kSet's bytes exactly as given, with bare "\n" line ends; the tests then
    // expect "\r\n" in what the tool writes.
    std::ofstream(in_, std::ios::binary) << kSet;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }

  fs::path folder_;
  std::string in_;
};

// Traced: A's four lines (three pieces plus the reversed copy of 2,0 to 3,0) end as one line from
// 0,0 to 3,0, so 3 are removed; C's two chains become one chain of the same two lines, so 0 are
// removed but it still counts as changed; B is unchanged and gets no line of its own.
TEST_F(CleanupCommandTest, CleansEveryCharacterAndCountsWhatWent) {
  const CliRun run = RunWords({"cleanup", in_, Path("out.chr")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "character 65: 3 removed\n"
            "character 67: 0 removed\n"
            "total: 3 entities removed, 2 characters changed\n");
  const std::string written = *ReadWholeFile(Path("out.chr"));
  EXPECT_THAT(written, HasSubstr("NCHR_41 10.000; S0,0 L3,0\r\n"));
  EXPECT_THAT(written, HasSubstr("NCHR_42 6.000; S0,0 L5,5\r\n"));
  EXPECT_THAT(written, HasSubstr("NCHR_43 4.000; S0,0 L1,1 L2,0\r\n"));
}

// The same output file is written on each pass, and the checks show that only A was cleaned: C
// keeps its two separate chains.
TEST_F(CleanupCommandTest, OneCharacterByDecimalOrHexCode) {
  for (const std::string code : {"65", "0x41", "0X41"}) {
    const CliRun run = RunWords({"cleanup", in_, Path("one.chr"), "--char", code});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "character 65: 3 removed\ntotal: 3 entities removed, 1 character changed\n");
    const std::string written = *ReadWholeFile(Path("one.chr"));
    EXPECT_THAT(written, HasSubstr("NCHR_41 10.000; S0,0 L3,0\r\n"));
    EXPECT_THAT(written, HasSubstr("NCHR_43 4.000; S0,0 L1,1; S2,0 L1,1\r\n"));
  }
  // A character that is already clean produces only the totals line, with zero counts, and still
  // exits with success.
  const CliRun clean = RunWords({"cleanup", in_, Path("b.chr"), "--char", "0x42"});
  EXPECT_EQ(clean.status, kExitOk);
  EXPECT_EQ(clean.out, "total: 0 entities removed, 0 characters changed\n");
}

TEST_F(CleanupCommandTest, BadArgumentsAreUsageErrors) {
  // The cases cover a missing OUT, an extra argument, codes above 255 in decimal and hex, "0x"
  // with no digits, a negative code, a letter, --char with no value and an unknown option.
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"cleanup", in_},
                                             {"cleanup", in_, Path("o.chr"), Path("p.chr")},
                                             {"cleanup", in_, Path("o.chr"), "--char", "256"},
                                             {"cleanup", in_, Path("o.chr"), "--char", "0x100"},
                                             {"cleanup", in_, Path("o.chr"), "--char", "0x"},
                                             {"cleanup", in_, Path("o.chr"), "--char", "-1"},
                                             {"cleanup", in_, Path("o.chr"), "--char", "A"},
                                             {"cleanup", in_, Path("o.chr"), "--char"},
                                             {"cleanup", in_, Path("o.chr"), "--force"}}) {
    const CliRun run = RunWords(words);
    EXPECT_EQ(run.status, kExitUsage) << words.back();
    EXPECT_THAT(run.err, HasSubstr("cleanup IN.chr OUT.chr")) << words.back();
    // The output file is checked after every case, so each case must be rejected before anything
    // is written.
    EXPECT_FALSE(fs::exists(Path("o.chr")));
  }
}

TEST_F(CleanupCommandTest, UnreadableInputOrFailedWriteExitNonZero) {
  CliRun run = RunWords({"cleanup", Path("missing.chr"), Path("o.chr")});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_THAT(run.err, HasSubstr("could not read character file"));
  EXPECT_FALSE(fs::exists(Path("o.chr")));

  // A write into a folder that does not exist fails, and no totals line is printed, so the summary
  // appears only after the file has been written.
  run = RunWords({"cleanup", in_, Path("no/such/dir/out.chr")});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_THAT(run.err, HasSubstr("could not write character file"));
  EXPECT_THAT(run.out, Not(HasSubstr("total")));
}

}  // namespace
}  // namespace quillane::cli
