// The font in memory: 256 characters, each an advance width and its strokes. (The member is
// not called "slots": Qt defines that word as a macro.)
#pragma once

#include <array>
#include <cstddef>

#include "model/entity.h"

namespace quillane {

inline constexpr std::size_t kCharacterCount = 256;
// Characters are designed in a box this many units tall; text set in the font divides by it.
inline constexpr double kCharacterHeight = 21.0;

struct Character {
  double width = 0.0;
  EntityList entities;

  bool IsEmpty() const { return width == 0.0 && entities.empty(); }
  friend bool operator==(const Character&, const Character&) = default;
};

// Indexed by the single-byte character code. Code 0 is kept and written but never read back.
struct CharacterSet {
  std::array<Character, kCharacterCount> characters;

  Character& operator[](std::size_t code) { return characters[code]; }
  const Character& operator[](std::size_t code) const { return characters[code]; }
  friend bool operator==(const CharacterSet&, const CharacterSet&) = default;
};

// Empties every slot (width 0, no entities). What happens to the working list depends on the
// editor's tab and is the editor's business.
void ClearSet(CharacterSet& set);

}  // namespace quillane
