// quillane-cli text: a text from the command line or a file, into each format, with its report
// of lengths, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

class TextCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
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
  EXPECT_THAT(output_, HasSubstr("3 strokes, drawing length 101.7"));
  EXPECT_THAT(*ReadWholeFile(Path("a.svg")), HasSubstr("<path d=\"M3 0 L3 -21\"/>"));

  ASSERT_EQ(Run({"text", Path("font.chr"), "I", Path("a.dxf")}), kExitOk) << error_;
  EXPECT_THAT(*ReadWholeFile(Path("a.dxf")), HasSubstr("LINE"));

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
      {{"text", Path("font.chr"), "I", Path("a.txt")}, kExitUsage, ".svg, .dxf or .nc"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--height", "0"}, kExitUsage, "height"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--align", "middle"}, kExitUsage, "align"},
      {{"text", Path("font.chr"), "I", Path("a.svg"), "--order", "random"}, kExitUsage, "order"},
      {{"text", Path("font.chr"), "@" + Path("missing.txt"), Path("a.svg")},
       kExitFailure,
       "cannot read"},
      {{"text", Path("missing.chr"), "I", Path("a.svg")}, kExitFailure, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.words), c.status) << c.words[2];
    EXPECT_THAT(error_, HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(Path("a.svg")) || fs::exists(Path("a.txt")));
  }
  // Characters the set lacks are left out with a word on stderr.
  EXPECT_EQ(Run({"text", Path("font.chr"), "IXI", Path("b.svg")}), kExitOk);
  EXPECT_THAT(error_, HasSubstr("1 characters are not in the set"));
}

}  // namespace
}  // namespace quillane::cli
