// Join (code 63): two picked entities trimmed or extended to meet. Two lines meet at once; with
// an arc a third click near the wanted meeting point chooses between two.
#include "commands/command_engine.h"
#include "commands/entity_picks.h"
#include "commands/meet_messages.h"
#include "commands/preparations.h"
#include "geometry/join_fillet.h"

namespace quillane {
namespace {

class JoinCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return DeselectAllAndRedraw(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    switch (engine.State().pickStage) {
      case 0:
        return " Click first entity to join";
      case 1:
        return " Click second entity to join";
      default:
        return " Click near the desired intersection point";
    }
  }

  // Every click is used as clicked: picks, and the raw position near the meeting point.
  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    const CommandState& s = engine.State();
    if (s.pickStage == 0) {
      PickNext(engine, input.raw);
    } else if (s.pickStage == 1) {
      PickSecond(engine, input.raw);
    } else {
      Join(engine, input.raw);
    }
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }
  bool ClearsPicksOnEnd() const override { return true; }

 private:
  static void PickSecond(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    if (picked < 1) return;
    // An entity cannot meet itself: say so and end, as a join that finds no meeting point does.
    if (picked == engine.State().pickedEntities.front()) {
      engine.Host().SetStatusMessage(kSameEntityMessage);
      engine.EndCommand();
      return;
    }
    RecordPick(engine, picked, raw);
    if (!PickedEntity(engine, 0).IsArc() && !PickedEntity(engine, 1).IsArc()) {
      Join(engine, raw);
      return;
    }
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  static void Join(CommandEngine& engine, Point near) {
    const MeetOutcome outcome = JoinEntities(PickedEntity(engine, 0), PickClick(engine, 0),
                                             PickedEntity(engine, 1), PickClick(engine, 1), near);
    if (outcome != MeetOutcome::kDone) {
      engine.Host().SetStatusMessage(MeetFailureMessage(outcome));
    }
    engine.Host().Redraw();
    engine.EndCommand();
  }
};

}  // namespace

std::unique_ptr<Command> MakeJoinCommand() {
  return std::make_unique<JoinCommand>();
}

}  // namespace quillane
