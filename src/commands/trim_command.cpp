// Trim (code 65): a cutting entity, then any number of entities cut back to where it crosses them,
// each losing the part on the side clicked; the whole run is one history step.
#include "commands/command_engine.h"
#include "commands/entity_picks.h"
#include "commands/preparations.h"
#include "geometry/trim_extend.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

constexpr const char* kCutterItselfMessage = "The cutting entity cannot trim itself";
constexpr const char* kNoCrossingMessage =
    "The cutting entity does not cross this entity where it can be trimmed";

class TrimCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return PrePickOrDeselect(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().pickStage == 0 ? " Click an entity to cut at"
                                         : " Click the entity to trim on the side to remove";
  }

  // The clicks are used as clicked: they choose entities and sides, not points.
  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      PickNext(engine, input.raw);
      return;
    }
    const std::ptrdiff_t picked = engine.PickEntity(input.raw);
    if (picked < 1) return;
    CommandState& s = engine.MutableState();
    std::ptrdiff_t& cutter = s.pickedEntities.front();
    if (picked == cutter) {
      engine.Host().SetStatusMessage(kCutterItselfMessage);
      return;
    }
    EntityList& list = engine.Entities();
    Entity& target = list[static_cast<std::size_t>(picked - 1)];
    const Entity before = target;
    if (const auto second =
            TrimEntity(list[static_cast<std::size_t>(cutter - 1)], target, input.raw)) {
      InsertEntity(list, picked, *second);
      // The new piece went in before the cutting entity: it moved one place on, and the next
      // trim must still cut with it rather than with the piece.
      if (picked < cutter) ++cutter;
    } else if (target == before) {
      // A click that changes nothing would otherwise look like a missed click.
      engine.Host().SetStatusMessage(kNoCrossingMessage);
    }
    engine.Host().Redraw();
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }
  bool ClearsPicksOnEnd() const override { return true; }
};

}  // namespace

std::unique_ptr<Command> MakeTrimCommand() {
  return std::make_unique<TrimCommand>();
}

}  // namespace quillane
