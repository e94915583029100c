// The program's 8-bit character codes (code page Windows-1252) as Unicode code points, for the
// parts of the core that look glyphs up in fonts by Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The Unicode code point of a Windows-1252 byte; 0 for the five codes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), which no font has a glyph for.
char32_t Windows1252ToUnicode(unsigned char code);

// The Windows-1252 byte of a code point; '?' for one the code page lacks.
char UnicodeToWindows1252(char32_t codePoint);

// Text saved as UTF-16 (it starts with a byte-order mark, little- or big-endian) in the program's
// 8-bit code page; nullopt when the bytes have no such mark.
std::optional<std::string> Utf16ToWindows1252(std::string_view bytes);

}  // namespace quillane
