// The picks the editing commands share: the entity under a click becomes the next pick, marked
// selected, with the click kept beside it for the kernel to tell which part was meant.
#pragma once

#include <cstddef>

#include "model/entity.h"

namespace quillane {

class CommandEngine;

// Picks the entity under `raw` as the next pick: marks it selected, records its position and the
// click (as the command point of the same number), counts the pick stage, re-prompts and redraws.
// Answers the position, below 1 when nothing lay within reach (and then nothing changes).
std::ptrdiff_t PickNext(CommandEngine& engine, Point raw);
// The same for an entity already found at `position`, without the prompt and the redraw: for a
// pick that may finish the command at once.
void RecordPick(CommandEngine& engine, std::ptrdiff_t position, Point raw);

// The entity of pick `which` (0 the first); the working list's own entry.
Entity& PickedEntity(CommandEngine& engine, std::size_t which);
const Entity& PickedEntity(const CommandEngine& engine, std::size_t which);
// The click that made pick `which`.
Point PickClick(const CommandEngine& engine, std::size_t which);

}  // namespace quillane
