// The viewports' keys: Delete removes the selection, and the single letters zoom, fit, toggle the
// zoom window and set the character width from the pointer.
#include <cmath>

#include "commands/command_engine.h"
#include "commands/entity_info.h"
#include "geometry/list_edits.h"

namespace quillane {
namespace {

// The W key keeps the width to hundredths, cut rather than rounded.
constexpr double kWidthStepsPerUnit = 100.0;

}  // namespace

void CommandEngine::ViewportKeyDown(int viewport, ViewportKey key, int shift) {
  if (key != ViewportKey::kDelete || shift != 0 || viewport != kCharacterViewport) return;
  const std::size_t before = Entities().size();
  DeleteSelected(Entities());
  // The band may describe an entity that is gone now.
  if (Entities().size() != before) ClearEntityInfo(host_);
  if (host_.ActiveEntitiesChanged()) {
    host_.RecordStep(command_code::kDelete);
    host_.SetEditFlag();
  }
  host_.Redraw();
}

void CommandEngine::ViewportKeyPress(int, char character) {
  const PointerPosition at = state_.pointerPosition;
  switch (character) {
    case 'C':
    case 'c':
      host_.ApplyViewResult(ZoomAbout(host_.ActiveView(), kZoomInFactor, at.x, at.y));
      break;
    case 'V':
    case 'v':
      host_.ApplyViewResult(ZoomAbout(host_.ActiveView(), kZoomOutFactor, at.x, at.y));
      break;
    case 'X':
    case 'x':
      host_.ZoomExtents();
      break;
    case 'Z':
    case 'z':
      host_.ApplyViewResult(StartZoomWindow(host_.ViewTools()));
      break;
    case 'W':
    case 'w':
      if (at.x > 0.0f) {
        host_.SetCharacterWidth(std::trunc(at.x * kWidthStepsPerUnit) / kWidthStepsPerUnit);
        host_.ShowWidth();
        host_.Redraw();
      }
      break;
    default:
      break;
  }
}

}  // namespace quillane
