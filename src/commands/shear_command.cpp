// Shear (code 67): slants the selection about the baseline, by the shear that carries a reference
// point horizontally to a second point, or by a typed value; [c]opy keeps the source.
#include <algorithm>
#include <cmath>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/preparations.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "commands/transform_preview.h"

namespace quillane {
namespace {

// A reference this close to the baseline would give a wild shear for a small pointer move.
constexpr double kMinimumReferenceHeight = 0.5;
// Typed shears beyond this lay strokes nearly flat; they are limited to it.
constexpr double kShearLimit = 3.0;

class ShearCommand : public Command {
 public:
  // Nothing to transform: refused with the message, and nothing starts.
  bool Prepare(CommandEngine& engine) override { return RequireSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    return (engine.State().commandStep == 0 ? " Reference point or shear value "
                                            : " Click at desired shear amount ") +
           ShearTrailer(engine.General());
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().commandStep == 0) {
      // Snapping can still bring a reference onto the baseline (a raw 0.5 on a grid of 1): it
      // would give no shear at all, so it is refused like one too close to start with.
      if (std::abs(input.raw.y) < kMinimumReferenceHeight || input.snapped.y == 0.0) return;
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    Apply(engine, Amount(engine, input));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (FlipCopyGeometry(engine, word)) return true;
    const std::optional<double> value = OptionValue(word, 'S');
    if (!value || !std::isfinite(*value)) return false;
    Apply(engine, std::clamp(*value, -kShearLimit, kShearLimit));
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    const double amount = Amount(engine, input);
    const ArcFitSettings fitting = FitSettingsFrom(engine);
    PreviewTransformed(engine, preview, [&](EntityList& list) {
      ShearSelected(list, amount, TransformMode::kReplace, fitting);
    });
  }

 private:
  static double Amount(const CommandEngine& engine, const PointInput& input) {
    const Point reference = engine.State().commandPoints.front();
    const Point p = WithOrtho(input, reference, engine.General().orthoAngle);
    return (p.x - reference.x) / reference.y;
  }

  static void Apply(CommandEngine& engine, double amount) {
    const ShearResult result =
        ShearSelected(engine.Entities(), amount, ModeFromSettings(engine), FitSettingsFrom(engine));
    if (const std::string warning = KeptArcsWarning(result, "shear"); !warning.empty())
      engine.Host().SetStatusMessage(warning);
    engine.EndCommand();
  }
};

}  // namespace

std::unique_ptr<Command> MakeShearCommand() {
  return std::make_unique<ShearCommand>();
}

}  // namespace quillane
