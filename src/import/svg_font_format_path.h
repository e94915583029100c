// The path data of SVG font glyphs turned into the set's lines and arcs: circular arcs stay arcs,
// curves and elliptical arcs are flattened and fitted with arcs again.
#pragma once

#include <string_view>

#include "model/entity.h"

namespace quillane {

struct PathRead {
  EntityList entities;   // chains numbered per subpath
  bool complete = true;  // false when the data held something that is not path data
};

// `scale` turns the font's units into drawing units (y stays upwards, as in SVG fonts).
PathRead ReadGlyphPath(std::string_view data, double scale);

}  // namespace quillane
