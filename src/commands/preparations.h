// The preparations several commands share before they start: refusing without a selection,
// clearing the selection, taking a single selected entity as the first pick.
#pragma once

namespace quillane {

class CommandEngine;

// The message shown when a command that works on the selection starts with none.
inline constexpr const char* kNothingSelectedMessage = "Nothing is selected!";

// Always accepts.
bool NoPreparation(CommandEngine& engine);
// Refuses with kNothingSelectedMessage when nothing is selected (Move, Rotate, Scale, Shear).
bool RequireSelection(CommandEngine& engine);
// Clears the selection (Circle Tangent, Tangent, Radius).
bool DeselectAllEntities(CommandEngine& engine);
// Clears the selection and redraws (Join, Fillet, Extend, the chain tools, Move Point).
bool DeselectAllAndRedraw(CommandEngine& engine);
// PrePickSelected (Split).
bool PrePickSelection(CommandEngine& engine);
// PrePickSelected; with nothing picked, clears the selection and redraws (Trim).
bool PrePickOrDeselect(CommandEngine& engine);
// PrePickSelected, keeping the pick only when it is an arc (Adjust Radius).
bool PrePickArc(CommandEngine& engine);
// Starts at the second pick stage when something is selected (Offset).
bool PickStageFromSelection(CommandEngine& engine);

}  // namespace quillane
