// Character codes of the font formats: Unicode code points to the set's single-byte codes
// (code page Windows-1252) and back, and the UTF-8 the text formats store them in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The set's code for a code point, or nothing when Windows-1252 has no byte for it. The five
// bytes the code page leaves unassigned stand for the C1 controls of the same value, as Latin-1
// would have them, so every byte has exactly one code point.
std::optional<int> CodeForUnicode(char32_t codePoint);
char32_t UnicodeForCode(int code);

// Whether a code is a control character (0-31, 127, 128-159 unassigned): such glyphs cannot be
// named in formats that store the character itself.
bool IsControlCode(int code);

void AppendUtf8(std::string& out, char32_t codePoint);
// One UTF-8 sequence at `position`, which moves past it; nothing (position unchanged) when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& position);

}  // namespace quillane
