// Break (code 60): halves every selected entity at once, each in its place in the list. It may be
// used while a command runs, which goes on afterwards.
#include <algorithm>

#include "commands/command_engine.h"
#include "commands/entity_info.h"
#include "geometry/break_split.h"

namespace quillane {
namespace {

constexpr const char* kNothingToBreak = "Break: select the entities to halve first";

// The running command's picks are positions in the list; every entity halved before a pick moves
// it one place on, and it must keep naming the same entity (now its first half).
void MovePicks(CommandState& state, const EntityList& list) {
  for (std::ptrdiff_t& position : state.pickedEntities) {
    const auto before = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(position - 1, 0, static_cast<std::ptrdiff_t>(list.size())));
    position += std::count_if(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(before),
                              [](const Entity& e) { return e.selected && HalveEntity(e); });
  }
}

}  // namespace

void RunBreak(CommandEngine& engine) {
  CommandHost& host = engine.Host();
  CommandState& state = engine.MutableState();
  // What a running command has done so far stays its own undo step, under its own label.
  if (state.commandActive && host.ActiveEntitiesChanged()) {
    host.RecordStep(state.commandCode);
    host.SetEditFlag();
  }
  MovePicks(state, engine.Entities());
  const std::size_t halved = BreakSelected(engine.Entities());
  host.SetStatusMessage(halved > 0 ? "Broke " + Counted(halved, "entity", "entities") + " in two"
                                   : std::string(kNothingToBreak));
  if (host.ActiveEntitiesChanged()) {
    host.RecordStep(command_code::kBreak);
    host.SetEditFlag();
  }
  host.Redraw();
}

}  // namespace quillane
