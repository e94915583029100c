// The stand-in for a command whose steps are not written yet: its tool ends a running command
// and shows the command's refusal, but starts nothing.
#include "commands/command_engine.h"

namespace quillane {
namespace {

class PendingCommand : public Command {
 public:
  explicit PendingCommand(Preparation preparation) : preparation_(preparation) {}

  bool Prepare(CommandEngine& engine) override {
    if (preparation_ != nullptr) preparation_(engine);
    return false;
  }
  std::string Prompt(const CommandEngine&) const override { return {}; }
  void OnPoint(CommandEngine&, const PointInput&) override {}

 private:
  Preparation preparation_;
};

}  // namespace

std::unique_ptr<Command> MakePendingCommand(Preparation preparation) {
  return std::make_unique<PendingCommand>(preparation);
}

}  // namespace quillane
