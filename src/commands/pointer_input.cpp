// The viewports' mouse events: world points, the position pane, and the routing of presses,
// moves and releases to commands, pan, the zoom window and selection.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/selection.h"
#include "model/numbers.h"

namespace quillane {
namespace {

constexpr const char* kPanMessage = "Drag the mouse to pan";
constexpr std::string_view kPositionPattern = "###0.000";
// The y text is padded to this width so the pane does not jitter as the sign and digits change.
constexpr std::size_t kPositionYWidth = 10;

}  // namespace

Point CommandEngine::PointerWorld(const PointerEvent& event) const {
  const Point world = PixelToWorld(host_.ActiveView(), event.pixel.x, event.pixel.y);
  // Points from the pointer carry the precision of a mouse position.
  return {static_cast<float>(world.x), static_cast<float>(world.y)};
}

void CommandEngine::ShowPointerPosition(Point world) {
  state_.pointerPosition = {static_cast<float>(world.x), static_cast<float>(world.y)};
  const std::string x = FormatNumber(world.x, kPositionPattern);
  const std::string y = FormatNumber(world.y, kPositionPattern);
  const std::size_t padding = y.size() < kPositionYWidth ? kPositionYWidth - y.size() : 0;
  host_.SetPositionText(x + ", " + std::string(padding, ' ') + y);
}

void CommandEngine::TakePanAnchor(Point world) {
  const View& view = host_.ActiveView();
  pointer_.panAnchor = world;
  pointer_.panLeft = view.Left();
  pointer_.panTop = view.Top();
}

void CommandEngine::MouseDown(const PointerEvent& event) {
  const Point world = PointerWorld(event);
  state_.buttonDownInCommand = state_.commandActive;
  if (PressStartsDrag(event, world)) return;
  if (event.viewport == kSetViewport) return;
  const bool left = (event.buttons & kLeftButton) != 0;
  if (state_.commandActive) {
    // The middle button gives points like the left one.
    CommandPoint(static_cast<float>(world.x), static_cast<float>(world.y), event.shift, false);
  } else if (left && !host_.ViewTools().zoomWindowMode && !host_.ViewTools().panActive) {
    pointer_.windowSelecting = true;
    pointer_.windowStart = WorldToSurface(host_.ActiveView(), world);
  }
}

// Presses that belong to the sketch anchor, the zoom window or a pan.
bool CommandEngine::PressStartsDrag(const PointerEvent& event, Point world) {
  ViewToolState& tools = host_.ViewTools();
  const bool left = (event.buttons & kLeftButton) != 0;
  const bool right = (event.buttons & kRightButton) != 0;
  if (left && SketchRunning()) {
    state_.sketchAnchor = world;
    return true;
  }
  if (left && tools.zoomWindowMode && !tools.panActive) {
    tools.zoomCornerSet = true;
    pointer_.zoomCorner = WorldToSurface(host_.ActiveView(), world);
    return true;
  }
  if (tools.panActive && (left || right)) {
    TakePanAnchor(world);
    return true;
  }
  if (right && !tools.zoomWindowMode) {
    tools.panActive = true;
    host_.SetCursor(ViewCursor::kPan);
    TakePanAnchor(world);
    host_.SetStatusMessage(kPanMessage);
    return true;
  }
  return false;
}

void CommandEngine::MouseMove(const PointerEvent& event) {
  const Point world = PointerWorld(event);
  ShowPointerPosition(world);
  const ViewToolState& tools = host_.ViewTools();
  if (SketchRunning() && (event.buttons & kLeftButton) != 0) {
    CommandPoint(static_cast<float>(world.x), static_cast<float>(world.y), event.shift, false);
  } else if (tools.zoomCornerSet) {
    DrawDragRectangle(pointer_.zoomCorner, world, OverlayColor::kText, false);
  } else if (pointer_.windowSelecting) {
    const bool leftwards = pointer_.windowStart.x >= world.x;
    DrawDragRectangle(pointer_.windowStart, world, OverlayColor::kSelectedText, leftwards);
  } else if (event.buttons != 0 && tools.panActive) {
    // The world point under the pointer goes back under the pointer: the drawing follows it.
    View& view = host_.ActiveView();
    const Point c = view.ViewCenter();
    host_.ApplyViewResult(PanTo(view, c.x - (world.x - pointer_.panAnchor.x),
                                c.y - (world.y - pointer_.panAnchor.y)));
  } else if (event.viewport == kCharacterViewport && state_.commandActive) {
    PreviewCycle(world, event.shift);
  }
}

void CommandEngine::MouseUp(const PointerEvent& event) {
  const Point world = PointerWorld(event);
  if (ReleaseEndsDrag(event, world)) return;
  if (event.viewport == kSetViewport) return;
  if (!SketchRunning()) {
    const bool left = (event.buttons & kLeftButton) != 0;
    if (pointer_.windowSelecting && left) {
      pointer_.windowSelecting = false;
      host_.SetOverlay({});
      host_.SetCursor(ViewCursor::kDefault);
      const View& view = host_.ActiveView();
      const Point end = WorldToSurface(view, world);
      const double threshold = kWindowSelectPixels * view.UnitsPerPixel();
      if (std::fabs(end.x - pointer_.windowStart.x) >= threshold ||
          std::fabs(end.y - pointer_.windowStart.y) >= threshold) {
        WindowSelect(host_, SurfaceToWorld(view, pointer_.windowStart), world, event.shift);
        return;
      }
    }
    if (state_.buttonDownInCommand) {
      // The press went to a command: its release never selects.
      state_.buttonDownInCommand = state_.commandActive;
      return;
    }
    if (state_.commandActive || !left) return;
    ClickSelect(host_, world, event.shift);
  }
  host_.Redraw();
}

// Releases that finish a zoom window or a pan.
bool CommandEngine::ReleaseEndsDrag(const PointerEvent& event, Point world) {
  ViewToolState& tools = host_.ViewTools();
  View& view = host_.ActiveView();
  if (tools.zoomCornerSet && (event.buttons & kLeftButton) != 0) {
    tools.zoomWindowMode = false;
    tools.zoomCornerSet = false;
    host_.SetOverlay({});
    host_.SetCursor(ViewCursor::kDefault);
    host_.ApplyViewResult(ZoomToWindow(view, pointer_.zoomCorner, WorldToSurface(view, world)));
    return true;
  }
  if (!tools.panActive) return false;
  tools.panActive = false;
  host_.SetCursor(ViewCursor::kDefault);
  host_.SetStatusMessage("");
  host_.StartViewRefreshTimer();
  const double moved = std::hypot(view.Left() - pointer_.panLeft, view.Top() - pointer_.panTop);
  if (moved < kPanClickPixels * view.UnitsPerPixel()) RightClick();
  // After a real pan the release ends here: a drag that moved the view never also selects.
  return true;
}

void CommandEngine::RightClick() {
  if (state_.commandActive) {
    EndCommand();
  } else {
    ExecuteTool(std::string(state_.lastToolId));
  }
}

}  // namespace quillane
