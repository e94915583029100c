// The Preferences window's rules without widgets: reading typed values, the refused values that
// would break the grid, ortho snapping or the paddings, the slider range and the colour bytes.
#include "model/preferences_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace quillane {
namespace {

// More digits than a double holds.
const std::string kHuge(400, '9');

// The text as typed, and the value the rule accepts, or nullopt when the rule refuses it.
struct TypedCase {
  const char* text;
  std::optional<double> expected;
};

TEST(PreferencesRulesTest, GridIntervalTakesTheLeadingNumberAndRefusesNoGrid) {
  // The leading number is taken: a space is skipped, "1.5mm" gives 1.5, and "1,5" stops at the
  // comma. Zero, negatives, text with no leading number, overflow and 0.0004 are refused, while
  // 0.001 is still accepted.
  const TypedCase cases[] = {{"2", 2.0},
                             {"0.5", 0.5},
                             {" 0.25", 0.25},
                             {"1.5mm", 1.5},
                             {"0.0625", 0.0625},
                             {"1,5", 1.0},
                             {"0.001", 0.001},
                             {"", std::nullopt},
                             {"0", std::nullopt},
                             {"-1", std::nullopt},
                             {"abc", std::nullopt},
                             {"x2", std::nullopt},
                             {"0.0004", std::nullopt},
                             {"-", std::nullopt},
                             {".", std::nullopt},
                             {kHuge.c_str(), std::nullopt}};
  for (const TypedCase& c : cases) EXPECT_EQ(GridIntervalFromText(c.text), c.expected) << c.text;
}

// The half-typed texts "0", "0." and "-" are refused, as are negatives. 360 is accepted, and "1e3"
// reads only 1 because exponents are not read.
TEST(PreferencesRulesTest, OrthoAngleRefusesTheHalfTypedTextsOnTheWayToANumber) {
  // Each prefix of "45" and of "0.5" as the user types it.
  const TypedCase cases[] = {
      {"", std::nullopt},   {"4", 4.0},     {"45", 45.0},        {"0", std::nullopt},
      {"0.", std::nullopt}, {"0.5", 0.5},   {"-", std::nullopt}, {"-30", std::nullopt},
      {"360", 360.0},       {"22.5", 22.5}, {"1e3", 1.0}};
  for (const TypedCase& c : cases) EXPECT_EQ(OrthoAngleFromText(c.text), c.expected) << c.text;
}

// The whole part is taken towards zero, and text with no number gives 0 rather than a refusal.
// Only the overflowing run is refused.
TEST(PreferencesRulesTest, PaddingIsTheWholePartTowardsZero) {
  const TypedCase cases[] = {{"2.7", 2.0},
                             {"3", 3.0},
                             {"0.9", 0.0},
                             {"", 0.0},
                             {"-1.5", -1.0},
                             {"-3", -3.0},
                             {"-0.5", 0.0},
                             {"-", 0.0},
                             {"12abc", 12.0},
                             {"+4.99", 4.0},
                             {kHuge.c_str(), std::nullopt}};
  for (const TypedCase& c : cases) EXPECT_EQ(PaddingFromText(c.text), c.expected) << c.text;
  // A plain 0, not -0, so the stored text is never "-0".
  EXPECT_FALSE(std::signbit(*PaddingFromText("-0.5")));
}

// Number boxes follow the rows of the "###0.0##" picture. Padding boxes truncate towards zero, so
// -0.5 shows "0", not "-0".
TEST(PreferencesRulesTest, BoxTextsUseThreeDecimalsAndAPoint) {
  EXPECT_EQ(NumberBoxText(1.0), "1.0");  // the pattern asks for one decimal
  EXPECT_EQ(NumberBoxText(0.0625), "0.063");
  EXPECT_EQ(NumberBoxText(22.5), "22.5");
  EXPECT_EQ(NumberBoxText(1234.5678), "1234.568");
  EXPECT_EQ(NumberBoxText(0.0), "0");
  EXPECT_EQ(PaddingBoxText(3.0), "3");
  EXPECT_EQ(PaddingBoxText(2.5), "2");  // a hand-edited store value
  EXPECT_EQ(PaddingBoxText(-2.5), "-2");
  EXPECT_EQ(PaddingBoxText(-0.5), "0");
}

// Both directions clamp to 0..100: 150 gives 100 and -5 gives 0.
TEST(PreferencesRulesTest, SlidersRunFromZeroToAHundred) {
  const struct {
    int in;
    int out;
  } cases[] = {{0, 0}, {10, 10}, {90, 90}, {100, 100}, {150, 100}, {-5, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SliderPositionForSetting(c.in), c.out) << c.in;
    EXPECT_EQ(SettingForSliderPosition(c.in), c.out) << c.in;
  }
}

// In a stored colour, red is the low byte, green the middle one and blue the third.
TEST(PreferencesRulesTest, ColoursKeepRedInTheLowByte) {
  EXPECT_EQ(SplitColor(0xFF), (ColorBytes{255, 0, 0}));
  EXPECT_EQ(SplitColor(0xFF0000), (ColorBytes{0, 0, 255}));
  EXPECT_EQ(SplitColor(0x123456), (ColorBytes{0x56, 0x34, 0x12}));
  EXPECT_EQ(SplitColor(0xFF00FF00u), (ColorBytes{0, 255, 0}));  // the top byte is ignored
  EXPECT_EQ(JoinColor({0x56, 0x34, 0x12}), 0x123456u);
  // Each byte is clamped first, so 300 becomes 255 and -4 becomes 0, which gives 0x8000FF.
  EXPECT_EQ(JoinColor({300, -4, 128}), 0x8000FFu);
  // Any value with no top byte survives a split and a join unchanged.
  for (std::uint32_t stored : {0x0u, 0xFFFFFFu, 0x3F3F3Fu, 0xBFBFBFu, 0xFF00FFu})
    EXPECT_EQ(JoinColor(SplitColor(stored)), stored);
}

}  // namespace
}  // namespace quillane
