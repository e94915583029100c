// quillane-cli convert, run in-process on real files: character files through every writable
// font format and back, the SVG font checked by an independent reader and renderer, and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "geometry/primitives.h"
#include "model/character_file.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Lines, arcs both ways round, full circles both ways, a stroke mixing them, and a code above 127.
constexpr const char* kSet =
    "NCHR_20 8.000;\r\n"
    "NCHR_41 14.000; S1,0 L6,21 L11,0; S3,7 L9,7; S2,10 AC8,10 5,10 AW12,10 10,10\r\n"
    "NCHR_4F 13.000; S11,10.5 AW11,10.5 6,10.5; S6,3 L6,5 AC6,5 6,6.5\r\n"
    "NCHR_61 12.000; S8,11 AW2,3 5,7 AW10,7 5,7; S10,12 L10,0\r\n"
    "NCHR_E9 12.000; S2,7 L10,7 AW6,3 6,7; S5,16 L8,19\r\n";

// Same per-process folder scheme as the other CLI fixtures; Load uses EXPECT_TRUE so a failed read
// is recorded, and then builds a set from whatever definitions were read.
class ConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-convert-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  static CharacterSet Load(const std::string& path) {
    const DefinitionsRead read = ReadCharacterFile(path);
    EXPECT_TRUE(read.ok) << read.error;
    return BuildCharacterSet(read.definitions).set;
  }

  fs::path folder_;
};

TEST_F(ConvertTest, CharacterFilesComeBackThroughEveryWritableFormat) {
  const std::string original = Write("original.chr", kSet);
  const CharacterSet expected = Load(original);
  for (const std::string format : {"lff", "cxf", "svg"}) {
    SCOPED_TRACE(format);
    const std::string font = Path("font." + format);
    const std::string back = Path("back-" + format + ".chr");
    const CliRun there = RunWords({"convert", original, font});
    ASSERT_EQ(there.status, kExitOk) << there.err;
    EXPECT_EQ(there.err, "");
    EXPECT_THAT(there.out, HasSubstr("5 characters"));
    const CliRun home = RunWords({"convert", font, back});
    ASSERT_EQ(home.status, kExitOk) << home.err;
    const CharacterSet actual = Load(back);
    // Going over every slot, not just kSet's five codes, means a character that appears or
    // disappears in the round trip fails on its entity count.
    for (std::size_t code = 0; code < kCharacterCount; ++code) {
      const EntityList& want = expected[code].entities;
      const EntityList& got = actual[code].entities;
      ASSERT_EQ(got.size(), want.size()) << code;
      EXPECT_NEAR(actual[code].width, expected[code].width, 0.001) << code;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << code << ":" << i;
        EXPECT_LE(Distance(got[i].start, want[i].start), 0.001) << code << ":" << i;
        EXPECT_LE(Distance(got[i].end, want[i].end), 0.001) << code << ":" << i;
        // Only arcs are compared by centre.
        if (want[i].IsArc()) {
          EXPECT_LE(Distance(got[i].center, want[i].center), 0.001) << code << ":" << i;
        }
      }
    }
  }
}

TEST_F(ConvertTest, SvgFontPassesAnIndependentReaderAndRenderer) {
  const std::string original = Write("original.chr", kSet);
  const std::string svg = Path("font.svg");
  ASSERT_EQ(RunWords({"convert", original, svg}).status, kExitOk);
  const std::string script = std::string(QUILLANE_SOURCE_DIR) + "/tests/cli/svg_font_check.py";
  const std::string report = Path("check.txt");
  // python3 gets the SVG, the test folder and a text argument made of the set's characters, the
  // last one written as UTF-8 bytes. stdout and stderr both go to check.txt, which is shown when
  // the check fails.
  const std::string command = "/usr/bin/python3 '" + script + "' '" + svg + "' '" +
                              folder_.string() + "' ' AOa\xC3\xA9' > '" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  const std::string output((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(status, 0) << output;
  // Five glyphs but four drawn, because the space has no strokes.
  EXPECT_THAT(output, HasSubstr("ok: 5 glyphs, 4 drawn"));
}

// This depends on font files installed at fixed system paths. The .jhf gives 96 characters; for
// the .lff, glyphs outside codes 1 to 255 are skipped with a warning on standard error, and the
// run still succeeds.
TEST_F(ConvertTest, RealFontsConvert) {
  const CliRun jhf = RunWords({"convert", "/usr/share/hershey-fonts/futural.jhf", Path("f.lff")});
  EXPECT_EQ(jhf.status, kExitOk) << jhf.err;
  EXPECT_THAT(jhf.out, HasSubstr("converted 96 characters"));
  const CliRun lff = RunWords({"convert", "/usr/share/librecad/fonts/unicode.lff", Path("u.cxf")});
  EXPECT_EQ(lff.status, kExitOk) << lff.err;
  // Most of that font lies outside the 256 codes; the count says so.
  EXPECT_THAT(lff.err, HasSubstr("glyphs without a character code from 1 to 255 skipped"));
}

TEST_F(ConvertTest, ProblemsAreReported) {
  // The record "0,0;x,1" has a non-numeric coordinate and is the one malformed record skipped; the
  // remaining record still converts.
  const std::string damaged = Write("damaged.lff", "[0041] A\n0,0;x,1\n0,0;1,1\n");
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  } cases[] = {
      {{"convert", damaged, Path("out.svg")}, kExitOk, "1 malformed records skipped"},
      {{"convert", damaged, Path("out.jhf")}, kExitUsage, "cannot write"},
      {{"convert", damaged, Path("out.txt")}, kExitUsage, "cannot write"},
      {{"convert", Path("missing.lff"), Path("out.cxf")}, kExitFailure, "could not read"},
      {{"convert", Write("svg.lff", "<svg/>"), Path("out.cxf")}, kExitFailure, "not a LFF Font"},
      {{"convert", damaged, Path("no/folder/out.cxf")}, kExitFailure, "could not write"},
      {{"convert", damaged}, kExitUsage, "expected IN and OUT"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWords(c.words);
    EXPECT_EQ(run.status, c.status) << c.words.back();
    EXPECT_THAT(run.err, HasSubstr(c.err)) << c.words.back();
  }
  // The rejected .jhf output leaves no file behind.
  EXPECT_FALSE(fs::exists(Path("out.jhf")));
}

}  // namespace
}  // namespace quillane::cli
