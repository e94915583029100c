// Numbers as the machine formats take them: a point and at most four decimals whatever the user's
// locale, never "-0".
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace quillane {

inline std::string WrittenNumber(double value) {
  if (std::fabs(value) < 5e-5) value = 0.0;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

}  // namespace quillane
