// A look at an OpenType/TrueType file's own table directory, for the message when the rasteriser
// cannot load its glyphs: which table is cut short or damaged, in the user's words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// One sentence per table that runs past the end of the file or whose checksum does not match
// ("its 'glyf' table runs past the end of the file"); also a cut-short directory. Empty when the
// directory and every table look whole, or when the bytes are no sfnt font at all. `faceIndex`
// picks the font of a collection.
std::vector<std::string> DamagedFontTables(std::string_view bytes, int faceIndex = 0);

}  // namespace quillane
