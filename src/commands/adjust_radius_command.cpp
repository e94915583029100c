// Adjust Radius (code 70): pick an arc or circle (a single selected arc counts as picked), then
// click a point it should pass through or type [r]adius. An arc keeps its ends and its kind; a
// circle keeps its centre.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/entity_info.h"
#include "commands/preparations.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

bool IsFullCircle(const Entity& e) {
  return e.start == e.end;
}

// The full circle of that radius about the circle's centre, in the circle's place and chain.
Entity ResizedCircle(const Entity& circle, double radius) {
  Entity resized = CircleEntity(circle.center, radius);
  resized.selected = circle.selected;
  resized.chain = circle.chain;
  return resized;
}

// The arc through its ends and p, or the circle through p about its centre; nothing when p gives
// no such shape (on the centre of a circle, on an end of an arc).
std::optional<Entity> ThroughPoint(const Entity& arc, Point p) {
  if (IsFullCircle(arc)) {
    const double r = Distance(arc.center, p);
    if (r < kCoincidence) return std::nullopt;
    return ResizedCircle(arc, r);
  }
  if (Distance(p, arc.start) < kCoincidence || Distance(p, arc.end) < kCoincidence) {
    return std::nullopt;
  }
  Entity reshaped = arc;
  reshaped.center = ArcThroughPoints(arc.start, p, arc.end).center;
  reshaped.radius = 0.0;
  return reshaped;
}

// The arc with the typed radius: the kernel's rule for a chord and a signed radius (a negative
// one takes the long way round, one shorter than half the chord gives the half circle). A circle
// needs a positive radius.
std::optional<Entity> WithRadius(const Entity& arc, double radius) {
  if (!std::isfinite(radius)) return std::nullopt;
  if (IsFullCircle(arc)) {
    if (!(radius > 0.0)) return std::nullopt;
    return ResizedCircle(arc, radius);
  }
  Entity reshaped = arc;
  CenterFromRadius(reshaped, radius);
  reshaped.radius = 0.0;
  return reshaped;
}

class AdjustRadiusCommand : public Command {
 public:
  // A single selected arc is the pick; a single selected line is dropped, and the redraw shows it.
  bool Prepare(CommandEngine& engine) override {
    PrePickArc(engine);
    engine.Host().Redraw();
    return true;
  }

  std::string Prompt(const CommandEngine& engine) const override {
    return engine.State().pickStage == 0 ? " Select an arc to adjust "
                                         : " Click at new arc radius or enter [r]adius:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      Pick(engine, input.raw);
      return;
    }
    Finish(engine, ThroughPoint(Picked(engine), input.snapped));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (engine.State().pickStage != 1) return false;
    const auto radius = OptionValue(word, 'R');
    if (!radius) return false;
    const std::optional<Entity> reshaped = WithRadius(Picked(engine), *radius);
    Finish(engine, reshaped);
    return reshaped.has_value();
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage != 1) return;
    if (const auto reshaped = ThroughPoint(Picked(engine), input.snapped)) {
      preview.overlay.arcs.push_back({ToArcRecord(*reshaped)});
      preview.overlay.centerBoxes.push_back(*reshaped);
      preview.info = *reshaped;
    }
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage == 1; }

 private:
  static void Pick(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    Entity* e = EntityAt(engine.Entities(), picked);
    if (e == nullptr || !e->IsArc()) return;
    e->selected = true;
    CommandState& s = engine.MutableState();
    s.pickedEntities = {picked};
    s.pickStage = 1;
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  static const Entity& Picked(const CommandEngine& engine) {
    return engine.Entities()[static_cast<std::size_t>(engine.State().pickedEntities.front() - 1)];
  }

  // The picked arc is replaced in its place and stays selected, as picks do after a command.
  static void Finish(CommandEngine& engine, const std::optional<Entity>& reshaped) {
    if (!reshaped) return;
    engine.Entities()[static_cast<std::size_t>(engine.State().pickedEntities.front() - 1)] =
        *reshaped;
    ShowEntityInfo(engine.Host(), *reshaped);
    engine.Host().Redraw();
    engine.EndCommand();
  }
};

}  // namespace

std::unique_ptr<Command> MakeAdjustRadiusCommand() {
  return std::make_unique<AdjustRadiusCommand>();
}

}  // namespace quillane
