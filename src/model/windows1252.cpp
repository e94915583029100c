// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
#include "model/windows1252.h"

#include <array>

namespace quillane {
namespace {

constexpr std::array<char32_t, 32> kHighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t Windows1252ToUnicode(unsigned char code) {
  if (code >= 0x80 && code < 0xA0) return kHighCodes[code - 0x80];
  return code;
}

char UnicodeToWindows1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100))
    return static_cast<char>(codePoint);
  for (std::size_t i = 0; i < kHighCodes.size(); ++i)
    if (kHighCodes[i] != 0 && kHighCodes[i] == codePoint) return static_cast<char>(0x80 + i);
  return '?';
}

std::optional<std::string> Utf16ToWindows1252(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  const bool little = b0 == 0xFF && b1 == 0xFE;
  if (!little && !(b0 == 0xFE && b1 == 0xFF)) return std::nullopt;
  std::string text;
  text.reserve(bytes.size() / 2);
  // An odd last byte is half a unit: it is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    const char32_t unit = static_cast<char32_t>(hi) << 8 | lo;
    // A surrogate (half of a code point beyond the first plane) has no byte in the code page;
    // the pair becomes one '?'.
    if (unit >= 0xDC00 && unit < 0xE000) continue;
    text += UnicodeToWindows1252(unit >= 0xD800 && unit < 0xDC00 ? U'?' : unit);
  }
  return text;
}

}  // namespace quillane
