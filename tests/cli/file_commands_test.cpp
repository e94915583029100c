// quillane-cli info and normalize, run in-process on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/file_io.h"
#include "model/save_journal.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// The fixture makes a per-process temporary folder; Write stores exact bytes and returns the full
// path.
class CliFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-cli-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }

  fs::path folder_;
};

// Traced: the older line has a plain integer width and comma-separated coordinate pairs, ';'
// between chains; it becomes an NCHR line with a three-decimal width, S for each chain start and L
// for each further point.
TEST_F(CliFileTest, NormalizeUpgradesOlderLines) {
  const std::string in = Write("old.chr", "CHR_41 10 0,0,5,21,10,0;2,8,8,8\n");
  const std::string out = Path("new.chr");
  const CliRun run = RunWords({"normalize", in, out});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  const std::string written = *ReadWholeFile(out);
  // The search is needed because normalize writes every code from 00 upward, empty ones with width
  // 0.000 and a blank line after each, so A is not at the start of the file.
  const auto at = written.find("NCHR_41");
  ASSERT_NE(at, std::string::npos);
  EXPECT_THAT(written.substr(at), StartsWith("NCHR_41 10.000; S0,0 L5,21 L10,0; S2,8 L8,8\r\n"));
  EXPECT_THAT(written, StartsWith("NCHR_00 0.000;\r\n\r\nNCHR_01 0.000;\r\n"));
}

// Each text row gives code, width, entities and chains: A's three lines form two chains, and the
// space has none. The JSON is compared whole, with widths printed without decimals.
TEST_F(CliFileTest, InfoListsCodesInUseWithTotals) {
  const std::string in =
      Write("set.chr", "NCHR_41 10.000; S0,0 L5,21 L10,0; S2,8 L8,8\nNCHR_20 6.000;\n");
  const CliRun text = RunWords({"info", in});
  EXPECT_EQ(text.status, kExitOk);
  EXPECT_THAT(text.out, HasSubstr("32    6.000     0         0\n"));
  EXPECT_THAT(text.out, HasSubstr("65    10.000    3         2\n"));
  EXPECT_THAT(text.out, HasSubstr("total: 2 characters, 3 entities, 2 chains"));

  const CliRun json = RunWords({"info", in, "--json"});
  EXPECT_EQ(json.status, kExitOk);
  EXPECT_EQ(json.out,
            "{\"characters\": [{\"code\": 32, \"width\": 6, \"entities\": 0, \"chains\": 0}, "
            "{\"code\": 65, \"width\": 10, \"entities\": 3, \"chains\": 2}], "
            "\"totals\": {\"characters\": 2, \"entities\": 3, \"chains\": 2}}\n");
}

TEST_F(CliFileTest, FailuresSayWhyAndExitNonZero) {
  CliRun run = RunWords({"info", Path("missing.chr")});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_THAT(run.err, HasSubstr("could not read character file"));

  const std::string in = Write("a.chr", "NCHR_41 1.000;\n");
  run = RunWords({"normalize", in, Path("no/such/dir/out.chr")});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_THAT(run.err, HasSubstr("could not write character file"));

  EXPECT_EQ(RunWords({"normalize", in}).status, kExitUsage);
  EXPECT_EQ(RunWords({"info", in, "--bogus"}).status, kExitUsage);
  EXPECT_EQ(RunWords({"frobnicate"}).status, kExitUsage);
  EXPECT_EQ(RunWords({}).status, kExitUsage);
  // --help and --version are the only argument-level paths that exit with success.
  EXPECT_EQ(RunWords({"--help"}).status, kExitOk);
  run = RunWords({"--version"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, "quillane-cli (Quillane Editor) 1.00\n");

  // A bad number warns but the rest of the file is still converted.
  const std::string bad = Write("bad.chr", "NCHR_41 1.000; S0,0 L1,1 L" + std::string(400, '9') +
                                               ",1\nNCHR_42 2.000; S0,0 L2,2\n");
  // One coordinate of 400 nines cannot be read. The tool warns and carries on, and the next
  // character is still written.
  run = RunWords({"normalize", bad, Path("bad-out.chr")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_THAT(run.err, HasSubstr("warning: Error in CharToGeometry"));
  EXPECT_THAT(*ReadWholeFile(Path("bad-out.chr")), HasSubstr("NCHR_42 2.000; S0,0 L2,2\r\n"));
}

TEST_F(CliFileTest, AFileThatIsNoSetOrHasAnInterruptedSaveStopsTheToolWithAWarning) {
  ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  const std::string set = Write("set.chr", "NCHR_41 1.000; S0,0 L1,1\r\n");
  // The journal records this file's device and inode, tying it to this exact file; its content
  // (width 2.000) differs from the file's, so it stands for an unfinished save.
  struct stat info {};
  ASSERT_EQ(::stat(set.c_str(), &info), 0);
  Write(".set.chr.quillane-journal",
        FormatJournal(set, info.st_dev, info.st_ino, "NCHR_41 2.000; S0,0 L2,2\r\n"));
  // The explicit length of 11 keeps the embedded NUL and what follows it; without it the string
  // would end at the first byte.
  const std::string binary = Write("binary.chr", std::string("\0\x01\x02\xFFgarbage", 11));
  const std::pair<std::string, std::string> cases[] = {
      {set, "the last save of " + set + " was interrupted"},
      {binary, "holds no character definitions"},
      {"/dev/zero", "it is a device, not a file"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    // normalize refuses each case before writing, so no out.chr is created.
    const CliRun run = RunWords({"normalize", path, Path("out.chr")});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_THAT(run.err, HasSubstr(message));
    EXPECT_FALSE(fs::exists(Path("out.chr")));
  }
  // The refused run neither replays the journal onto the file nor rewrites it.
  EXPECT_EQ(*ReadWholeFile(set), "NCHR_41 1.000; S0,0 L1,1\r\n") << "the file is left alone";
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quillane::cli
