// Move Chain Start (code 54): a click on a vertex of a closed stroke makes the stroke begin there,
// still running the same way round. Only an End snap is taken; open strokes are left alone.
#include "commands/command_engine.h"
#include "commands/end_point_grab.h"
#include "commands/preparations.h"
#include "processing/chains.h"

namespace quillane {
namespace {

class MoveChainStartCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine&) const override {
    return " Click the desired start point of a closed path";
  }

  // A point without an End snap, or on an open stroke, is ignored and the command keeps waiting.
  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    const std::optional<Point> vertex = GrabbedEndPoint(engine, input);
    if (!vertex || !MoveChainStart(engine.Entities(), *vertex)) return;
    engine.Host().Redraw();
    engine.EndCommand();
  }
};

}  // namespace

std::unique_ptr<Command> MakeMoveChainStartCommand() {
  return std::make_unique<MoveChainStartCommand>();
}

}  // namespace quillane
