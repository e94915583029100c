// Sketch (code 22): freehand strokes made of short lines while the left button is held. The press
// sets the anchor (pointer_input.cpp); every move, or typed point, farther than the fixed step
// from it adds a line and becomes the new anchor. The whole run is one history step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "commands/command_engine.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

// The shortest line a stroke adds, in drawing units at every zoom.
constexpr double kSketchStep = 0.1;

// Pointer and typed points carry 32-bit precision, so a move of exactly one step can measure a
// few roundings longer (0.55 - 0.45 in floats is 0.100000024). A difference within a few units in
// the last place of the coordinates is such noise and does not make a move longer than the step.
constexpr double kFloatNoiseUlps = 4.0;

bool BeyondStep(Point anchor, Point p) {
  const double magnitude =
      std::max({1.0, std::fabs(anchor.x), std::fabs(anchor.y), std::fabs(p.x), std::fabs(p.y)});
  const double noise = magnitude * std::numeric_limits<float>::epsilon() * kFloatNoiseUlps;
  return Distance(anchor, p) > kSketchStep + noise;
}

class SketchCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override {
    engine.MutableState().sketchAnchor.reset();
    return true;
  }

  std::string Prompt(const CommandEngine&) const override {
    return "Click to draw on the viewport";
  }

  // The raw point: a stroke follows the hand, never the grid or the geometry.
  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    std::optional<Point>& anchor = engine.MutableState().sketchAnchor;
    const Point p = input.raw;
    if (!anchor) {
      // A typed point before any press starts the stroke instead of joining it to nowhere.
      anchor = p;
    } else if (BeyondStep(*anchor, p)) {
      const Entity line = MakeLine(*anchor, p, 0);
      engine.Entities().push_back(line);
      engine.Host().DrawOnPicture(line);
      anchor = p;
    }
  }

  bool ShowsPointerMarker(const CommandState&) const override { return false; }
};

}  // namespace

std::unique_ptr<Command> MakeSketchCommand() {
  return std::make_unique<SketchCommand>();
}

}  // namespace quillane
