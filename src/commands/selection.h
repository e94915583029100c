// Selection of the working list's entities: the pick under the pointer, click selection with its
// modifiers, window selection (enclosing and crossing), Select All.
#pragma once

#include <cstddef>
#include <vector>

#include "commands/command_host.h"
#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// The position (1-based) of the entity nearest to p within 8 pixels; a later entity wins a tie.
// 0 for an empty list, −1 when nothing lies near enough.
std::ptrdiff_t PickEntity(const EntityList& list, Point p, double unitsPerPixel);

// A click at p with the release's modifiers (no modifier: only the picked entity; Shift: the
// connected path; Alt: back to the previous selection; others: flip the one entity).
void ClickSelect(CommandHost& host, Point p, int shift);

// A dragged window from q1 to q2 (world coordinates): enclosing when dragged to the right,
// crossing when dragged to the left. Shift deselects what it catches.
void WindowSelect(CommandHost& host, Point q1, Point q2, int shift);

// Whether a window catches the entity; "inside" means strictly inside the box.
bool WindowCatches(const Entity& entity, const Box& box, bool crossing);

// The points that walk an arc in chords of 0.002 sagitta, from its start to exactly its end.
std::vector<Point> ArcChordPoints(const Entity& arc);

// Selects every entity and reports how many.
void SelectAll(CommandHost& host);

}  // namespace quillane
