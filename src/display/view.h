// The view of one viewport: which window of the drawing it shows, zoom, pan and fitting, and the
// pan and zoom-window tool states. Operations change the view and report what the caller must do
// (redraw, status text, warning, pointer shape); nothing here draws or shows a message itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// The default window, also used after a failure and for an empty drawing.
inline constexpr Box kDefaultViewExtents{{-10.0, -10.0}, {10.0, 10.0}};

// Zoom factors: menu, toolbar and the C / V keys; the wheel.
inline constexpr double kZoomInFactor = 1.1;
inline constexpr double kZoomOutFactor = 0.91;
inline constexpr double kWheelZoomInFactor = 1.333;
inline constexpr double kWheelZoomOutFactor = 0.75;

inline constexpr const char* kViewResetWarning =
    "The view window has been reset due to an internal error";
inline constexpr const char* kPanPrompt = "Click and drag the viewport to pan";
inline constexpr const char* kZoomWindowPrompt = "Drag a window around the desired view area";

// The window is kept in 32-bit floats, as the viewport's coordinate system holds it. Because the
// viewport mirrors y about the window's centre, left/top/width/height read directly as the world
// window: x from left to left + width, y from top to top + height.
class View {
 public:
  View();

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }

  // Derived from the window by UpdateViewMetrics.
  Point ViewCenter() const { return viewCenter_; }
  // Drawing units per screen pixel; always positive and finite.
  double UnitsPerPixel() const { return unitsPerPixel_; }

  // The box the zoom limits are taken from (the last fitted extents).
  const Box& ViewExtents() const { return viewExtents_; }
  void SetViewExtents(const Box& extents) { viewExtents_ = extents; }

  // Sets the window as given and recomputes the metrics; no aspect correction.
  void SetWindow(float left, float top, float width, float height);

  // The viewport was resized: the centre and the units per pixel are kept, so the drawing keeps
  // its scale and shape and more or less of it shows. A viewport without a size before keeps the
  // window as it is.
  void SetViewportSize(int pixelWidth, int pixelHeight);

  // Recomputes ViewCenter and UnitsPerPixel from the window.
  void UpdateViewMetrics();

 private:
  float left_ = -10.0f;
  float top_ = -10.0f;
  float width_ = 20.0f;
  float height_ = 20.0f;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  Point viewCenter_;
  double unitsPerPixel_ = 1.0;
  Box viewExtents_ = kDefaultViewExtents;
};

// ---- Mapping ----
// The viewport's own vertical coordinate v grows downwards from Top to Top + Height; world y is
// its mirror about the centre: y = 2·Yc − v. The same formula maps both ways.
Point SurfaceToWorld(const View& view, Point surface);
Point WorldToSurface(const View& view, Point world);
// Pixel (0, 0) is the viewport's upper-left corner.
Point PixelToWorld(const View& view, double pixelX, double pixelY);
Point WorldToPixel(const View& view, Point world);

// ---- What the caller must do after an operation ----

enum class ViewCursor {
  kUnchanged,
  kDefault,
  kPan,
  kCrosshair,
};

struct ViewResult {
  bool redraw = false;
  bool restartPlot = false;                  // abandon a redraw pass in progress first
  std::optional<std::string> statusMessage;  // new text of the message pane ("" clears it)
  std::string warning;                       // a warning box to show, empty for none
  ViewCursor cursor = ViewCursor::kUnchanged;
};

// ---- Window operations ----

// Shows at least the rectangle, centred, with the viewport's aspect ratio. Both sizes 0 (or a
// negative or non-finite request) is ignored; one size 0 is taken as 0.001.
void SetViewWindow(View& view, double left, double bottom, double width, double height);

// Zooms by `factor` (above 1 shows less) about (x, y), keeping that world point under the same
// pixel; x or y exactly 0 zooms about the view centre. The width and height stay between
// ViewExtents' diagonal / 200 (at least 0.02) and 20 × the diagonal (at most 16383). No redraw;
// a failure resets the view and returns the warning.
ViewResult CalcZoom(View& view, double factor, double x, double y);

// CalcZoom, then redraw.
ViewResult ZoomAbout(View& view, double factor, double x, double y);

// Fits the extents with a 2.5 % margin on every side; ViewExtents becomes `extents`. A box of no
// size (an empty list or one point) gives the default window centred on (0, 0). The status
// message reports the four extents.
ViewResult ZoomWindowExtents(View& view, const Box& extents);

// As ZoomWindowExtents, but the fitted box (and ViewExtents) always covers the character box
// (0, 0)–(characterWidth, 21). The message reports the entities' own extents.
ViewResult ZoomWindowCharacter(View& view, const Box& entityExtents, double characterWidth);

// "X Minus = …, X Plus = …, Y Minus = …, Y Plus = …".
std::string ExtentsMessage(const Box& extents);

// Fits the window dragged between two viewport positions (x, vertical surface coordinate), in
// either order. A drag with no width or no height does nothing.
ViewResult ZoomToWindow(View& view, Point firstCorner, Point secondCorner);

// Moves the window so that (x, y) is at its centre; size unchanged; no redraw.
void CenterView(View& view, double x, double y);

// CenterView with a restarted redraw.
ViewResult PanTo(View& view, double x, double y);

// The default window and extents, with the warning.
ViewResult ResetView(View& view);

// A wheel value above 0 (rolled away from the user) zooms in by 1.333, any other value zooms out
// by 0.75, both about the pointer's world position. The value may be the raw wheel word (distance
// in its high 16 bits) or the toolkit's signed vertical delta: only its sign as a signed 32-bit
// number matters.
ViewResult MouseWheelRolled(View& view, std::int32_t wheelValue, Point pointerPosition);

// ---- Pan and zoom-window tools ----

// The two tools exclude each other; each stays on until toggled off or its drag ends.
struct ViewToolState {
  bool panActive = false;
  bool zoomWindowMode = false;
  bool zoomCornerSet = false;
};

// The pan tool: off when on; otherwise on, unless the zoom-window mode is on (then nothing).
ViewResult MnuPan(ViewToolState& tools);

// The zoom-window tool: turns a pending pan off and toggles the zoom-window mode.
ViewResult StartZoomWindow(ViewToolState& tools);

}  // namespace quillane
