// Line (code 10): a run of connected segments, one click per vertex, with a typed length and
// angle; the whole run is one stroke and one history step.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/snapping.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

class LineCommand : public Command {
 public:
  bool Prepare(CommandEngine& engine) override {
    engine.MutableState().lineLengthLock = {};
    engine.MutableState().lineAngleLock = {};
    return true;
  }

  std::string Prompt(const CommandEngine& engine) const override {
    const CommandState& s = engine.State();
    if (s.commandStep == 0) return " Line start point:  ";
    std::string prompt = " Line end point ([l]ength";
    if (s.lineLengthLock.set) prompt += "=" + PromptNumber(s.lineLengthLock.value);
    prompt += ", [a]ngle";
    if (s.lineAngleLock.set) prompt += "=" + PromptNumber(s.lineAngleLock.value);
    return prompt + "):  ";
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep == 0) {
      s.activeChain = NextChainNumber(engine.Entities());
      s.commandPoints = {input.snapped};
      s.commandStep = 1;
      engine.PromptCommand();
      return;
    }
    const Point start = s.commandPoints.front();
    const Point end = EndPoint(engine, input);
    if (Distance(start, end) > 0.0) engine.AddEntity(MakeLine(start, end, s.activeChain));
    s.lineLengthLock = {};
    s.lineAngleLock = {};
    engine.PromptCommand();
    s.commandPoints.front() = end;
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    CommandState& s = engine.MutableState();
    if (s.commandStep != 1) return false;
    if (const auto length = OptionValue(word, 'L')) {
      if (!(*length > 0.0)) return false;
      s.lineLengthLock = {true, *length};
    } else if (const auto angle = OptionValue(word, 'A')) {
      s.lineAngleLock = {true, *angle};
    } else {
      return false;
    }
    engine.PromptCommand();
    if (s.lineLengthLock.set && s.lineAngleLock.set) AcceptLockedEnd(engine);
    return true;
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    const CommandState& s = engine.State();
    if (s.commandStep != 1) return;
    const Point start = s.commandPoints.front();
    preview.overlay.lines.push_back({start, EndPoint(engine, input)});
    // The band follows the pointer without the typed locks, but with ortho: Shift constrains
    // the line the click adds, and numbers of the free pointer would not be that line's.
    preview.info = MakeLine(start, WithOrtho(input, start, engine.General().orthoAngle));
  }

 private:
  // The end a point gives at step 1, for the click and for its preview alike: ortho from the
  // start, then the typed length or angle.
  static Point EndPoint(const CommandEngine& engine, const PointInput& input) {
    const CommandState& s = engine.State();
    const Point start = s.commandPoints.front();
    const Point end = WithOrtho(input, start, engine.General().orthoAngle);
    if (s.lineLengthLock.set) {
      return PolarPoint(start, s.lineLengthLock.value, PointAngle(start, end));
    }
    if (s.lineAngleLock.set) {
      return PolarPoint(start, Distance(start, end), s.lineAngleLock.value * kDegree);
    }
    return end;
  }

  // Both locks together fix the end: it goes in as if typed.
  static void AcceptLockedEnd(CommandEngine& engine) {
    CommandState& s = engine.MutableState();
    const Point end = PolarPoint(s.commandPoints.front(), s.lineLengthLock.value,
                                 s.lineAngleLock.value * kDegree);
    s.lineLengthLock = {};
    s.lineAngleLock = {};
    engine.CommandPoint(static_cast<float>(end.x), static_cast<float>(end.y), 0, true);
  }
};

}  // namespace

std::unique_ptr<Command> MakeLineCommand() {
  return std::make_unique<LineCommand>();
}

}  // namespace quillane
