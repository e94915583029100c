// Draws the transient overlay (command previews, the pointer's crosshair with its snap tag, drag
// rectangles) through the Canvas port, with the renderer's primitives and the settings' colours.
#pragma once

#include "commands/overlay.h"
#include "display/canvas.h"
#include "display/view.h"
#include "model/settings.h"

namespace quillane {

// The crosshair: four arms from this far out to the inner gap, in pixels.
inline constexpr double kCrosshairOuterPixels = 20.0;
inline constexpr double kCrosshairInnerPixels = 5.0;
inline constexpr int kCrosshairPenPixels = 2;
// The snap tag's box, from its lower-left to its upper-right corner, in pixels from the point.
inline constexpr Point kTagBoxFromPixels{5.0, 15.0};
inline constexpr Point kTagBoxToPixels{45.0, 30.0};
inline constexpr Point kTagTextPixels{9.0, 30.0};

void PlotOverlay(Canvas& canvas, const View& view, const Overlay& overlay,
                 const ColorSettings& colors);

// The crosshair at `at`, and the tag box with its text when snapped.
void DrawPointerMarker(Canvas& canvas, const View& view, const OverlayMarker& marker,
                       const ColorSettings& colors);

}  // namespace quillane
