// quillane-cli ttf: a font by family or by file into a saved set, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/character_file.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class TtfCommandTest : public CliTest {
 protected:
  std::string Out() const { return Path("out.chr"); }
  CharacterSet Result() { return BuildCharacterSet(ReadCharacterFile(Out()).definitions).set; }
  static double Height(const EntityList& list) {
    double low = 1e300, high = -1e300;
    for (const Entity& e : list) {
      low = std::min({low, e.start.y, e.end.y});
      high = std::max({high, e.start.y, e.end.y});
    }
    return high - low;
  }
};

TEST_F(TtfCommandTest, AFamilyOrAFontFileBecomesASavedSet) {
  ASSERT_EQ(Run({"ttf", "DejaVu Sans", Out()}), kExitOk) << error_;
  EXPECT_THAT(output_, HasSubstr("DejaVuSans.ttf"));
  const CharacterSet byFamily = Result();
  EXPECT_NEAR(Height(byFamily['A'].entities), 21.0, 0.001);
  EXPECT_EQ(byFamily[' '].width, byFamily['A'].width);

  ASSERT_EQ(
      Run({"ttf", "/usr/share/fonts/opentype/freefont/FreeSans.otf", Out(), "--resolution", "100"}),
      kExitOk)
      << error_;
  EXPECT_NEAR(Height(Result()['A'].entities), 21.0, 0.001);

  ASSERT_EQ(Run({"ttf", "DejaVu Sans", Out(), "--style", "Bold", "--resolution", "0"}), kExitOk);
  EXPECT_THAT(output_, HasSubstr("DejaVuSans-Bold.ttf"));
  // Coarser curves: fewer lines in the O than at the default resolution.
  EXPECT_LT(Result()['O'].entities.size(), byFamily['O'].entities.size());
}

TEST_F(TtfCommandTest, CentreLinesReplaceTheOutlinesAndKeepTheWidths) {
  ASSERT_EQ(Run({"ttf", "DejaVu Sans", Out()}), kExitOk) << error_;
  const CharacterSet outlines = Result();
  ASSERT_EQ(Run({"ttf", "DejaVu Sans", Out(), "--centre-lines"}), kExitOk) << error_;
  const CharacterSet strokes = Result();
  for (int code : {'A', 'I', 'O', 'l', '8'}) {
    EXPECT_EQ(strokes[code].width, outlines[code].width) << code;
    ASSERT_FALSE(strokes[code].entities.empty()) << code;
    // Strokes lie within the outline's height.
    EXPECT_LE(Height(strokes[code].entities), Height(outlines[code].entities) + 0.001) << code;
  }
  // I is one straight stroke the full height of its outline.
  ASSERT_EQ(strokes['I'].entities.size(), 1u);
  EXPECT_NEAR(Height(strokes['I'].entities), Height(outlines['I'].entities), 0.02);
}

TEST_F(TtfCommandTest, RefusesWhatItCannotConvert) {
  const std::string text = Path("not-a-font.ttf");
  std::ofstream(text) << "plain text\n";
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"ttf", "No Such Family Quillane", Out()}, kExitFailure, "no installed outline font"},
      {{"ttf", text, Out()}, kExitFailure, "cannot be loaded"},
      {{"ttf", "DejaVu Sans", Out(), "--resolution", "101"}, kExitUsage, "0..100"},
      {{"ttf", "DejaVu Sans", Out(), "--resolution", "5x"}, kExitUsage, "0..100"},
      {{"ttf", "DejaVu Sans"}, kExitUsage, "expected FONT and OUT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.words), c.status) << c.words[1];
    EXPECT_THAT(error_, HasSubstr(c.message)) << c.words[1];
    EXPECT_FALSE(fs::exists(Out())) << c.words[1];
  }
}

}  // namespace
}  // namespace quillane::cli
