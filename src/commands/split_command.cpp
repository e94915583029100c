// Split (code 62): an entity (the single selected one, or picked), then the point to cut it at;
// the second piece goes in right after it and the selection is cleared.
#include "commands/command_engine.h"
#include "commands/entity_picks.h"
#include "commands/preparations.h"
#include "commands/snapping.h"
#include "geometry/break_split.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

class SplitCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return PrePickSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().pickStage == 0 ? " Click an entity to split"
                                         : " Click the location to split at";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      PickNext(engine, input.raw);
      return;
    }
    Entity& entity = PickedEntity(engine, 0);
    // An arc's point may be turned about its centre with Shift, like any ortho step.
    const Point p = entity.IsArc() ? WithOrtho(input, entity.center, engine.General().orthoAngle)
                                   : input.snapped;
    const std::optional<Entity> second = SplitEntityAt(entity, p);
    if (!second) return;  // the point misses the entity, or would cut off nothing: wait
    InsertEntity(engine.Entities(), engine.State().pickedEntities.front(), *second);
    DeselectAll(engine.Entities());
    engine.Host().Redraw();
    engine.EndCommand();
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage > 0; }
};

}  // namespace

std::unique_ptr<Command> MakeSplitCommand() {
  return std::make_unique<SplitCommand>();
}

}  // namespace quillane
