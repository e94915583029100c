// Reverse Chain (code 56): a click on a stroke makes it run the other way round: its entities in
// reverse order, each one reversed.
#include "commands/command_engine.h"
#include "commands/preparations.h"
#include "processing/chains.h"

namespace quillane {
namespace {

class ReverseChainCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine&) const override { return " Click path to reverse"; }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    const std::ptrdiff_t picked = engine.PickEntity(input.raw);
    if (picked < 1) return;
    EntityList& list = engine.Entities();
    ReverseChain(list, list[static_cast<std::size_t>(picked - 1)].chain);
    engine.Host().Redraw();
    engine.EndCommand();
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }
};

}  // namespace

std::unique_ptr<Command> MakeReverseChainCommand() {
  return std::make_unique<ReverseChainCommand>();
}

}  // namespace quillane
