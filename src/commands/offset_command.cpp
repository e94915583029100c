// Offset (code 66): pick an entity, or start with a selection, then click on the side to offset
// towards; the selection is offset by the Offset Distance setting, which [d]istance changes.
#include <cmath>
#include <optional>
#include <string>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/preparations.h"
#include "geometry/list_queries.h"
#include "geometry/primitives.h"
#include "model/entity_list.h"
#include "processing/offset.h"

namespace quillane {
namespace {

class OffsetCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override { return PickStageFromSelection(engine); }

  std::string Prompt(const CommandEngine& engine) const override {
    const std::string distance =
        "([d]istance=" + PromptNumber(engine.General().offsetDistance) + "):  ";
    if (engine.State().pickStage == 0) return " Click an entity to offset " + distance;
    return " Click on side to offset " + distance;
  }

  // The click is taken where it is: snapping would only move it off the side the user meant.
  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().pickStage == 0) {
      Pick(engine, input.raw);
      return;
    }
    Offset(engine, input.raw);
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    const std::optional<double> distance = OptionValue(word, 'D');
    // An infinite distance would only give pieces that cannot be drawn or saved.
    if (!distance || !std::isfinite(*distance)) return false;
    engine.General().offsetDistance = *distance;
    engine.PromptCommand();
    return true;
  }

  // The offset a click here would make, computed on a copy of the working list by the same
  // function; only the new pieces are drawn, the rest is already in the picture.
  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().pickStage != 1) return;
    EntityList copy = engine.Entities();
    const std::optional<double> distance = SignedDistance(engine, copy, input.raw);
    if (!distance) return;
    const std::size_t before = copy.size();
    OffsetSelected(copy, *distance);
    for (std::size_t k = before; k < copy.size(); ++k) {
      const Entity& piece = copy[k];
      if (piece.IsArc()) {
        preview.overlay.arcs.push_back({ToArcRecord(piece), 0.0, OverlayColor::kText});
      } else {
        preview.overlay.lines.push_back({piece.start, piece.end, OverlayColor::kText});
      }
    }
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }

 private:
  static void Pick(CommandEngine& engine, Point at) {
    const std::ptrdiff_t picked = engine.PickEntity(at);
    if (picked < 1) return;
    engine.Entities()[static_cast<std::size_t>(picked - 1)].selected = true;
    engine.MutableState().pickStage = 1;
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  // The Offset Distance, signed so that the offset goes towards the click as seen from the
  // selected entity nearest to it: a line offsets left when the click is on its left (or
  // straight on beyond its end); a clockwise arc offsets left (outwards) unless the click is
  // inside its circle, a counter-clockwise arc (left is inwards) unless the click is outside.
  static std::optional<double> SignedDistance(const CommandEngine& engine, const EntityList& list,
                                              Point click) {
    const std::optional<NearestEntity> nearest = NearestSelected(list, click);
    if (!nearest) return std::nullopt;
    const Entity& e = list[static_cast<std::size_t>(nearest->position - 1)];
    const double distance = engine.General().offsetDistance;
    bool negate = false;
    if (!e.IsArc()) {
      negate = !TurnsLeft(e.start, e.end, click);
    } else if (e.kind == EntityKind::kArcClockwise) {
      negate = Distance(e.center, e.start) > Distance(e.center, click);
    } else {
      negate = Distance(e.center, e.start) < Distance(e.center, click);
    }
    return negate ? -distance : distance;
  }

  // One picked entity goes back to the pick for the next one, all in the same undo step; a
  // selection of several ends the command.
  static void Offset(CommandEngine& engine, Point click) {
    CommandState& s = engine.MutableState();
    const std::optional<double> distance = SignedDistance(engine, engine.Entities(), click);
    if (!distance) {
      s.pickStage = 0;
      engine.PromptCommand();
      return;
    }
    const std::size_t count = engine.CountSelected();
    const OffsetOutcome outcome = OffsetSelected(engine.Entities(), *distance);
    engine.Host().SetOverlay({});
    if (count < 2) {
      DeselectAll(engine.Entities());
      s.pickStage = 0;
      engine.PromptCommand();
      engine.Host().Redraw();
    } else {
      engine.EndCommand();
    }
    // Otherwise a stroke too tight for the distance would only seem to have been ignored.
    if (outcome.vanished > 0)
      engine.Host().SetStatusMessage(NothingLeftMessage(*distance, outcome));
  }

  static std::string NothingLeftMessage(double distance, const OffsetOutcome& outcome) {
    return "Offset: nothing left at distance " + PromptNumber(std::fabs(distance)) + " for " +
           std::to_string(outcome.vanished) + (outcome.vanished == 1 ? " stroke" : " strokes");
  }
};

}  // namespace

std::unique_ptr<Command> MakeOffsetCommand() {
  return std::make_unique<OffsetCommand>();
}

}  // namespace quillane
