// Whole-set operations on the character model.
#include "model/character_set.h"

namespace quillane {

void ClearSet(CharacterSet& set) {
  for (Character& c : set.characters) c = Character{};
}

}  // namespace quillane
