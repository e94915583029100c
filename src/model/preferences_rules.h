// What the Preferences window does with a typed text or a slider position before it touches the
// settings: reading, the sane ranges, rounding, and the colour bytes. No widgets here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The settings store keeps numbers with three decimals, so anything finer would come back as 0
// at the next start. A grid interval or ortho angle below this is refused rather than stored.
inline constexpr double kSmallestGridInterval = 0.001;
inline constexpr double kSmallestOrthoAngle = 0.001;

// Every slider of the window runs from 0 to 100.
inline constexpr int kPreferenceSliderMinimum = 0;
inline constexpr int kPreferenceSliderMaximum = 100;
inline constexpr int kPreferenceSliderPageStep = 10;

// A grid interval typed into its box: the text's leading number, or nullopt when that number
// would make no usable grid (0, negative, finer than the store keeps, too large to read). The
// caller keeps the previous interval then.
std::optional<double> GridIntervalFromText(std::string_view text);

// The same for the ortho angle, which is applied while the user is still typing: the empty text
// and a lone "-" or "." read as 0 and are refused, so the previous angle stays in force.
std::optional<double> OrthoAngleFromText(std::string_view text);

// A padding typed into its box: the integer part of the leading number (towards zero), negative
// ones included. nullopt only when the number is too large to read.
std::optional<double> PaddingFromText(std::string_view text);

// The text a number box shows: at most three decimals, "." as decimal point.
std::string NumberBoxText(double value);
// The text a padding box shows: the integer part of the setting.
std::string PaddingBoxText(double value);

// The slider position that shows a whole-number setting (a hand-edited store may hold more than
// the slider can show), and the setting a slider position gives.
int SliderPositionForSetting(int setting);
int SettingForSliderPosition(int position);

// A stored colour is 24-bit with red in the low byte; anything above the low 24 bits is ignored.
struct ColorBytes {
  int red = 0;
  int green = 0;
  int blue = 0;

  friend bool operator==(const ColorBytes&, const ColorBytes&) = default;
};
ColorBytes SplitColor(std::uint32_t stored);
// Each channel is clamped to 0..255.
std::uint32_t JoinColor(ColorBytes bytes);

}  // namespace quillane
