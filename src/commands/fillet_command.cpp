// Fillet (code 69): two picked entities, then a radius shown by a click (its distance from the
// nearer entity) or typed; both entities end where the fillet arc touches them and the arc goes in
// after the earlier of the two. The preview shows the arc the pointer's radius would make.
#include <algorithm>
#include <optional>
#include <string>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/entity_info.h"
#include "commands/entity_picks.h"
#include "commands/meet_messages.h"
#include "commands/preparations.h"
#include "geometry/intersections.h"
#include "geometry/join_fillet.h"
#include "geometry/list_queries.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// Both entities as the fillet leaves them and the arc; or why there is none.
struct FilletPlan {
  std::string failure;  // empty when the fillet can be made
  Entity a;
  Entity b;
  Entity arc;
};

class FilletCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    switch (engine.State().pickStage) {
      case 0:
        return " Click first entity to fillet";
      case 1:
        return " Click second entity to fillet";
      default:
        return " Click at desired fillet radius, or enter [r]adius:  ";
    }
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    const CommandState& s = engine.State();
    if (s.pickStage == 0) {
      PickNext(engine, input.raw);
    } else if (s.pickStage == 1) {
      PickSecond(engine, input.raw);
    } else {
      const Point p = input.snapped;
      Finish(engine, Plan(engine, RadiusAt(engine, p), p));
    }
  }

  // A typed radius takes the candidate nearest the pointer. The word is taken even when no fillet
  // fits, so that the status bar can say why rather than call it an unknown word.
  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (engine.State().pickStage != 2) return false;
    const std::optional<double> radius = OptionValue(word, 'R');
    if (!radius) return false;
    const PointerPosition pointer = engine.State().pointerPosition;
    Finish(engine, Plan(engine, *radius, {pointer.x, pointer.y}));
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage != 2) return;
    const Point p = input.snapped;
    const FilletPlan plan = Plan(engine, RadiusAt(engine, p), p);
    if (!plan.failure.empty()) return;
    preview.overlay.arcs.push_back({ToArcRecord(plan.arc)});
    preview.info = plan.arc;
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage == 2; }
  bool ClearsPicksOnEnd() const override { return true; }

 private:
  static void PickSecond(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    if (picked < 1) return;
    if (picked == engine.State().pickedEntities.front()) {
      engine.Host().SetStatusMessage(kSameEntityMessage);
      return;
    }
    PickNext(engine, raw);
  }

  // The distance from p to the nearer of the two picks, as the kernel measures the nearest
  // selected entity; other selected entities do not count.
  static double RadiusAt(const CommandEngine& engine, Point p) {
    EntityList picks = {PickedEntity(engine, 0), PickedEntity(engine, 1)};
    for (Entity& e : picks) e.selected = true;
    return NearestSelected(picks, p)->distance;
  }

  static std::string NoFillet(const Entity& a, const Entity& b, double r) {
    if (!a.IsArc() && !b.IsArc() && !IntersectLines(ToSegment(a), ToSegment(b))) {
      return MeetFailureMessage(MeetOutcome::kParallel);
    }
    if (a.IsArc() && b.IsArc() && a.center == b.center) {
      return MeetFailureMessage(MeetOutcome::kConcentric);
    }
    return "No fillet of radius " + PromptNumber(r) + " fits these entities";
  }

  // What a radius r with the candidate nearest p makes: the one computation behind the click,
  // the typed radius and the preview.
  static FilletPlan Plan(const CommandEngine& engine, double r, Point p) {
    FilletPlan plan;
    plan.a = PickedEntity(engine, 0);
    plan.b = PickedEntity(engine, 1);
    // A radius of 0 (a click on an entity, a typed 0) would make an arc of no length.
    if (!(r > 0.0)) {
      plan.failure = "The fillet radius must be greater than 0";
      return plan;
    }
    const std::vector<Entity> candidates = TangentCircles(plan.a, plan.b, r);
    if (candidates.empty()) {
      plan.failure = NoFillet(plan.a, plan.b, r);
      return plan;
    }
    plan.arc = NearestCircle(candidates, p);
    const MeetOutcome outcome =
        TrimToFillet(plan.a, PickClick(engine, 0), plan.b, PickClick(engine, 1), plan.arc);
    if (outcome == MeetOutcome::kZeroLength || outcome == MeetOutcome::kBeyondEnd) {
      plan.failure = MeetFailureMessage(outcome);
    } else if (outcome != MeetOutcome::kDone) {
      plan.failure = NoFillet(plan.a, plan.b, r);
    }
    return plan;
  }

  // A failed radius keeps the command waiting for another one.
  static void Finish(CommandEngine& engine, const FilletPlan& plan) {
    if (!plan.failure.empty()) {
      engine.Host().SetStatusMessage(plan.failure);
      engine.PromptCommand();
      return;
    }
    const std::ptrdiff_t first = engine.State().pickedEntities[0];
    const std::ptrdiff_t second = engine.State().pickedEntities[1];
    PickedEntity(engine, 0) = plan.a;
    PickedEntity(engine, 1) = plan.b;
    // The arc joins the stroke of the entity it follows in the list.
    const std::ptrdiff_t lower = std::min(first, second);
    Entity arc = plan.arc;
    arc.chain = engine.Entities()[static_cast<std::size_t>(lower - 1)].chain;
    InsertEntity(engine.Entities(), lower, arc);
    ShowEntityInfo(engine.Host(), arc);
    engine.Host().Redraw();
    engine.EndCommand();
  }
};

}  // namespace

std::unique_ptr<Command> MakeFilletCommand() {
  return std::make_unique<FilletCommand>();
}

}  // namespace quillane
