// Centre lines of real glyphs: DejaVu Sans converted as outlines, then reduced to strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/primitives.h"
#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "processing/centre_lines.h"

namespace quillane {
namespace {

class DejaVuCentreLines : public testing::Test {
 protected:
  void SetUp() override {
    const auto found = FindInstalledFont({"DejaVu Sans", "Book", false, false});
    ASSERT_TRUE(found) << "DejaVu Sans is not installed";
    opened_ = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
    ASSERT_TRUE(opened_.source) << opened_.error;
    scale_ = MeasureCapitalA(*opened_.source).scale;
  }

  EntityList Outline(char code) {
    return GlyphToEntities(*opened_.source, static_cast<unsigned char>(code),
                           CurveStep(kDefaultCharacterResolution), scale_)
        .entities;
  }

  GlyphSourceOpened opened_;
  double scale_ = 1.0;
};

double DistanceToOutline(Point p, const EntityList& outline) {
  double best = std::numeric_limits<double>::infinity();
  for (const Entity& e : outline) best = std::min(best, DistanceToSegment({e.start, e.end}, p));
  return best;
}

TEST_F(DejaVuCentreLines, LetterOIsOneClosedStrokeMidwayBetweenItsContours) {
  const EntityList outline = Outline('O');
  const EntityList strokes = CentreLinesOfContours(outline);
  ASSERT_FALSE(strokes.empty());
  EXPECT_EQ(strokes.back().chain, 1);
  EXPECT_LT(Distance(strokes.front().start, strokes.back().end), 1e-9);
  // Midway: the stroke keeps about half the (varying) stroke width from both contours.
  double nearest = std::numeric_limits<double>::infinity();
  double farthest = 0.0;
  for (const Entity& e : strokes) {
    const double d = DistanceToOutline(e.start, outline);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_GT(nearest, 0.8);
  EXPECT_LT(farthest / nearest, 1.5);
}

TEST_F(DejaVuCentreLines, LetterIRunsTheFullHeightOfTheGlyph) {
  const EntityList outline = Outline('I');
  const EntityList strokes = CentreLinesOfContours(outline);
  ASSERT_EQ(strokes.size(), 1u);
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  double left = low;
  double right = high;
  for (const Entity& e : outline) {
    low = std::min(low, e.start.y);
    high = std::max(high, e.start.y);
    left = std::min(left, e.start.x);
    right = std::max(right, e.start.x);
  }
  const Entity& bar = strokes.front();
  EXPECT_NEAR(std::min(bar.start.y, bar.end.y), low, 0.02);
  EXPECT_NEAR(std::max(bar.start.y, bar.end.y), high, 0.02);
  EXPECT_NEAR(bar.start.x, (left + right) / 2.0, 0.02);
  EXPECT_NEAR(bar.end.x, (left + right) / 2.0, 0.02);
}

TEST_F(DejaVuCentreLines, BothLegsOfAReachTheBaseline) {
  // The foot of a leg below the cross-bar is a long branch, not the tip of a corner.
  const EntityList outline = Outline('A');
  double low = std::numeric_limits<double>::infinity();
  for (const Entity& e : outline) low = std::min(low, e.start.y);
  int feet = 0;
  for (const Entity& e : CentreLinesOfContours(outline)) {
    for (Point p : {e.start, e.end}) feet += std::fabs(p.y - low) < 0.05;
  }
  EXPECT_EQ(feet, 2);
}

// Where a bowl meets a stem (b, d, p, q), it runs on round its curve into the stem, not along
// the axis's straight spur into the join: the only straight pieces of any length are the stem's.
TEST_F(DejaVuCentreLines, BowlsRunRoundIntoTheirStems) {
  for (const char code : {'b', 'd', 'p', 'q'}) {
    for (const Entity& e : CentreLinesOfContours(Outline(code))) {
      const double length = Distance(e.start, e.end);
      if (e.IsArc() || length < 1.0) continue;
      EXPECT_LT(std::fabs(e.end.x - e.start.x), 0.05 * length)
          << code << ": " << e.start.x << "," << e.start.y << " to " << e.end.x << "," << e.end.y;
    }
  }
}

// Even-odd, as the fill of the glyph; a point on the edge (where cut ends are drawn out to)
// counts as inside.
bool InInk(Point p, const EntityList& outline) {
  if (DistanceToOutline(p, outline) < 0.02) return true;
  bool inside = false;
  for (const Entity& e : outline) {
    if ((e.start.y > p.y) == (e.end.y > p.y)) continue;
    const double x = e.start.x + (p.y - e.start.y) / (e.end.y - e.start.y) * (e.end.x - e.start.x);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

TEST_F(DejaVuCentreLines, EveryLetterAndDigitGivesStrokesInsideItsInk) {
  for (char code : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
    const EntityList outline = Outline(code);
    const EntityList strokes = CentreLinesOfContours(outline);
    EXPECT_FALSE(strokes.empty()) << code;
    for (const Entity& e : strokes) {
      EXPECT_TRUE(InInk(e.start, outline)) << code << " " << e.start.x << " " << e.start.y;
      EXPECT_TRUE(InInk(e.end, outline)) << code << " " << e.end.x << " " << e.end.y;
    }
  }
}

}  // namespace
}  // namespace quillane
