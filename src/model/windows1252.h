// The program's 8-bit character codes (code page Windows-1252) as Unicode code points, for the
// parts of the core that look glyphs up in fonts by Unicode.
#pragma once

namespace quillane {

// The Unicode code point of a Windows-1252 byte; 0 for the five codes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), which no font has a glyph for.
char32_t Windows1252ToUnicode(unsigned char code);

}  // namespace quillane
