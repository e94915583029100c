// Circle (code 14): a centre, then a point on the circle or a typed radius or diameter.
#include <optional>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

class CircleCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return MarkPrompt(engine, engine.State().commandStep == 0
                                  ? " Circle center point "
                                  : " Point on radius, or enter [r]adius / [d]iameter ");
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    FinishRoundShape(engine, CircleThrough(engine, input));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (MarkOption(engine, word)) return true;
    const CommandState& s = engine.State();
    if (s.commandStep != 1) return false;
    const Point center = s.commandPoints.front();
    // The typed value is taken as it is: a negative radius still gives a circle of its size.
    if (const auto radius = OptionValue(word, 'R')) {
      FinishRoundShape(engine, CircleEntity(center, *radius));
    } else if (const auto diameter = OptionValue(word, 'D')) {
      FinishRoundShape(engine, CircleEntity(center, *diameter / 2.0));
    } else {
      return false;
    }
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    if (const auto circle = CircleThrough(engine, input)) PreviewRoundShape(preview, *circle);
  }

 private:
  // The circle about the centre through the point (ortho from the centre); none for radius 0.
  static std::optional<Entity> CircleThrough(const CommandEngine& engine, const PointInput& input) {
    const Point center = engine.State().commandPoints.front();
    const Point p = WithOrtho(input, center, engine.General().orthoAngle);
    const double radius = Distance(center, p);
    if (!(radius > 0.0)) return std::nullopt;
    return CircleEntity(center, radius);
  }
};

}  // namespace

std::unique_ptr<Command> MakeCircleCommand() {
  return std::make_unique<CircleCommand>();
}

}  // namespace quillane
