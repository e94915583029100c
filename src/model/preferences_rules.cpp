// The Preferences window's decisions, kept out of the widgets so they can be tested plainly.
#include "model/preferences_rules.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"
#include "model/settings.h"

namespace quillane {
namespace {

// Both the grid and the ortho angle divide by the value later, so only a finite value at or
// above the smallest one the store can keep is let through.
std::optional<double> PositiveFromText(std::string_view text, double smallest) {
  const std::optional<double> value = ReadSettingNumber(text);
  if (!value || !std::isfinite(*value) || *value < smallest) return std::nullopt;
  return *value;
}

}  // namespace

std::optional<double> GridIntervalFromText(std::string_view text) {
  return PositiveFromText(text, kSmallestGridInterval);
}

std::optional<double> OrthoAngleFromText(std::string_view text) {
  return PositiveFromText(text, kSmallestOrthoAngle);
}

std::optional<double> PaddingFromText(std::string_view text) {
  const std::optional<double> value = ReadSettingNumber(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Towards zero, both ways: a negative padding pulls characters closer, which is wanted for
  // tight scripts. -0 (from "-0.5") becomes a plain 0 so the store never shows "-0".
  const double whole = std::trunc(*value);
  return whole == 0.0 ? 0.0 : whole;
}

std::string NumberBoxText(double value) {
  return FormatNumber(value, kCoordinatePattern);
}

std::string PaddingBoxText(double value) {
  const double whole = std::trunc(value);
  if (!std::isfinite(whole) || whole == 0.0) return "0";  // no "-0" for a stored -0.5
  return FormatNumber(whole, "0");
}

int SliderPositionForSetting(int setting) {
  return std::clamp(setting, kPreferenceSliderMinimum, kPreferenceSliderMaximum);
}

int SettingForSliderPosition(int position) {
  return std::clamp(position, kPreferenceSliderMinimum, kPreferenceSliderMaximum);
}

ColorBytes SplitColor(std::uint32_t stored) {
  return {static_cast<int>(stored & 0xFFu), static_cast<int>((stored >> 8) & 0xFFu),
          static_cast<int>((stored >> 16) & 0xFFu)};
}

std::uint32_t JoinColor(ColorBytes bytes) {
  auto channel = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
  return channel(bytes.red) | (channel(bytes.green) << 8) | (channel(bytes.blue) << 16);
}

}  // namespace quillane
