// The shared prompt, preview and finish of the circle, arc and ellipse commands.
#include "commands/round_shapes.h"

#include <algorithm>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "geometry/primitives.h"

namespace quillane {

std::string MarkPrompt(const CommandEngine& engine, std::string_view text) {
  return std::string(text) + MarkTrailer(engine.General());
}

// The step is clamped below at 0 and above at the last text. With three texts and commandStep 5,
// the third text is shown. The list must not be empty.
std::string StepMarkPrompt(const CommandEngine& engine, std::initializer_list<const char*> texts) {
  const auto step = static_cast<std::size_t>(std::max(engine.State().commandStep, 0));
  return MarkPrompt(engine, *(texts.begin() + std::min(step, texts.size() - 1)));
}

// Step 0 clears any leftover points, so commandPoints[0] is always the first point of the shape
// being built.
void AcceptStepPoint(CommandEngine& engine, Point point) {
  CommandState& s = engine.MutableState();
  if (s.commandStep == 0) s.commandPoints.clear();
  s.commandPoints.push_back(point);
  ++s.commandStep;
  engine.PromptCommand();
}

bool MarkOption(CommandEngine& engine, std::string_view word) {
  return FlipMarkCenterPoints(engine, word);
}

// The arc, its centre box and the entity info all come from the same shape.
void PreviewRoundShape(CommandPreview& preview, const Entity& shape) {
  preview.overlay.arcs.push_back({ToArcRecord(shape)});
  preview.overlay.centerBoxes.push_back(shape);
  preview.info = shape;
}

// An empty shape adds nothing, but the redraw and the end of the command still happen. The centre
// is marked only after the shape has been added, and only when the Mark Center Points setting is
// on.
void FinishRoundShape(CommandEngine& engine, const std::optional<Entity>& shape) {
  if (shape) {
    engine.AddEntity(*shape);
    if (engine.General().markCenterPoints) engine.MarkCenter(shape->center);
  }
  engine.Host().Redraw();
  engine.EndCommand();
}

}  // namespace quillane
