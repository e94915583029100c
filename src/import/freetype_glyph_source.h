// Glyph outlines from a font file through FreeType, unhinted and at 256 times the chosen size, so
// the result never depends on a screen or on hinting.
#pragma once

#include <memory>
#include <string>

#include "import/glyph_source.h"

namespace quillane {

struct FontFace {
  std::string file;
  int faceIndex = 0;
  double pointSize = 20.25;
};

struct GlyphSourceOpened {
  std::unique_ptr<GlyphSource> source;  // null when the font could not be loaded
  int errorNumber = 0;                  // FreeType's error code then
  std::string error;                    // and its description
};

GlyphSourceOpened OpenFreeTypeGlyphSource(const FontFace& face);

}  // namespace quillane
