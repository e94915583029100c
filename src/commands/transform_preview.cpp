// The transform commands' shared pieces.
#include "commands/transform_preview.h"

#include "commands/command_engine.h"

namespace quillane {

TransformMode ModeFromSettings(const CommandEngine& engine) {
  return engine.General().copyGeometry ? TransformMode::kAppendCopy : TransformMode::kReplace;
}

ArcFitSettings FitSettingsFrom(const CommandEngine& engine) {
  return {static_cast<double>(engine.General().arcFitTolerance),
          static_cast<double>(engine.General().colinearTolerance)};
}

void PreviewTransformed(const CommandEngine& engine, CommandPreview& preview,
                        const std::function<void(EntityList&)>& transform) {
  EntityList copy = engine.Entities();
  transform(copy);
  // Only the selection moves; the other entities are drawn where they are by the picture, and
  // drawing them again in the preview colour would hide which entities take part.
  for (const Entity& e : copy) {
    if (!e.selected) continue;
    if (e.IsArc()) {
      preview.overlay.arcs.push_back({ToArcRecord(e)});
    } else {
      preview.overlay.lines.push_back({e.start, e.end});
    }
  }
}

}  // namespace quillane
