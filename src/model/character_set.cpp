// Whole-set operations on the character model.
#include "model/character_set.h"

namespace quillane {

void ClearSet(CharacterSet& set) {
  for (Character& c : set.slots) c = Character{};
}

}  // namespace quillane
