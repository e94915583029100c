// Preparations shared by several commands.
#include "commands/preparations.h"

#include "commands/command_engine.h"
#include "model/entity_list.h"

namespace quillane {

bool NoPreparation(CommandEngine&) {
  return true;
}

bool RequireSelection(CommandEngine& engine) {
  if (engine.CountSelected() > 0) return true;
  engine.Host().SetStatusMessage(kNothingSelectedMessage);
  return false;
}

bool DeselectAllEntities(CommandEngine& engine) {
  DeselectAll(engine.Entities());
  return true;
}

bool DeselectAllAndRedraw(CommandEngine& engine) {
  DeselectAll(engine.Entities());
  engine.Host().Redraw();
  return true;
}

bool PrePickSelection(CommandEngine& engine) {
  engine.PrePickSelected();
  return true;
}

// The result of DeselectAllAndRedraw is ignored, so this always accepts.
bool PrePickOrDeselect(CommandEngine& engine) {
  engine.PrePickSelected();
  if (engine.State().pickStage == 0) DeselectAllAndRedraw(engine);
  return true;
}

// Always returns true, so the command starts either way. When the first picked entity is missing
// or not an arc, the selection, pick stage and picked list are all cleared together, so the
// command begins from the first pick. That path does not redraw, unlike the nothing-picked path.
bool PrePickArc(CommandEngine& engine) {
  engine.PrePickSelected();
  CommandState& state = engine.MutableState();
  if (state.pickStage == 0) return DeselectAllAndRedraw(engine);
  const Entity* picked = EntityAt(engine.Entities(), state.pickedEntities.front());
  if (picked == nullptr || !picked->IsArc()) {
    DeselectAll(engine.Entities());
    state.pickStage = 0;
    state.pickedEntities.clear();
  }
  return true;
}

// Only the stage is set here. Every selected entity stays selected, so a later offset acts on the
// whole selection, not on one entity.
bool PickStageFromSelection(CommandEngine& engine) {
  engine.MutableState().pickStage = engine.CountSelected() > 0 ? 1 : 0;
  return true;
}

}  // namespace quillane
