// Set-wide edits on a small set.
#include "editor/set_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "geometry/ellipse_check.h"
#include "model/character_file.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// Builds three characters: A with one line in chain 1, a space of width 6 with no entities, and O
// as a clockwise arc from (6,10) back to (6,10) about (4,10), a whole circle of radius 2 whose
// rightmost point is x = 6. Tests that edit a set call this again for fresh data, since every edit
// changes the set in place.
CharacterSet SmallSet() {
  CharacterSet set;
  set['A'] = {10, {MakeLine({1, 0}, {5, 21}, 1)}};
  set[' '] = {6, {}};
  set['O'] = {8, {MakeArc(EntityKind::kArcClockwise, {6, 10}, {6, 10}, {4, 10}, 1)}};
  return set;
}

// One row of the scale-box table; an empty factors means the text must be refused.
struct ScaleCase {
  const char* text;
  std::optional<ScaleFactors> factors;
};

class ScaleTextTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTextTest, ReadsTheScaleBox) {
  const auto factors = ParseScaleText(GetParam().text);
  // Presence is compared first, and ASSERT ends the test on a mismatch, so the dereferences below
  // run only when both sides hold factors.
  ASSERT_EQ(factors.has_value(), GetParam().factors.has_value()) << GetParam().text;
  if (factors) {
    EXPECT_EQ(factors->x, GetParam().factors->x);
    EXPECT_EQ(factors->y, GetParam().factors->y);
  }
}

// A leading X or Y in either case scales that axis alone, and a bare number scales both. Zero, a
// factor of 1 alone or on one axis, a lone letter and the empty string are all refused.
INSTANTIATE_TEST_SUITE_P(Table, ScaleTextTest,
                         testing::Values(ScaleCase{"X2", ScaleFactors{2, 1}},
                                         ScaleCase{"y2", ScaleFactors{1, 2}},
                                         ScaleCase{"2", ScaleFactors{2, 2}},
                                         ScaleCase{"0.5", ScaleFactors{0.5, 0.5}},
                                         ScaleCase{"0", std::nullopt}, ScaleCase{"1", std::nullopt},
                                         ScaleCase{"X", std::nullopt}, ScaleCase{"", std::nullopt},
                                         ScaleCase{"X1", std::nullopt}));

// With {2, 1} the end (5, 21) becomes (10, 21) and width 10 becomes 20; with {1, 2} the end
// becomes (5, 42) and the width stays 10, so widths follow only the x factor.
TEST(SetEditsTest, ScaleAllScalesCoordinatesAndWidthsByX) {
  CharacterSet set = SmallSet();
  ScaleAll(set, {2, 1});
  EXPECT_EQ(set['A'].entities[0].end, (Point{10, 21}));
  EXPECT_EQ(set['A'].width, 20.0);
  EXPECT_FALSE(set['A'].entities[0].selected);
  // A fresh set is needed because the first ScaleAll already doubled every x.
  set = SmallSet();
  ScaleAll(set, {1, 2});
  EXPECT_EQ(set['A'].entities[0].end, (Point{5, 42}));
  EXPECT_EQ(set['A'].width, 10.0);
}

// Two counter-clockwise half circles of radius 10.5 about (5, 10.5) form the O. Doubling x should
// give points near the ellipse centred at (10, 10.5) with 21 across and 10.5 up, still one closed
// stroke, with the width going from 11 to 22.
TEST(SetEditsTest, ScaleAllX2TurnsAnOIntoAnEllipseInOneStroke) {
  CharacterSet set;
  set['O'].width = 11;
  set['O'].entities = {
      ToEntity({{5, 0}, {5, 21}, {5, 10.5}, 10.5, EntityKind::kArcCounterClockwise}),
      ToEntity({{5, 21}, {5, 0}, {5, 10.5}, 10.5, EntityKind::kArcCounterClockwise})};
  // Sharing chain 1 makes the halves one stroke, which IsOneClosedStroke checks after scaling.
  for (Entity& e : set['O'].entities) e.chain = 1;
  const ShearResult result = ScaleAll(set, *ParseScaleText("X2"), ArcFitSettings{});
  EXPECT_EQ(result.arcsKept, 0u);
  const EntityList& o = set['O'].entities;
  EXPECT_LE(LargestStray(o, {{10, 10.5}, 21, 10.5}), 0.01 + 0.005);
  EXPECT_TRUE(IsOneClosedStroke(o));
  EXPECT_EQ(set['O'].width, 22.0);
  for (const Entity& e : o) EXPECT_FALSE(e.selected);
}

// Shear moves x by amount times y: the end (5, 21) goes to 5 + 0.2 * 21 = 9.2, while widths stay
// put and O's circle survives with nothing selected.
TEST(SetEditsTest, ShearAllSlantsAndKeepsWidths) {
  CharacterSet set = SmallSet();
  ShearAll(set, 0.2, {});
  EXPECT_NEAR(set['A'].entities[0].end.x, 5 + 0.2 * 21, 1e-9);
  EXPECT_EQ(set['A'].width, 10.0);
  EXPECT_FALSE(set['O'].entities.empty());
  for (const Entity& e : set['O'].entities) EXPECT_FALSE(e.selected);
}

std::size_t StrokesAsFiled(const CharacterSet& set) {
  // The file starts a stroke wherever an entity does not begin exactly where the one before ends;
  // reading it back numbers the strokes.
  const CharacterSet read =
      BuildCharacterSet(ParseCharacterDefinitions(FormatCharacterFile(set))).set;
  std::size_t strokes = 0;
  for (const Character& c : read.characters) strokes += CountChains(c.entities);
  return strokes;
}

