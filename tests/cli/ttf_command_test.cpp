// quillane-cli ttf: a font by family or by file into a saved set, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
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

// Where a table of a font file lies, as fontTools reads its directory: offset and length.
std::pair<std::size_t, std::size_t> TableOf(const std::string& font, const char* tag) {
  const std::string command =
      "/usr/bin/python3 -c \"from fontTools.ttLib import TTFont; "
      "e = TTFont('" +
      font + "').reader.tables['" + tag + "']; print(e.offset, e.length)\"";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::size_t offset = 0, length = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%zu %zu", &offset, &length) != 2) offset = length = 0;
    ::pclose(pipe);
  }
  return {offset, length};
}

TEST_F(TtfCommandTest, ADamagedFontNamesItsDamagedTableAndNothingConvertedIsAFailure) {
  const std::string font = Path("damaged.ttf");
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", font);
  const auto [offset, length] = TableOf(font, "glyf");
  ASSERT_GT(length, 0u) << "fontTools could not read the font's directory";
  struct Case {
    const char* name;
    std::size_t damaged;  // bytes of the glyph table overwritten from its start
    int status;
  };
  // All of it: not one glyph loads. Its first kilobyte: the first glyphs (the missing-glyph box
  // and a few more) fail, the rest convert.
  for (const Case& c : {Case{"start", 1024, kExitOk}, Case{"whole table", length, kExitFailure}}) {
    SCOPED_TRACE(c.name);
    fs::remove(Out());
    {
      std::fstream file(font, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(offset));
      file << std::string(c.damaged, '\xFF');
    }
    EXPECT_EQ(Run({"ttf", font, Out()}), c.status);
    EXPECT_THAT(error_, HasSubstr("could not be loaded"));
    EXPECT_THAT(error_, HasSubstr("its 'glyf' table is damaged"));
    EXPECT_EQ(fs::exists(Out()), c.status == kExitOk);
    if (c.status != kExitOk) {
      EXPECT_THAT(error_, HasSubstr("nothing was written"));
    }
  }
}

}  // namespace
}  // namespace quillane::cli
