// Ellipse From Center (code 16) and Ellipse From Corner (code 25): two points fix the box the
// ellipse touches; the ellipse becomes a closed stroke of short lines.
#include <cmath>
#include <optional>

#include "commands/command_engine.h"
#include "commands/ellipse.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"

namespace quillane {
namespace {

using EllipseBuilder = std::optional<EllipseShape> (*)(Point first, Point second);

class EllipseCommand : public Command {
 public:
  EllipseCommand(const char* firstPrompt, const char* secondPrompt, EllipseBuilder build)
      : firstPrompt_(firstPrompt), secondPrompt_(secondPrompt), build_(build) {}

  std::string Prompt(const CommandEngine& engine) const override {
    return MarkPrompt(engine, engine.State().commandStep == 0 ? firstPrompt_ : secondPrompt_);
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    if (const auto shape = Shape(engine, input)) EllipseToLines(engine, *shape);
    engine.Host().Redraw();
    engine.EndCommand();
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    return MarkOption(engine, word);
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    // The drawing takes the stretch as a size; its sign only flips the direction of the walk.
    if (const auto shape = Shape(engine, input)) {
      preview.overlay.arcs.push_back({shape->arc, std::fabs(shape->ratio)});
    }
  }

 private:
  // The second point takes ortho from the first.
  std::optional<EllipseShape> Shape(const CommandEngine& engine, const PointInput& input) const {
    const Point first = engine.State().commandPoints.front();
    return build_(first, WithOrtho(input, first, engine.General().orthoAngle));
  }

  const char* firstPrompt_;
  const char* secondPrompt_;
  EllipseBuilder build_;
};

}  // namespace

std::unique_ptr<Command> MakeEllipseFromCenterCommand() {
  return std::make_unique<EllipseCommand>(" Ellipse center point ", " Corner point ",
                                          EllipseFromCenter);
}

std::unique_ptr<Command> MakeEllipseFromCornerCommand() {
  return std::make_unique<EllipseCommand>(" First corner ", " Second corner ", EllipseFromCorners);
}

}  // namespace quillane
