// The toolkit-free form of the viewports' mouse and key events, and the pointer state the drags
// (pan, zoom window, selection window) keep between them.
#pragma once

#include "model/entity.h"

namespace quillane {

// Masks as the toolkit reports them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftKey = 1;
inline constexpr int kCtrlKey = 2;
inline constexpr int kAltKey = 4;

// Viewport indices: the tabs they sit on.
inline constexpr int kCharacterViewport = 0;
inline constexpr int kSetViewport = 1;
inline constexpr int kImportViewport = 2;

struct PointerEvent {
  int viewport = kCharacterViewport;
  // Down and up: the button that went down or came up. Move: the buttons held.
  int buttons = 0;
  int shift = 0;
  Point pixel;  // viewport widget pixels, (0, 0) at its upper-left corner
};

// The viewport keys that are not letters.
enum class ViewportKey { kDelete, kOther };

// Pixel sizes of the pointer rules.
inline constexpr double kPanClickPixels = 5.0;      // a pan shorter than this is a right click
inline constexpr double kWindowSelectPixels = 8.0;  // a smaller drag is a click
inline constexpr double kPickPixels = 8.0;          // the pick aperture

// What a drag keeps between its press and its release.
struct PointerState {
  Point panAnchor;  // world point under the pointer when the pan button went down
  double panLeft = 0.0;
  double panTop = 0.0;
  Point zoomCorner;  // surface coordinates of the zoom window's first corner
  bool windowSelecting = false;
  Point windowStart;  // surface coordinates
};

}  // namespace quillane
