// quillane-cli scale, shear, autoshift and autosize on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;

class SetEditsCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // 'A' is one line from (3,0) to (5,21). The space has width 6 and no strokes.
    WriteFileAtomically(In(), "NCHR_41 10.000; S3,0 L5,21\r\nNCHR_20 6.000;\r\n");
  }
  std::string In() const { return Path("in.chr"); }
  std::string Out() const { return Path("out.chr"); }
  CharacterSet Result() { return BuildCharacterSet(ReadCharacterFile(Out()).definitions).set; }
};

TEST_F(SetEditsCommandTest, EachEditWritesTheChangedSet) {
  // Every edit reads In() and writes Out(), so the edits do not build on each other. Result()
  // re-reads Out() on each call. X2 doubles x only: width 10 becomes 20, and the end (5,21)
  // becomes (10,21).
  ASSERT_EQ(Run({"scale", In(), Out(), "X2"}), kExitOk) << error_;
  EXPECT_EQ(Result()['A'].width, 20.0);
  EXPECT_EQ(Result()['A'].entities[0].end, (Point{10, 21}));

  // A shear of 0.5 adds half of y to x: 5 + 0.5 × 21 = 15.5.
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

  // In and out are the same path here, and the arc must still be there after a second shear.
  ASSERT_EQ(Run({"shear", Out(), Out(), "0.5"}), kExitOk) << error_;  // and never lost
  EXPECT_EQ(Result()['O'].entities.size(), 1u);
}

TEST_F(SetEditsCommandTest, EditsThatChangeNothingOrBadArgumentsAreRefused) {
  // A scale of 1 and a shear of 0 change nothing, so they are refused as usage errors, just like
  // missing or unknown arguments.
  EXPECT_EQ(Run({"scale", In(), Out(), "1"}), kExitUsage);
  EXPECT_EQ(Run({"shear", In(), Out(), "0"}), kExitUsage);
  EXPECT_EQ(Run({"scale", In(), Out()}), kExitUsage);
  EXPECT_EQ(Run({"autosize", In(), Out(), "--right-padding"}), kExitUsage);
  EXPECT_EQ(Run({"autoshift", In(), Out(), "--bogus", "1"}), kExitUsage);
  EXPECT_EQ(Run({"scale", Path("missing.chr"), Out(), "2"}), kExitFailure);
  EXPECT_FALSE(fs::exists(Out()));
}

}  // namespace
}  // namespace quillane::cli
