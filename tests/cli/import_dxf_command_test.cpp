// quillane-cli import-dxf, run in-process on real files: a new set, an existing one, the character
// chosen, and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/character_file.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr const char* kDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nB\n 10\n0\n 20\n0\n 11\n5\n 21\nbad\n"
    "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n0\n 42\n1\n 10\n4\n 20\n0\n"
    "  0\nTEXT\n  8\n0\n  1\nNote\n  0\nHATCH\n  8\n0\n  0\nTEXT\n  8\n0\n  1\nMore\n"
    "  0\nENDSEC\n  0\nEOF\n";

CharacterSet Load(const std::string& path) {
  return BuildCharacterSet(ReadCharacterFile(path).definitions).set;
}

class ImportDXFCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each process gets its own folder, named by its process id, so test binaries running side by
    // side never share in.dxf or out.chr; TearDown removes the whole folder.
    folder_ = fs::temp_directory_path() / ("quillane-import-dxf-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    dxf_ = Path("in.dxf");
    // The drawing is a LINE on layer B whose group 21 value is "bad", a two-vertex LWPOLYLINE on
    // layer 0 whose first vertex has bulge 1 (group 42), then TEXT, HATCH and TEXT entities that
    // the command does not import.
    std::ofstream(dxf_, std::ios::binary) << kDrawing;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }

  fs::path folder_;
  std::string dxf_;
};

TEST_F(ImportDXFCommandTest, StoresTheWholeDrawingAsOneCharacter) {
  // No --char is given, so the drawing goes to character 65.
  const CliRun run = RunWords({"import-dxf", dxf_, Path("out.chr")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // The LINE and the polyline come from layers B and 0. The two TEXT and one HATCH entities are
  // counted by kind in the "skipped" line.
  EXPECT_EQ(run.out, "character 65: 2 entities from 2 layers\n2 TEXT, 1 HATCH skipped\n");
  // The unreadable y of the line's end becomes 0, which is why the end checked below is (5, 0) and
  // not some other value.
  EXPECT_THAT(run.err, HasSubstr("1 value was not a number and was read as 0"));
  const CharacterSet set = Load(Path("out.chr"));
  const EntityList& a = set[65].entities;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].start, (Point{0, 0}));
  EXPECT_EQ(a[0].end, (Point{5, 0}));
  // Bulge 1 on the first vertex turns the polyline's single segment into a counter-clockwise arc
  // ending at the second vertex (4, 0).
  EXPECT_EQ(a[1].kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(a[1].end, (Point{4, 0}));
}

TEST_F(ImportDXFCommandTest, IntoAnExistingSetKeepsTheOtherCharacters) {
  // The existing set has 'A' with one line and 'B' (0x42) with one line and width 6.
  std::ofstream(Path("set.chr"), std::ios::binary) << "NCHR_41 10.000; S0,0 L1,1\n"
                                                      "NCHR_42 6.000; S0,0 L5,5\n";
  const CliRun run =
      RunWords({"import-dxf", dxf_, Path("out.chr"), "--char", "0x42", "--into", Path("set.chr")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  const CharacterSet set = Load(Path("out.chr"));
  // 'A' keeps its own single line. 'B' has its line replaced by the drawing's two entities but
  // keeps its width of 6.
  EXPECT_EQ(set[65].entities.size(), 1u);
  EXPECT_EQ(set[66].entities.size(), 2u);
  EXPECT_EQ(set[66].width, 6.0);
}

TEST_F(ImportDXFCommandTest, RefusalsExitWithOneAndWriteNothing) {
  std::ofstream(Path("bin.dxf"), std::ios::binary) << "AutoCAD Binary DXF\r\n";
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // Each case fails before anything is written. The cases are a binary DXF header, a file that
  // doesn't exist, a folder given as input, a code above 255, and a missing OUT.
  const Case cases[] = {
      {{"import-dxf", Path("bin.dxf"), Path("out.chr")}, "is a binary DXF file"},
      {{"import-dxf", Path("none.dxf"), Path("out.chr")}, "could not be found"},
      {{"import-dxf", folder_.string(), Path("out.chr")}, "could not be read"},
      {{"import-dxf", dxf_, Path("out.chr"), "--char", "300"}, "bad character code"},
      {{"import-dxf", dxf_}, "expected IN and OUT"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWords(c.words);
    EXPECT_NE(run.status, kExitOk) << c.message;
    EXPECT_THAT(run.err, HasSubstr(c.message));
    // No case may create out.chr, so a refusal that still wrote a file shows up on that case's
    // line.
    EXPECT_FALSE(fs::exists(Path("out.chr"))) << c.message;
  }
}

}  // namespace
}  // namespace quillane::cli
