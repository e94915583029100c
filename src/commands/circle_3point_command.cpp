// Circle 3 Point (code 15): the circle through three clicked points; a third point back on one
// of the first two makes the circle on the diameter between the two distinct ones.
#include <optional>

#include "commands/command_engine.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "geometry/arcs.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

Entity CircleOnDiameter(Point a, Point b) {
  return CircleEntity({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, Distance(a, b) / 2.0);
}

// Two coinciding points leave the circle through them undecided; the diameter between the
// distinct ones is the circle the user most likely meant (three equal points cannot happen:
// the second point is never the first).
Entity CircleThroughThree(Point p1, Point p2, Point p3) {
  if (p3 == p2) return CircleOnDiameter(p1, p3);
  if (p3 == p1) return CircleOnDiameter(p1, p2);
  const ArcRecord arc = ArcThroughPoints(p1, p2, p3);
  return CircleEntity(arc.center, arc.radius);
}

class Circle3PointCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return StepMarkPrompt(
        engine, {" First point on circle ", " Second point on circle ", " Third point on circle "});
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    const Point p = StepPoint(engine, input);
    if (s.commandStep == 1) {
      if (p == s.commandPoints.front()) return;
      AcceptStepPoint(engine, p);
      return;
    }
    FinishRoundShape(engine, CircleThroughThree(s.commandPoints[0], s.commandPoints[1], p));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    return MarkOption(engine, word);
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.commandStep == 0) return;
    const Point p = StepPoint(engine, input);
    const Point p1 = s.commandPoints[0];
    if (s.commandStep == 1) {
      if (p != p1) PreviewRoundShape(preview, CircleOnDiameter(p1, p));
      return;
    }
    PreviewRoundShape(preview, CircleThroughThree(p1, s.commandPoints[1], p));
  }

 private:
  // The second and the third point both take ortho from the first.
  static Point StepPoint(const CommandEngine& engine, const PointInput& input) {
    return WithOrtho(input, engine.State().commandPoints.front(), engine.General().orthoAngle);
  }
};

}  // namespace

std::unique_ptr<Command> MakeCircle3PointCommand() {
  return std::make_unique<Circle3PointCommand>();
}

}  // namespace quillane
