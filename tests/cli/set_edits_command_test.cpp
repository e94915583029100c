// quillane-cli scale, shear, autoshift and autosize on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;

class SetEditsCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-setedits-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    WriteFileAtomically(In(), "NCHR_41 10.000; S3,0 L5,21\r\nNCHR_20 6.000;\r\n");
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string In() const { return (folder_ / "in.chr").string(); }
  std::string Out() const { return (folder_ / "out.chr").string(); }
  int Run(std::vector<std::string> words) {
    std::ostringstream out, err;
    const int status = RunCli(words, out, err);
    error_ = err.str();
    return status;
  }
  CharacterSet Result() { return BuildCharacterSet(ReadCharacterFile(Out()).definitions).set; }

  fs::path folder_;
  std::string error_;
};

TEST_F(SetEditsCommandTest, EachEditWritesTheChangedSet) {
  ASSERT_EQ(Run({"scale", In(), Out(), "X2"}), kExitOk) << error_;
  EXPECT_EQ(Result()['A'].width, 20.0);
  EXPECT_EQ(Result()['A'].entities[0].end, (Point{10, 21}));

  ASSERT_EQ(Run({"shear", In(), Out(), "0.5"}), kExitOk) << error_;
  EXPECT_EQ(Result()['A'].entities[0].end, (Point{15.5, 21}));

  ASSERT_EQ(Run({"autoshift", In(), Out(), "--left-padding", "1.5"}), kExitOk) << error_;
  EXPECT_EQ(Result()['A'].entities[0].start.x, 2.0);

  ASSERT_EQ(Run({"autosize", In(), Out()}), kExitOk) << error_;
  EXPECT_EQ(Result()['A'].width, 8.0);  // right edge 5 + the default padding 3
  EXPECT_EQ(Result()[' '].width, 6.0);  // the space keeps its width
}

TEST_F(SetEditsCommandTest, ShearWarnsOfArcsTooLargeToShearAndKeepsThem) {
  WriteFileAtomically(
      In(),
      "NCHR_41 10.000; S3,0 L5,21\r\nNCHR_4F 8.000; S1000000000000,0 AC1000000000000,0 0,0\r\n");
  ASSERT_EQ(Run({"shear", In(), Out(), "0.5"}), kExitOk) << error_;
  EXPECT_EQ(error_, "warning: 1 arc was too large to shear and was left as it was.\n");
  ASSERT_EQ(Result()['O'].entities.size(), 1u);
  EXPECT_EQ(Result()['O'].entities[0].center, (Point{0, 0}));
  EXPECT_EQ(Result()['O'].entities[0].start, (Point{1e12, 0}));
  EXPECT_EQ(Result()['A'].entities[0].end, (Point{15.5, 21}));

  ASSERT_EQ(Run({"shear", Out(), Out(), "0.5"}), kExitOk) << error_;  // and never lost
  EXPECT_EQ(Result()['O'].entities.size(), 1u);
}

TEST_F(SetEditsCommandTest, EditsThatChangeNothingOrBadArgumentsAreRefused) {
  EXPECT_EQ(Run({"scale", In(), Out(), "1"}), kExitUsage);
  EXPECT_EQ(Run({"shear", In(), Out(), "0"}), kExitUsage);
  EXPECT_EQ(Run({"scale", In(), Out()}), kExitUsage);
  EXPECT_EQ(Run({"autosize", In(), Out(), "--right-padding"}), kExitUsage);
  EXPECT_EQ(Run({"autoshift", In(), Out(), "--bogus", "1"}), kExitUsage);
  EXPECT_EQ(Run({"scale", (folder_ / "missing.chr").string(), Out(), "2"}), kExitFailure);
  EXPECT_FALSE(fs::exists(Out()));
}

}  // namespace
}  // namespace quillane::cli
