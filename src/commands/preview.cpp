// The overlay drawn while the pointer moves: the running command's preview with the crosshair,
// and the rectangles of the zoom-window and selection drags.
#include "commands/command_engine.h"
#include "commands/entity_info.h"

namespace quillane {

void CommandEngine::PreviewCycle(Point world, int shift) {
  const Command* command = RunningCommand();
  if (command == nullptr) return;
  // The same resolution a click would get, so the preview shows exactly what the click does.
  const PointInput input = ResolvePoint(world, shift, false);
  CommandPreview preview;
  command->Preview(*this, input, preview);
  if (command->ShowsPointerMarker(state_)) {
    preview.overlay.markers.push_back({input.snapped, input.objectSnapped, input.tag});
  }
  host_.SetOverlay(std::move(preview.overlay));
  if (preview.info) ShowEntityInfo(host_, *preview.info);
}

void CommandEngine::DrawDragRectangle(Point surfaceStart, Point world, OverlayColor color,
                                      bool dotted) {
  const Point a = SurfaceToWorld(host_.ActiveView(), surfaceStart);
  const Point b{world.x, a.y};
  const Point c = world;
  const Point d{a.x, world.y};
  Overlay overlay;
  for (const auto& [from, to] :
       {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
    overlay.lines.push_back({from, to, color, 1, dotted});
  }
  host_.SetOverlay(std::move(overlay));
}

}  // namespace quillane
