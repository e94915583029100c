// Move (code 80): the selection from a base point to a target point; Move always moves, there is
// no copy mode.
#include "commands/command_engine.h"
#include "commands/preparations.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "commands/transform_preview.h"

namespace quillane {
namespace {

class MoveCommand : public Command {
 public:
  // Nothing to transform: refused with the message, and nothing starts.
  bool Prepare(CommandEngine& engine) override { return RequireSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().commandStep == 0 ? " Point to move from:  " : " Point to move to:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().commandStep == 0) {
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    MoveSelected(engine.Entities(), Delta(engine, input), TransformMode::kReplace);
    engine.EndCommand();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    const Point delta = Delta(engine, input);
    PreviewTransformed(engine, preview, [&](EntityList& list) {
      MoveSelected(list, delta, TransformMode::kReplace);
    });
  }

 private:
  static Point Delta(const CommandEngine& engine, const PointInput& input) {
    const Point base = engine.State().commandPoints.front();
    const Point target = WithOrtho(input, base, engine.General().orthoAngle);
    return {target.x - base.x, target.y - base.y};
  }
};

}  // namespace

std::unique_ptr<Command> MakeMoveCommand() {
  return std::make_unique<MoveCommand>();
}

}  // namespace quillane
