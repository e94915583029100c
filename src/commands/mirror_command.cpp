// Mirror (code 82): across the axis from a first to a second point; [c]opy keeps the source.
// Without a selection it starts anyway and changes nothing.
#include "commands/command_engine.h"
#include "commands/command_options.h"
#include "commands/round_shapes.h"
#include "commands/snapping.h"
#include "commands/transform_preview.h"

namespace quillane {
namespace {

class MirrorCommand : public Command {
 public:
  std::string Prompt(const CommandEngine& engine) const override {
    return (engine.State().commandStep == 0 ? " Base point of the mirror axis "
                                            : " End of mirror axis ") +
           MirrorCopyTrailer(engine.General());
  }

  void OnPoint(CommandEngine& engine, const PointInput& input) override {
    if (engine.State().commandStep == 0) {
      AcceptStepPoint(engine, input.snapped);
      return;
    }
    const Segment axis = Axis(engine, input);
    // An axis of no length has no direction to mirror across.
    if (axis.start != axis.end) MirrorSelected(engine.Entities(), axis, ModeFromSettings(engine));
    engine.EndCommand();
  }

  bool OnOption(CommandEngine& engine, std::string_view word) override {
    return FlipCopyGeometry(engine, word);
  }

  void Preview(const CommandEngine& engine, const PointInput& input,
               CommandPreview& preview) const override {
    if (engine.State().commandStep != 1) return;
    const Segment axis = Axis(engine, input);
    preview.overlay.lines.push_back({axis.start, axis.end});
    if (axis.start == axis.end) return;
    PreviewTransformed(engine, preview, [&](EntityList& list) {
      MirrorSelected(list, axis, TransformMode::kReplace);
    });
  }

 private:
  static Segment Axis(const CommandEngine& engine, const PointInput& input) {
    const Point base = engine.State().commandPoints.front();
    return {base, WithOrtho(input, base, engine.General().orthoAngle)};
  }
};

}  // namespace

std::unique_ptr<Command> MakeMirrorCommand() {
  return std::make_unique<MirrorCommand>();
}

}  // namespace quillane
