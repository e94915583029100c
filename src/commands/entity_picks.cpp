// Picks shared by the editing commands.
#include "commands/entity_picks.h"

#include "commands/command_engine.h"

namespace quillane {

std::ptrdiff_t PickNext(CommandEngine& engine, Point raw) {
  const std::ptrdiff_t picked = engine.PickEntity(raw);
  // Positions count from 1; a result below 1 is handed back with the list and the state left
  // untouched.
  if (picked < 1) return picked;
  RecordPick(engine, picked, raw);
  engine.PromptCommand();
  engine.Host().Redraw();
  return picked;
}

void RecordPick(CommandEngine& engine, std::ptrdiff_t position, Point raw) {
  // The position is 1-based, so subtracting 1 gives the list index.
  engine.Entities()[static_cast<std::size_t>(position - 1)].selected = true;
  CommandState& s = engine.MutableState();
  const auto stage = static_cast<std::size_t>(s.pickStage);
  // Cutting both vectors to the stage before pushing keeps pick k beside click k and drops stale
  // picks; at stage 1 with two old entries each shrinks to 1 and grows back to 2.
  s.pickedEntities.resize(stage);
  s.pickedEntities.push_back(position);
  s.commandPoints.resize(stage);
  s.commandPoints.push_back(raw);
  ++s.pickStage;
}

Entity& PickedEntity(CommandEngine& engine, std::size_t which) {
  // `which` must be below the number of picks recorded so far.
  return engine.Entities()[static_cast<std::size_t>(engine.State().pickedEntities[which] - 1)];
}

const Entity& PickedEntity(const CommandEngine& engine, std::size_t which) {
  return engine.Entities()[static_cast<std::size_t>(engine.State().pickedEntities[which] - 1)];
}

Point PickClick(const CommandEngine& engine, std::size_t which) {
  return engine.State().commandPoints[which];
}

}  // namespace quillane
