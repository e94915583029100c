// Rotate (code 81): about a centre, by the turn from a first to a second reference point or by a
// typed angle; [c]opy keeps the source entities.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/preparations.h"
#include "commands/snapping.h"
#include "commands/transform_preview.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

class RotateCommand : public Command {
 public:
  // Nothing to transform: refused with the message, and nothing starts.
  bool Prepare(CommandEngine& engine) override { return RequireSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    static constexpr const char* kSteps[] = {" Rotation center point ",
                                             " Reference point or rotation [a]ngle ",
                                             " Second reference point "};
    return kSteps[std::min(engine.State().commandStep, 2)] + CopyTrailer(engine.General());
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
    } else if (s.commandStep == 1) {
      s.commandPoints.push_back(WithOrtho(input, s.commandPoints[0], engine.General().orthoAngle));
    } else {
      RotateSelected(engine.Entities(), s.commandPoints[0], Angle(engine, input),
                     ModeFromSettings(engine));
      engine.EndCommand();
      return;
    }
    ++s.commandStep;
    engine.PromptCommand();
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (FlipCopyGeometry(engine, word)) return true;
    if (engine.State().commandStep != 1) return false;
    const std::optional<double> degrees = OptionValue(word, 'A');
    if (!degrees || !std::isfinite(*degrees)) return false;
    // A turn of nothing is no edit: the command ends with the list as it was.
    if (*degrees != 0.0)
      RotateSelected(engine.Entities(), engine.State().commandPoints[0], *degrees,
                     ModeFromSettings(engine));
    engine.EndCommand();
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.commandStep == 0) return;
    const Point center = s.commandPoints[0];
    preview.overlay.lines.push_back(
        {center, WithOrtho(input, center, engine.General().orthoAngle)});
    if (s.commandStep != 2) return;
    const double degrees = Angle(engine, input);
    PreviewTransformed(engine, preview, [&](EntityList& list) {
      RotateSelected(list, center, degrees, TransformMode::kReplace);
    });
  }

 private:
  // From the direction of the first reference point to that of the pointer, both seen from the
  // centre (a reference point on the centre has direction 0).
  static double Angle(const CommandEngine& engine, const PointInput& input) {
    const CommandState& s = engine.State();
    const Point center = s.commandPoints[0];
    const Point second = WithOrtho(input, center, engine.General().orthoAngle);
    return (PointAngle(center, second) - PointAngle(center, s.commandPoints[1])) / kDegree;
  }
};

}  // namespace

std::unique_ptr<Command> MakeRotateCommand() {
  return std::make_unique<RotateCommand>();
}

}  // namespace quillane
