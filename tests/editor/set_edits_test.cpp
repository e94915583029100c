// Set-wide edits on a small set.
#include "editor/set_edits.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

CharacterSet SmallSet() {
  CharacterSet set;
  set['A'] = {10, {MakeLine({1, 0}, {5, 21}, 1)}};
  set[' '] = {6, {}};
  set['O'] = {8, {MakeArc(EntityKind::kArcClockwise, {6, 10}, {6, 10}, {4, 10}, 1)}};
  return set;
}

struct ScaleCase {
  const char* text;
  std::optional<ScaleFactors> factors;
};

class ScaleTextTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTextTest, ReadsTheScaleBox) {
  const auto factors = ParseScaleText(GetParam().text);
  ASSERT_EQ(factors.has_value(), GetParam().factors.has_value()) << GetParam().text;
  if (factors) {
    EXPECT_EQ(factors->x, GetParam().factors->x);
    EXPECT_EQ(factors->y, GetParam().factors->y);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScaleTextTest,
                         testing::Values(ScaleCase{"X2", ScaleFactors{2, 1}},
                                         ScaleCase{"y2", ScaleFactors{1, 2}},
                                         ScaleCase{"2", ScaleFactors{2, 2}},
                                         ScaleCase{"0.5", ScaleFactors{0.5, 0.5}},
                                         ScaleCase{"0", std::nullopt}, ScaleCase{"1", std::nullopt},
                                         ScaleCase{"X", std::nullopt}, ScaleCase{"", std::nullopt},
                                         ScaleCase{"X1", std::nullopt}));

TEST(SetEditsTest, ScaleAllScalesCoordinatesAndWidthsByX) {
  CharacterSet set = SmallSet();
  ScaleAll(set, {2, 1});
  EXPECT_EQ(set['A'].entities[0].end, (Point{10, 21}));
  EXPECT_EQ(set['A'].width, 20.0);
  EXPECT_FALSE(set['A'].entities[0].selected);
  set = SmallSet();
  ScaleAll(set, {1, 2});
  EXPECT_EQ(set['A'].entities[0].end, (Point{5, 42}));
  EXPECT_EQ(set['A'].width, 10.0);
}

TEST(SetEditsTest, ShearAllSlantsAndKeepsWidths) {
  CharacterSet set = SmallSet();
  ShearAll(set, 0.2, {});
  EXPECT_NEAR(set['A'].entities[0].end.x, 5 + 0.2 * 21, 1e-9);
  EXPECT_EQ(set['A'].width, 10.0);
  EXPECT_FALSE(set['O'].entities.empty());
  for (const Entity& e : set['O'].entities) EXPECT_FALSE(e.selected);
}

TEST(SetEditsTest, AutoShiftRoundsThePaddingHalfToEven) {
  for (const auto& [padding, left] : {std::pair{0.5, 0.0}, {1.5, 2.0}, {2.4, 2.0}}) {
    EntityList list = {MakeLine({3, 0}, {7, 21}, 1)};
    AutoShiftCharacter(list, padding);
    EXPECT_EQ(list[0].start.x, left) << padding;
    EXPECT_EQ(list[0].end.x, left + 4) << padding;
  }
}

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
