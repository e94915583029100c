// Scale (code 83): about a base point by the ratio of two reference distances, or by a typed
// factor for both directions or one; [c]opy keeps the source and scale [w]idth scales the
// character's advance width with it.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/preparations.h"
#include "commands/snapping.h"
#include "commands/transform_preview.h"

namespace quillane {
namespace {

constexpr const char* kZeroFactorMessage = "The scale factor must not be 0";

class ScaleCommand : public Command {
 public:
  // Nothing to transform: refused with the message, and nothing starts.
  bool Prepare(CommandEngine& engine) override { return RequireSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    static constexpr const char* kSteps[] = {
        " Scaling base point ",
        " First reference point, [s]cale factor, [x] scale factor or [y] scale factor  ",
        " Second reference point, [s]cale factor, [x] scale factor or [y] scale factor "};
    return kSteps[std::min(engine.State().commandStep, 2)] + ScaleTrailer(engine.General());
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
    } else if (s.commandStep == 1) {
      const Point first = WithOrtho(input, s.commandPoints[0], engine.General().orthoAngle);
      // A reference on the base has no distance to compare with: asked again.
      if (first == s.commandPoints[0]) {
        engine.PromptCommand();
        return;
      }
      s.commandPoints.push_back(first);
    } else {
      if (const std::optional<double> factor = Factor(engine, input))
        Apply(engine, *factor, *factor, true);
      engine.EndCommand();
      return;
    }
    ++s.commandStep;
    engine.PromptCommand();
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (FlipCopyGeometry(engine, word) || FlipScaleCharacterWidth(engine, word)) return true;
    if (engine.State().commandStep < 1) return false;
    std::optional<double> fx;
    std::optional<double> fy;
    if (const auto both = OptionValue(word, 'S')) {
      fx = fy = both;
    } else if (const auto x = OptionValue(word, 'X')) {
      fx = x;
      fy = 1.0;
    } else if (const auto y = OptionValue(word, 'Y')) {
      fx = 1.0;
      fy = y;
    }
    if (!fx || !fy || !std::isfinite(*fx) || !std::isfinite(*fy)) return false;
    // A factor of 0 would collapse the selection onto a point or a line of zero-length pieces:
    // refused, and the command waits for another factor or point.
    if (*fx == 0.0 || *fy == 0.0) {
      engine.Host().SetStatusMessage(kZeroFactorMessage);
      engine.PromptCommand();
      return true;
    }
    // The advance width follows the x factor; a y-only scale leaves it alone.
    Apply(engine, *fx, *fy, word.front() != 'Y');
    engine.EndCommand();
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 2) return;
    const std::optional<double> factor = Factor(engine, input);
    if (!factor) return;
    const Point base = engine.State().commandPoints[0];
    PreviewTransformed(engine, preview, [&](EntityList& list) {
      ScaleSelected(list, base, *factor, *factor, TransformMode::kReplace);
    });
  }

 private:
  // |second − base| / |first − base|; nothing for a second point on the base.
  static std::optional<double> Factor(const CommandEngine& engine, const PointInput& input) {
    const CommandState& s = engine.State();
    const Point base = s.commandPoints[0];
    const Point second = WithOrtho(input, base, engine.General().orthoAngle);
    if (second == base) return std::nullopt;
    return Distance(second, base) / Distance(s.commandPoints[1], base);
  }

  static void Apply(CommandEngine& engine, double fx, double fy, bool scalesWidth) {
    const ShearResult result = ScaleSelected(engine.Entities(), engine.State().commandPoints[0], fx,
                                             fy, ModeFromSettings(engine), FitSettingsFrom(engine));
    if (const std::string warning = KeptArcsWarning(result, "scale"); !warning.empty())
      engine.Host().SetStatusMessage(warning);
    if (scalesWidth && engine.General().scaleCharacterWidth) ScaleWidth(engine, fx);
  }

  // The advance width is kept to whole units: a scaled width that is not whole is rounded up.
  static void ScaleWidth(CommandEngine& engine, double factor) {
    engine.Host().SetCharacterWidth(std::ceil(engine.Host().CharacterWidth() * factor));
    engine.Host().ShowWidth();
  }
};

}  // namespace

std::unique_ptr<Command> MakeScaleCommand() {
  return std::make_unique<ScaleCommand>();
}

}  // namespace quillane
