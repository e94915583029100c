// Measure (code 84): two points; the entity information band shows the line between them (its
// delta, length and angle). Nothing is added, so the run leaves no history step.
#include "commands/command_engine.h"
#include "commands/entity_info.h"
#include "commands/snapping.h"

namespace quillane {
namespace {

class MeasureCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().commandStep == 0 ? " Point to measure from:  "
                                           : " Point to measure to:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    ShowEntityInfo(engine.Host(), Measured(engine, input));
    engine.EndCommand();
  }

  // No line is drawn: the band shows the numbers live.
  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep == 1) preview.info = Measured(engine, input);
  }

 private:
  // The line from the first point to the second, with ortho from the first.
  static Entity Measured(const CommandEngine& engine, const PointInput& input) {
    const Point from = engine.State().commandPoints.front();
    return MakeLine(from, WithOrtho(input, from, engine.General().orthoAngle));
  }
};

}  // namespace

std::unique_ptr<Command> MakeMeasureCommand() {
  return std::make_unique<MeasureCommand>();
}

}  // namespace quillane
