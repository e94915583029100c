// Text set in the font: the sample sheet and anything else that writes with the character set.
#pragma once

#include <string_view>

#include "model/character_set.h"

namespace quillane {

// Appends the geometry of `text` (single-byte codes) to `out`, each character scaled by 1/21 and
// placed at the pen, which starts at (x, y) and advances by the character's width / 21. Chain
// numbers and selection are copied as they are in the slots.
void StringToGeometry(const CharacterSet& set, std::string_view text, double x, double y,
                      EntityList& out);

}  // namespace quillane
