// Arc CW and Arc CCW (codes 17 and 19): a centre, a start that fixes the radius, and a point
// whose direction about the centre fixes the end.
#include <optional>

#include "commands/command_engine.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

class ArcCommand : public Command {
 public:
  explicit ArcCommand(EntityKind kind) : kind_(kind) {}

  std::string Prompt(const CommandEngine& engine) const override {
    return StepMarkPrompt(engine, {" Arc center point ", " Arc start point ", " Arc end point "});
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    const Point p = StepPoint(engine, input);
    if (s.commandStep == 1) {
      if (p == s.commandPoints.front()) return;  // a start on the centre gives no radius
      AcceptStepPoint(engine, p);
      return;
    }
    FinishRoundShape(engine, ArcTowards(engine, p));
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    return MarkOption(engine, word);
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.commandStep == 0) return;
    const Point center = s.commandPoints.front();
    const Point p = StepPoint(engine, input);
    if (s.commandStep == 1) {
      if (p != center) PreviewRoundShape(preview, CircleEntity(center, Distance(center, p)));
      return;
    }
    const Entity arc = ArcTowards(engine, p);
    PreviewRoundShape(preview, arc);
    // The guide shows which direction sets the end: it reaches the pointer, or stops at the
    // circle when the pointer is inside it.
    const bool outside = Distance(center, p) > Distance(center, arc.start);
    preview.overlay.lines.push_back({center, outside ? p : arc.end});
  }

 private:
  // Steps 1 and 2 both take ortho from the centre.
  static Point StepPoint(const CommandEngine& engine, const PointInput& input) {
    return WithOrtho(input, engine.State().commandPoints.front(), engine.General().orthoAngle);
  }

  Entity ArcTowards(const CommandEngine& engine, Point direction) const {
    const Point center = engine.State().commandPoints[0];
    const Point start = engine.State().commandPoints[1];
    const Point end = PolarPoint(center, Distance(center, start), PointAngle(center, direction));
    return MakeArc(kind_, start, end, center);
  }

  EntityKind kind_;
};

}  // namespace

std::unique_ptr<Command> MakeArcCommand(EntityKind kind) {
  return std::make_unique<ArcCommand>(kind);
}

}  // namespace quillane
