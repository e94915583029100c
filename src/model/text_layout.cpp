// Laying text out with the character set.
#include "model/text_layout.h"

namespace quillane {

// Appends each byte's glyph entities to out, rescaled and shifted to the pen, which then moves
// right by the glyph's scaled width.
void StringToGeometry(const CharacterSet& set, std::string_view text, double x, double y,
                      EntityList& out) {
  Point pen{x, y};
  auto place = [&pen](Point p) {
    return Point{p.x / kCharacterHeight + pen.x, p.y / kCharacterHeight + pen.y};
  };
  for (const char byte : text) {
    // Casting to unsigned char keeps bytes above 0x7F from giving a negative index.
    const Character& c = set[static_cast<unsigned char>(byte)];
    for (Entity e : c.entities) {
      e.start = place(e.start);
      e.end = place(e.end);
      e.center = place(e.center);
      out.push_back(e);
    }
    pen.x += c.width / kCharacterHeight;
  }
}

}  // namespace quillane