// A line into an arc and on out of it, per stroke, in arcs of many radii and sweeps.
CharacterSet StrokeSet() {
  CharacterSet set;
  // Radii cycle with stroke % 5, from well under a chord height to large.
  const double radii[] = {0.3, 1, 2.5, 5, 12};
  int stroke = 0;
  for (int code = 'a'; code <= 'z'; ++code) {
    EntityList& entities = set[static_cast<std::size_t>(code)].entities;
    set[static_cast<std::size_t>(code)].width = 10;
    // k counts strokes within one character, while stroke runs across all 26 * 8 = 208, so chains
    // are numbered 1 to 208.
    for (int k = 0; k < 8; ++k, ++stroke) {
      const double r = radii[stroke % 5];
      // The sweep lies in [0.05, 6.15) radians; for example, stroke 3 gives 0.05 + 1.11 = 1.16.
      const double sweep = 0.05 + std::fmod(0.37 * stroke, 6.1);
      const EntityKind kind =
          stroke % 2 ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise;
      const Point center{2.0 * k, 3.0 + k};
      const Point start = PolarPoint(center, r, 0.1 * stroke);
      // A clockwise arc's end angle is subtracted so that either direction runs the full sweep.
      const Point end = PolarPoint(
          center, r, 0.1 * stroke + (kind == EntityKind::kArcClockwise ? -sweep : sweep));
      // The lead-in ends exactly at the arc's start and the lead-out begins at its end, so
      // unsheared every stroke files as one.
      entities.push_back(MakeLine({start.x - 1, start.y - 1}, start, stroke + 1));
      entities.push_back(MakeArc(kind, start, end, center, stroke + 1));
      entities.push_back(MakeLine(end, {end.x + 1, end.y + 2}, stroke + 1));
    }
  }
  return set;
}

// The chords of a sheared arc used to stop up to 0.005 short of its end, so the line after it no
// longer joined it and the file split the stroke in two.
TEST(SetEditsTest, ShearAllKeepsEveryStrokeInOnePiece) {
  const CharacterSet original = StrokeSet();
  // The unsheared count pins the baseline, so any later excess comes from the shear alone.
  ASSERT_EQ(StrokesAsFiled(original), 26u * 8u);
  // The amounts cover a small slant, a negative one and one above 1.
  for (const double amount : {0.3, -1.0, 2.5}) {
    CharacterSet set = original;
    ShearAll(set, amount, {});
    EXPECT_EQ(StrokesAsFiled(set), 26u * 8u) << amount;
  }
}

// Circles of radius 1e12 and 1e14 must stay bit for bit and both be counted. The line beside one
// is still sheared, from (0, 10) to 0 + 0.5 * 10 = 5.
TEST(SetEditsTest, ShearAllLeavesArcsTooLargeToShearAndCountsThem) {
  CharacterSet set = SmallSet();
  const Entity huge = CircleEntity({0, 0}, 1e12);
  set['B'] = {10, {huge, MakeLine({0, 0}, {0, 10}, 2)}};
  set['C'] = {10, {CircleEntity({5, 5}, 1e14)}};
  const CharacterSet before = set;
  EXPECT_EQ(ShearAll(set, 0.5, {}).arcsKept, 2u);
  EXPECT_EQ(set['B'].entities.size(), 2u);
  EXPECT_EQ(set['B'].entities[0], huge);
  EXPECT_EQ(set['B'].entities[1].end, (Point{5, 10}));
  EXPECT_EQ(set['C'].entities, before['C'].entities);
  EXPECT_EQ(ShearAll(set, 0.5, {}).arcsKept, 2u);  // and again, never lost
}

TEST(SetEditsTest, TheWarningSaysHowManyArcsWereLeft) {
  for (const auto& [kept, text] :
       {std::pair<std::size_t, std::string>{0, ""},
        {1, "1 arc was too large to shear and was left as it was."},
        {3, "3 arcs were too large to shear and were left as they were."}}) {
    EXPECT_EQ(ShearKeptWarning(ShearResult{kept}), text) << kept;
  }
}

// The line spans x 3 to 7; it is shifted so its left edge sits at the padding rounded half to even
// (0.5 to 0, 1.5 to 2, 2.4 to 2), keeping its 4-unit extent.
TEST(SetEditsTest, AutoShiftRoundsThePaddingHalfToEven) {
  for (const auto& [padding, left] : {std::pair{0.5, 0.0}, {1.5, 2.0}, {2.4, 2.0}}) {
    EntityList list = {MakeLine({3, 0}, {7, 21}, 1)};
    AutoShiftCharacter(list, padding);
    EXPECT_EQ(list[0].start.x, left) << padding;
    EXPECT_EQ(list[0].end.x, left + 4) << padding;
  }
}

// Each width is the rightmost x plus the padding: A 5 + 3 = 8, O 6 + 3 = 9. B has no entities and
// gets 3, while the space keeps 6.
TEST(SetEditsTest, AutoSizeAllLeavesTheSpaceAndPadsEmptyCharacters) {
  CharacterSet set = SmallSet();
  AutoSizeAll(set, 3);
  EXPECT_EQ(set[' '].width, 6.0);
  EXPECT_EQ(set['A'].width, 8.0);
  EXPECT_EQ(set['O'].width, 9.0);  // the circle reaches x = 6
  EXPECT_EQ(set['B'].width, 3.0);
}

}  // namespace
}  // namespace quillane
