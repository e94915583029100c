// Circle Tangent, Tangent, Radius (code 24): two picked entities, then a click near the wanted
// centre whose distance to the nearer entity is the radius, or a typed radius.
#include <optional>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/preparations.h"
#include "commands/round_shapes.h"
#include "geometry/intersections.h"
#include "geometry/list_queries.h"

namespace quillane {
namespace {

class CircleTangentTangentRadiusCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllEntities(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    switch (engine.State().pickStage) {
      case 0:
        return MarkPrompt(engine, " First entity to be tangent to ");
      case 1:
        return MarkPrompt(engine, " Second entity to be tangent to ");
      default:
        return MarkPrompt(engine, " Center of circle or [r]adius ");
    }
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage < 2) {
      Pick(engine, input.raw);
      return;
    }
    const Point p = input.snapped;
    Finish(engine, TangentCircle(engine, p, RadiusAt(engine, p)));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (MarkOption(engine, word)) return true;
    if (engine.State().pickStage != 2) return false;
    const auto radius = OptionValue(word, 'R');
    if (!radius) return false;
    const PointerPosition pointer = engine.State().pointerPosition;
    // A radius no tangent circle can have is refused like an unknown word.
    const std::optional<Entity> circle = TangentCircle(engine, {pointer.x, pointer.y}, *radius);
    Finish(engine, circle);
    return circle.has_value();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage != 2) return;
    const Point p = input.snapped;
    if (const auto circle = TangentCircle(engine, p, RadiusAt(engine, p))) {
      PreviewRoundShape(preview, *circle);
    }
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage == 2; }

 private:
  static void Pick(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    if (picked < 1) return;
    CommandState& s = engine.MutableState();
    if (s.pickStage == 1 && picked == s.pickedEntities.front()) return;
    engine.Entities()[static_cast<std::size_t>(picked - 1)].selected = true;
    s.pickedEntities.resize(static_cast<std::size_t>(s.pickStage));
    s.pickedEntities.push_back(picked);
    ++s.pickStage;
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  static const Entity& Picked(const CommandEngine& engine, std::size_t which) {
    const std::ptrdiff_t position = engine.State().pickedEntities[which];
    return engine.Entities()[static_cast<std::size_t>(position - 1)];
  }

  // The distance from p to the nearer of the two picked entities, measured as the kernel measures
  // the nearest selected one; only the picks count, whatever else is selected.
  static double RadiusAt(const CommandEngine& engine, Point p) {
    EntityList picks = {Picked(engine, 0), Picked(engine, 1)};
    for (Entity& e : picks) e.selected = true;
    return NearestSelected(picks, p)->distance;
  }

  // The candidate of radius r nearest to p; none when there is none. A radius of 0 or less (a
  // click on an entity, a typed 0) would make a point or a circle of the wrong size: refused.
  static std::optional<Entity> TangentCircle(const CommandEngine& engine, Point p, double r) {
    if (!(r > 0.0)) return std::nullopt;
    const std::vector<Entity> candidates = TangentCircles(Picked(engine, 0), Picked(engine, 1), r);
    if (candidates.empty()) return std::nullopt;
    return NearestCircle(candidates, p);
  }

  static void Finish(CommandEngine& engine, const std::optional<Entity>& circle) {
    if (circle) FinishRoundShape(engine, circle);
  }
};

}  // namespace

std::unique_ptr<Command> MakeCircleTangentTangentRadiusCommand() {
  return std::make_unique<CircleTangentTangentRadiusCommand>();
}

}  // namespace quillane
