// Extend (code 64): pick an entity near the end to move, then give the end's new position along
// the entity's own line or circle; the preview follows the pointer with the moved entity.
#include <optional>

#include "commands/command_engine.h"
#include "commands/entity_info.h"
#include "commands/entity_picks.h"
#include "commands/pointer_events.h"
#include "commands/preparations.h"
#include "commands/snapping.h"
#include "geometry/trim_extend.h"

namespace quillane {
namespace {

constexpr const char* kClosedMessage = "The end would fall on the other end";

class ExtendCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override {
    moveEnd_ = false;
    return DeselectAllAndRedraw(engine);
  }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().pickStage == 0 ? " Click an entity to extend" : " New entity end point";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      Pick(engine, input.raw);
      return;
    }
    const std::optional<Entity> moved = Extended(engine, input);
    if (!moved) {
      engine.Host().SetStatusMessage(kClosedMessage);
      return;
    }
    PickedEntity(engine, 0) = *moved;
    ShowEntityInfo(engine.Host(), *moved);
    engine.EndCommand();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage == 0) return;
    const std::optional<Entity> moved = Extended(engine, input);
    if (!moved) return;
    if (moved->IsArc()) {
      preview.overlay.arcs.push_back({ToArcRecord(*moved)});
    } else {
      preview.overlay.lines.push_back({moved->start, moved->end});
    }
    preview.info = *moved;
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage > 0; }
  bool ClearsPicksOnEnd() const override { return true; }

 private:
  void Pick(CommandEngine& engine, Point raw) {
    if (PickNext(engine, raw) < 1) return;
    moveEnd_ = ExtendMovesEnd(PickedEntity(engine, 0), raw);
    // A point accepted: object snap now also offers where the whole line or circle of the
    // picked entity meets its neighbours.
    engine.MutableState().commandStep = 1;
  }

  // The entity as a point at `input` would leave it, for the click and its preview alike. An arc
  // with Shift held turns the point about its centre to the ortho angle, snapped or not.
  std::optional<Entity> Extended(const CommandEngine& engine, const PointInput& input) const {
    const Entity& picked = PickedEntity(engine, 0);
    Point p = input.snapped;
    if (picked.IsArc() && (input.shift & kShiftKey) != 0) {
      OrthoSnap(picked.center, p, engine.General().orthoAngle);
    }
    return ExtendEntity(picked, moveEnd_, p);
  }

  bool moveEnd_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeExtendCommand() {
  return std::make_unique<ExtendCommand>();
}

}  // namespace quillane
