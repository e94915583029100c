// Move Point (code 68): grab an end point (End snap only), then give its new place; every entity
// end at the old place moves with it, so the strokes through it stay connected.
#include "commands/command_engine.h"
#include "commands/end_point_grab.h"
#include "commands/preparations.h"
#include "commands/snapping.h"
#include "geometry/transforms.h"

namespace quillane {
namespace {

class MovePointCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().commandStep == 0 ? " End point to move: " : " New point location: ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      const std::optional<Point> vertex = GrabbedEndPoint(engine, input);
      if (!vertex) return;
      s.commandPoints = {*vertex};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    const Point from = s.commandPoints.front();
    const Point to = NewLocation(engine, input);
    if (to != from) MoveVertex(engine.Entities(), from, to);
    engine.Host().Redraw();
    engine.EndCommand();
  }

  // The entities the move changes, as they would become, and the centre box of every arc that
  // would start or end at the new place.
  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    const Point to = NewLocation(engine, input);
    const EntityList& list = engine.Entities();
    EntityList moved = list;
    MoveVertex(moved, engine.State().commandPoints.front(), to);
    for (std::size_t i = 0; i < moved.size(); ++i) {
      const Entity& e = moved[i];
      if (e == list[i]) continue;
      if (e.IsArc()) {
        preview.overlay.arcs.push_back({ToArcRecord(e)});
        if (e.start == to || e.end == to) preview.overlay.centerBoxes.push_back(e);
      } else {
        preview.overlay.lines.push_back({e.start, e.end});
      }
    }
  }

 private:
  static Point NewLocation(const CommandEngine& engine, const PointInput& input) {
    return WithOrtho(input, engine.State().commandPoints.front(), engine.General().orthoAngle);
  }
};

}  // namespace

std::unique_ptr<Command> MakeMovePointCommand() {
  return std::make_unique<MovePointCommand>();
}

}  // namespace quillane
