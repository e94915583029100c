// Arc CW 3 Point and Arc CCW 3 Point (codes 18 and 20): an arc from the first point, in the
// command's direction, through both other points, ending at whichever it reaches last; or from
// the first to the second point with a typed radius.
#include <optional>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "geometry/arcs.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

// When the first two points coincide the arc leaves the first point and comes back to it: a
// full circle through the third point, taken on the diameter to it as for Circle 3 Point. The
// circle through one point twice and another once has no single centre otherwise.
std::optional<Entity> ArcThroughThree(Point p1, Point p2, Point p3, EntityKind kind) {
  if (p1 == p2) {
    if (p3 == p1) return std::nullopt;
    return MakeArc(kind, p1, p1, {(p1.x + p3.x) / 2.0, (p1.y + p3.y) / 2.0});
  }
  ArcRecord arc = ArcThroughPoints(p1, p3, p2);
  arc.kind = kind;
  if (!IsAngleInSweep(arc, PointAngle(arc.center, p3))) arc.end = p3;
  return ToEntity(arc);
}

class Arc3PointCommand : public Command {
 public:
  explicit Arc3PointCommand(EntityKind kind) : kind_(kind) {}

  std::string Prompt(const CommandEngine& engine) const override {
    return StepMarkPrompt(engine, {" First point on arc ", " Second point on arc ",
                                   " Third point on arc or [r]adius "});
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    if (s.commandStep == 1) {
      // Kept even when it equals the first point: the third point still decides the arc.
      AcceptStepPoint(engine, WithOrtho(input, s.commandPoints[0], engine.General().orthoAngle));
      return;
    }
    const std::optional<Entity> arc = ThirdPointArc(engine, input);
    if (!arc) return;
    FinishRoundShape(engine, arc);
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    if (MarkOption(engine, word)) return true;
    const CommandState& s = engine.State();
    if (s.commandStep != 2) return false;
    const auto radius = OptionValue(word, 'R');
    if (!radius) return false;
    ArcRecord arc{s.commandPoints[0], s.commandPoints[1], {}, *radius, kind_};
    if (!CenterFromRadius(arc)) return false;  // coinciding ends have no chord to stand on
    FinishRoundShape(engine, ToEntity(arc));
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 2) return;
    if (const auto arc = ThirdPointArc(engine, input)) PreviewRoundShape(preview, *arc);
  }

 private:
  // The third point takes ortho from the second.
  std::optional<Entity> ThirdPointArc(const CommandEngine& engine, const PointInput& input) const {
    const CommandState& s = engine.State();
    const Point p3 = WithOrtho(input, s.commandPoints[1], engine.General().orthoAngle);
    return ArcThroughThree(s.commandPoints[0], s.commandPoints[1], p3, kind_);
  }

  EntityKind kind_;
};

}  // namespace

std::unique_ptr<Command> MakeArc3PointCommand(EntityKind kind) {
  return std::make_unique<Arc3PointCommand>(kind);
}

}  // namespace quillane
