// Select Chain (code 55): a click selects every entity of the picked entity's chain number, and
// nothing else.
#include "commands/command_engine.h"
#include "commands/preparations.h"

namespace quillane {
namespace {

class SelectChainCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine&) const override { return " Click path to select"; }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    const std::ptrdiff_t picked = engine.PickEntity(input.raw);
    if (picked < 1) return;
    EntityList& list = engine.Entities();
    const std::int32_t chain = list[static_cast<std::size_t>(picked - 1)].chain;
    for (Entity& e : list) e.selected = e.chain == chain;
    engine.Host().Redraw();
    engine.EndCommand();
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }
};

}  // namespace

std::unique_ptr<Command> MakeSelectChainCommand() {
  return std::make_unique<SelectChainCommand>();
}

}  // namespace quillane
