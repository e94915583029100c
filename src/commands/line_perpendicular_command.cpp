// Line Perpendicular (code 11): a line standing at right angles on a picked entity's chord; the
// start point's foot fixes where it stands, the end point fixes its length.
#include <optional>

#include "commands/command_engine.h"
#include "commands/snapping.h"
#include "geometry/primitives.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

constexpr const char* kNoDirectionMessage =
    "The picked entity starts where it ends: it has no direction to stand on";

class LinePerpendicularCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    const CommandState& s = engine.State();
    if (s.pickStage == 0) return " Click line to draw perpendicular to";
    return s.commandStep == 0 ? " Line start point:  " : " Line end point:  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.pickStage == 0) {
      Pick(engine, input.raw);
    } else if (s.commandStep == 0) {
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
    } else {
      PlaceEnd(engine, input);
    }
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.pickStage == 0) return;
    if (s.commandStep == 0) {
      preview.overlay.lines.push_back(
          {input.snapped, PerpendicularFoot(Reference(engine), input.snapped)});
    } else if (const auto line = Perpendicular(engine, input)) {
      preview.overlay.lines.push_back({line->start, line->end});
    }
  }

  bool ShowsPointerMarker(const CommandState& state) const override { return state.pickStage > 0; }

 private:
  static void Pick(CommandEngine& engine, Point raw) {
    const std::ptrdiff_t picked = engine.PickEntity(raw);
    if (picked < 1) return;
    CommandState& s = engine.MutableState();
    engine.Entities()[static_cast<std::size_t>(picked - 1)].selected = true;
    s.pickedEntities = {picked};
    s.pickStage = 1;
    engine.PromptCommand();
    engine.Host().Redraw();
  }

  static void PlaceEnd(CommandEngine& engine, const PointInput& input) {
    const Segment reference = Reference(engine);
    if (reference.start == reference.end) {
      // A full circle or a zero-length line: no way to stand on it. The user can pick again
      // after Esc; the prompt stays so the command is not left in a state it cannot explain.
      engine.Host().SetStatusMessage(kNoDirectionMessage);
      return;
    }
    if (const auto line = Perpendicular(engine, input)) {
      engine.AddEntity(MakeLine(line->start, line->end, NextChainNumber(engine.Entities())));
    }
    engine.Host().Redraw();
    engine.EndCommand();
  }

  // The picked entity's start and end (an arc's chord).
  static Segment Reference(const CommandEngine& engine) {
    const auto position = static_cast<std::size_t>(engine.State().pickedEntities.front() - 1);
    return ToSegment(engine.Entities()[position]);
  }

  // From the start point's foot on the reference to the end point's foot on the perpendicular
  // (ortho from the start point); none when that has no length or the reference no direction.
  static std::optional<Segment> Perpendicular(const CommandEngine& engine,
                                              const PointInput& input) {
    const Segment ab = Reference(engine);
    if (ab.start == ab.end) return std::nullopt;
    const Point s = engine.State().commandPoints.front();
    const Point e = WithOrtho(input, s, engine.General().orthoAngle);
    const Point f = PerpendicularFoot(ab, s);
    // The reference's direction turned clockwise by a right angle.
    const Point across{f.x + (ab.end.y - ab.start.y), f.y + (ab.start.x - ab.end.x)};
    const Point g = PerpendicularFoot({f, across}, e);
    if (!(Distance(f, g) > 0.0)) return std::nullopt;
    return Segment{f, g};
  }
};

}  // namespace

std::unique_ptr<Command> MakeLinePerpendicularCommand() {
  return std::make_unique<LinePerpendicularCommand>();
}

}  // namespace quillane
