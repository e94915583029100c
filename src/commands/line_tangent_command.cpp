// Line Tangent (code 12): a line from a free end point to where it touches a picked arc or
// circle, on the side of the circle nearer the pick.
#include <optional>

#include "commands/command_engine.h"
#include "geometry/intersections.h"
#include "geometry/primitives.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

class LineTangentCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().pickStage == 0 ? " Select a circle or arc to draw tangent from"
                                         : " Line end point:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      Pick(engine, input.raw);
      return;
    }
    const Point end = input.snapped;
    const std::optional<Point> touch = TouchPoint(engine, end);
    // Inside or on the circle there is no tangent, and a touch point on the end gives no line.
    if (!touch || !(Distance(*touch, end) > 0.0)) return;
    engine.AddEntity(MakeLine(*touch, end, NextChainNumber(engine.Entities())));
    engine.Host().Redraw();
    engine.EndCommand();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage == 0) return;
    if (const auto touch = TouchPoint(engine, input.snapped)) {
      preview.overlay.lines.push_back({*touch, input.snapped});
    }
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage > 0; }

 private:
  static void Pick(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    if (picked < 1) return;
    Entity& entity = engine.Entities()[static_cast<std::size_t>(picked - 1)];
    if (!entity.IsArc()) return;
    entity.selected = true;
    CommandState& s = engine.MutableState();
    s.pickStage = 1;
    s.pickedEntities = {picked};
    s.commandStep = 1;
    // The pick position chooses between the two tangents later.
    s.commandPoints = {raw};
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  // Of the two tangent points from `end` on the picked arc's full circle, the one nearer the
  // pick; none when `end` lies inside.
  static std::optional<Point> TouchPoint(const CommandEngine& engine, Point end) {
    const CommandState& s = engine.State();
    const Entity& arc = engine.Entities()[static_cast<std::size_t>(s.pickedEntities.front() - 1)];
    const auto touches = TangentPointsFrom(ToArcRecord(arc), end);
    if (!touches) return std::nullopt;
    const Point pick = s.commandPoints.front();
    return Distance(touches->first, pick) >= Distance(touches->second, pick) ? touches->second
                                                                             : touches->first;
  }
};

}  // namespace

std::unique_ptr<Command> MakeLineTangentCommand() {
  return std::make_unique<LineTangentCommand>();
}

}  // namespace quillane
