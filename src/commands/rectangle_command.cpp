// Rectangle (code 13): four axis-parallel lines from a corner to the opposite corner, one closed
// stroke starting and ending at the first corner.
#include <array>

#include "commands/command_engine.h"
#include "commands/snapping.h"
#include "geometry/primitives.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// The sides run c1 → (c1.x, c2.y) → c2 → (c2.x, c1.y) → c1, and each side ends where the next one
// starts, so the four lines form one closed stroke. For example, c1 = (0,0) and c2 = (2,1) give
// (0,0)→(0,1)→(2,1)→(2,0)→(0,0).
std::array<Entity, 4> RectangleSides(Point c1, Point c2, std::int32_t chain) {
  const Point up{c1.x, c2.y};
  const Point across{c2.x, c1.y};
  return {MakeLine(c1, up, chain), MakeLine(up, c2, chain), MakeLine(c2, across, chain),
          MakeLine(across, c1, chain)};
}

class RectangleCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().commandStep == 0 ? " First corner:  " : " Opposite corner:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      // The chain number is taken at the first corner, so the preview sides and the sides added on
      // the second click carry the same number.
      s.activeChain = NextChainNumber(engine.Entities());
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    const Point c1 = s.commandPoints.front();
    const Point c2 = OppositeCorner(engine, input);
    // Coinciding corners add nothing, but the command still ends.
    if (Distance(c1, c2) > 0.0) {
      for (const Entity& side : RectangleSides(c1, c2, s.activeChain)) engine.AddEntity(side);
    }
    engine.EndCommand();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.commandStep != 1) return;
    const Point c1 = s.commandPoints.front();
    const Point c2 = OppositeCorner(engine, input);
    for (const Entity& side : RectangleSides(c1, c2, s.activeChain)) {
      preview.overlay.lines.push_back({side.start, side.end});
    }
    // The entity info shows the diagonal from the first corner to the opposite one.
    preview.info = MakeLine(c1, c2);
  }

 private:
  // Both the click and the preview go through this, so ortho is always applied relative to the
  // first corner and the preview matches what the click adds.
  static Point OppositeCorner(const CommandEngine& engine, const PointInput& input) {
    return WithOrtho(input, engine.State().commandPoints.front(), engine.General().orthoAngle);
  }
};

}  // namespace

std::unique_ptr<Command> MakeRectangleCommand() {
  return std::make_unique<RectangleCommand>();
}

}  // namespace quillane
