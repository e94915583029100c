// The code page's own table lives with the model; the font formats add the reverse lookup and
// give the five unassigned bytes the C1 controls of the same value, as Latin-1 would.
#include "import/font_format_codes.h"

#include "model/windows1252.h"

namespace quillane {

// Maps the set's single-byte codes to Unicode and back, and code points to and from UTF-8. Bytes
// below 0x80 and from 0xA0 to 0xFF map to the code point of the same value, so only 0x80 to 0x9F
// go through the code-page table in either direction. The reverse lookup scans those 32 codes.
// Control codes are judged by the code point a byte maps to, and DecodeUtf8 moves the position
// only on success.
std::optional<int> CodeForUnicode(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
    return static_cast<int>(codePoint);
  for (int code = 0x80; code < 0xA0; ++code)
    if (UnicodeForCode(code) == codePoint) return code;
  return std::nullopt;
}

char32_t UnicodeForCode(int code) {
  // Only the low byte counts, so 0x141 is read as 0x41.
  const auto byte = static_cast<unsigned char>(code & 0xFF);
  const char32_t u = Windows1252ToUnicode(byte);
  // A zero from the table for a non-zero byte is taken as unassigned and replaced by the byte's
  // own value. That value lies in the C1 range.
  return u != 0 || byte == 0 ? u : static_cast<char32_t>(byte);
}

bool IsControlCode(int code) {
  if (code < 0x20 || code == 0x7F) return true;
  const char32_t u = UnicodeForCode(code);
  // Among 0x80 to 0x9F, only the bytes that fell back to their own value land in 0x80 to 0x9F, so
  // assigned bytes such as printable symbols are not controls.
  return u >= 0x80 && u < 0xA0;
}

// The encoding length is chosen by size class. For example, U+00E9 gives 0xC3 (0xC0 | 3) followed
// by 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& position) {
  if (position >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;  // overlong forms are refused
  if (lead < 0x80) {
    ++position;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before any continuation byte is read.
  if (position + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[position + i]);
    // Every continuation byte must have the form 10xxxxxx. Each one adds six bits to the value.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms are refused: "C0 80" decodes to 0, which is below the smallest two-byte value
  // 0x80. So are surrogates and anything above U+10FFFF.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  position += length;
  return value;
}

}  // namespace quillane
