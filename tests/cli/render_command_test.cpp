// quillane-cli render, run in-process: the PNG it writes and its answers to bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "model/character_set.h"

#include <QColor>
#include <QImage>
#include <QString>

#include "display/renderer.h"
#include "display/view.h"
#include "geometry/list_queries.h"
#include "shell/qpainter_canvas.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;

struct RenderRun {
  int status;
  std::string out;
  std::string err;
};

// Puts "render" in front of the words and captures stdout and stderr separately, so tests pass
// only the command's own arguments.
RenderRun Render(const std::vector<std::string>& words) {
  std::vector<std::string> all{"render"};
  all.insert(all.end(), words.begin(), words.end());
  std::ostringstream out, err;
  const int status = RunCli(all, out, err);
  return {status, out.str(), err.str()};
}

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-render-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // 'A' (65): a horizontal stroke at y = 10 across its width of 10; 'a' (97): a short stroke.
    chr_ = Path("set.chr");
    // 'A' has a single horizontal line. 'a' has a line and an arc, which gives the sample sheet
    // pixels in the arc colour.
    std::ofstream(chr_, std::ios::binary) << "NCHR_41 10.000; S0,10 L10,10\r\n"
                                             "NCHR_61 12.000; S0,0 L12,0; S2,8 AC8,8 5,8\r\n";
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  QImage Load(const std::string& path) { return QImage(QString::fromStdString(path)); }

  fs::path folder_;
  std::string chr_;
};

// The view the command's viewport would have for character 'A' in an image of this size.
View CharacterView(int width, int height) {
  View view;
  view.SetViewportSize(width, height);
  const EntityList entities{MakeLine({0, 10}, {10, 10})};
  // The view is fitted to the extents of 'A's one line, so pixel positions computed here match the
  // picture only while the command fits the same box.
  ZoomWindowCharacter(view, ListExtents(entities), 10.0);
  return view;
}

QPoint PixelOf(const View& view, Point world) {
  const Point p = WorldToPixel(view, world);
  // Uses floor rather than a plain cast, so a coordinate just below zero lands on pixel -1 and not
  // pixel 0.
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

TEST_F(RenderCommandTest, DrawsTheCharacterAsItsViewportShowsIt) {
  const std::string png = Path("a.png");
  const RenderRun run = Render({chr_, png, "--char", "65", "--size", "320x240"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const QImage image = Load(png);
  ASSERT_EQ(image.size(), QSize(320, 240));
  const View view = CharacterView(320, 240);
  const RenderOptions defaults;
  // Past the chevron at the stroke's middle, the stroke in the text colour; the chain's start
  // marker in the location colour; background where nothing is.
  EXPECT_EQ(image.pixelColor(PixelOf(view, {8, 10})), ToQColor(defaults.colors.text));
  const Point marker = WorldToPixel(view, {0, 10});
  const double half = kMarkerHalfPixels;
  // Half a marker to the left of the start point and one pixel up lands on the marker's drawn edge
  // rather than on the stroke itself.
  EXPECT_EQ(image.pixelColor(static_cast<int>(marker.x - half), static_cast<int>(marker.y - 1)),
            ToQColor(defaults.colors.locationMarker));
  // At y = 16.3, well above the only stroke at y = 10, nothing should be drawn.
  EXPECT_EQ(image.pixelColor(PixelOf(view, {5, 16.3})), ToQColor(defaults.colors.background));
}

TEST_F(RenderCommandTest, DefaultsToCharacter65At800By600) {
  const std::string png = Path("default.png");
  // With no --char and no --size, the image must be 800 × 600 and show character 65.
  const RenderRun run = Render({chr_, png});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const QImage image = Load(png);
  ASSERT_EQ(image.size(), QSize(800, 600));
  EXPECT_EQ(image.pixelColor(PixelOf(CharacterView(800, 600), {8, 10})),
            ToQColor(RenderOptions{}.colors.text));
}

TEST_F(RenderCommandTest, SampleSheetShowsTheSetWithoutMarkers) {
  const std::string png = Path("sheet.png");
  const RenderRun run = Render({chr_, png, "--sample", "--size", "400x300"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const QImage image = Load(png);
  ASSERT_EQ(image.size(), QSize(400, 300));
  const RenderOptions defaults;
  // Counts pixels that exactly match each default colour. Text and arc pixels must appear, but no
  // pixel may have the location-marker colour.
  int text = 0, arcs = 0, markers = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      text += c == ToQColor(defaults.colors.text);
      arcs += c == ToQColor(defaults.colors.arc);
      markers += c == ToQColor(defaults.colors.locationMarker);
    }
  }
  EXPECT_GT(text, 0);
  EXPECT_GT(arcs, 0);
  EXPECT_EQ(markers, 0);
}

TEST_F(RenderCommandTest, BadInputIsRefusedWithAReasonAndNoImage) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* says;
  };
  const std::string png = Path("bad.png");
  // Size "800" lacks an x, "0x10" has a zero side, and "16384x16384" is too large. "A" is not a
  // number for --char.
  const Case cases[] = {
      {{chr_}, kExitUsage, "expected"},
      {{chr_, png, "--char", "256"}, kExitUsage, "--char"},
      {{chr_, png, "--char", "A"}, kExitUsage, "--char"},
      {{chr_, png, "--char", "65", "--sample"}, kExitUsage, "exclude"},
      {{chr_, png, "--size", "0x10"}, kExitUsage, "--size"},
      {{chr_, png, "--size", "800"}, kExitUsage, "--size"},
      {{chr_, png, "--size", "16384x16384"}, kExitUsage, "--size"},
      {{chr_, png, "--zoom"}, kExitUsage, "unknown option"},
      {{Path("missing.chr"), png}, kExitFailure, "could not read"},
      {{chr_, Path("no/such/folder/x.png")}, kExitFailure, "could not write"},
  };
  for (const Case& c : cases) {
    const RenderRun run = Render(c.words);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Every case shares bad.png, and none may create it.
    EXPECT_FALSE(fs::exists(png)) << c.says;
  }
}

}  // namespace
}  // namespace quillane::cli
