// View window arithmetic. Every division is guarded: a minimised (zero-size) viewport, a window of
// no size or a non-finite request must never reach the window, and a zoom that would produce one
// resets the view instead.
#include "display/view.h"

#include <algorithm>
#include <cmath>

#include "model/character_set.h"
#include "model/numbers.h"

namespace quillane {
namespace {

// Zoom limits relative to the diagonal of the fitted extents, and the absolute ones.
constexpr double kMaxZoomDiagonals = 20.0;
constexpr double kMaxViewSize = 16383.0;
constexpr double kMinZoomDivisor = 200.0;
constexpr double kMinViewSize = 0.02;

// A request with one size 0 (a horizontal or vertical line) still needs a window of some height.
constexpr double kZeroSizeSubstitute = 0.001;

// Margin on every side of fitted extents, as a fraction of the box.
constexpr double kFitMargin = 0.025;

bool IsFinite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Width over height of the viewport; a viewport with no area (minimised, not yet laid out) is
// treated as square rather than dividing by zero.
double AspectRatio(const View& view) {
  if (view.PixelWidth() <= 0 || view.PixelHeight() <= 0) return 1.0;
  return static_cast<double>(view.PixelWidth()) / view.PixelHeight();
}

int PixelsOrOne(int pixels) {
  return pixels > 0 ? pixels : 1;
}

// Sets the window if it is usable; false leaves the view as it was.
bool TrySetWindow(View& view, double left, double top, double width, double height) {
  const float l = static_cast<float>(left);
  const float t = static_cast<float>(top);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (!IsFinite(l, t, w, h) || !(w > 0.0f) || !(h > 0.0f)) return false;
  view.SetWindow(l, t, w, h);
  return true;
}

void FitBox(View& view, const Box& box) {
  // Sizes as 32-bit floats, as the window holds them.
  const float w = static_cast<float>(std::fabs(box.max.x - box.min.x));
  const float h = static_cast<float>(std::fabs(box.max.y - box.min.y));
  const double minX = std::min(box.min.x, box.max.x);
  const double minY = std::min(box.min.y, box.max.y);
  const double width = (1.0 + 2.0 * kFitMargin) * w;
  const double height = (1.0 + 2.0 * kFitMargin) * h;
  if (width == 0.0 && height == 0.0) {
    const Box& d = kDefaultViewExtents;
    SetViewWindow(view, d.min.x, d.min.y, d.max.x - d.min.x, d.max.y - d.min.y);
    CenterView(view, 0.0, 0.0);
  } else {
    SetViewWindow(view, minX - kFitMargin * w, minY - kFitMargin * h, width, height);
  }
}

}  // namespace

// ---- View ----

View::View() {
  UpdateViewMetrics();
}

void View::SetWindow(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  UpdateViewMetrics();
}

void View::SetViewportSize(int pixelWidth, int pixelHeight) {
  pixelWidth = std::max(pixelWidth, 0);
  pixelHeight = std::max(pixelHeight, 0);
  // Keeping the window would stretch the picture to the new shape (circles turn into ellipses);
  // keeping the centre and the units per pixel shows more or less of the drawing instead. A
  // viewport that had no size yet has no scale to keep: its window stays until it is fitted.
  if (pixelWidth_ > 0 && pixelHeight_ > 0 && pixelWidth > 0 && pixelHeight > 0) {
    const double xPerPixel = static_cast<double>(width_) / pixelWidth_;
    const double yPerPixel = static_cast<double>(height_) / pixelHeight_;
    const double width = xPerPixel * pixelWidth;
    const double height = yPerPixel * pixelHeight;
    const double centerX = static_cast<double>(left_) + static_cast<double>(width_) / 2.0;
    const double centerY = static_cast<double>(top_) + static_cast<double>(height_) / 2.0;
    if (std::isfinite(width) && std::isfinite(height) && width > 0.0 && height > 0.0) {
      left_ = static_cast<float>(centerX - width / 2.0);
      top_ = static_cast<float>(centerY - height / 2.0);
      width_ = static_cast<float>(width);
      height_ = static_cast<float>(height);
    }
  }
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  UpdateViewMetrics();
}

void View::UpdateViewMetrics() {
  viewCenter_ = {static_cast<double>(left_) + static_cast<double>(width_) / 2.0,
                 static_cast<double>(top_) + static_cast<double>(height_) / 2.0};
  const double perPixel = static_cast<double>(width_) / PixelsOrOne(pixelWidth_);
  // Pick apertures, markers and the grid divide by this; keep the last good value otherwise.
  if (std::isfinite(perPixel) && perPixel > 0.0) unitsPerPixel_ = perPixel;
}

// ---- Mapping ----

Point SurfaceToWorld(const View& view, Point surface) {
  return {surface.x, 2.0 * view.ViewCenter().y - surface.y};
}

Point WorldToSurface(const View& view, Point world) {
  return SurfaceToWorld(view, world);
}

Point PixelToWorld(const View& view, double pixelX, double pixelY) {
  const double x = view.Left() + pixelX * view.Width() / PixelsOrOne(view.PixelWidth());
  const double v = view.Top() + pixelY * view.Height() / PixelsOrOne(view.PixelHeight());
  return SurfaceToWorld(view, {x, v});
}

Point WorldToPixel(const View& view, Point world) {
  const Point surface = WorldToSurface(view, world);
  return {(surface.x - view.Left()) * PixelsOrOne(view.PixelWidth()) / view.Width(),
          (surface.y - view.Top()) * PixelsOrOne(view.PixelHeight()) / view.Height()};
}

// ---- Window operations ----

void SetViewWindow(View& view, double left, double bottom, double width, double height) {
  if (!IsFinite(left, bottom, width, height) || width < 0.0 || height < 0.0) return;
  if (width == 0.0 && height == 0.0) return;
  if (width == 0.0) width = kZeroSizeSubstitute;
  if (height == 0.0) height = kZeroSizeSubstitute;
  const double a = AspectRatio(view);

  // Fit the width first; if the height then falls short, fit the height instead.
  double viewWidth = width;
  double viewHeight = width / a;
  double viewLeft = left;
  double viewTop = bottom - (width / a - height) / 2.0;
  if (height > static_cast<float>(viewHeight)) {
    viewHeight = height;
    viewWidth = height * a;
    viewLeft = left - (height * a - width) / 2.0;
    viewTop = bottom;
  }
  TrySetWindow(view, viewLeft, viewTop, viewWidth, viewHeight);
}

ViewResult CalcZoom(View& view, double factor, double x, double y) {
  const double W = view.Width();
  const double H = view.Height();
  if (!(W > 0.0 && H > 0.0)) return ResetView(view);
  // Where (x, y) sits in the window, as fractions, so it can stay under the same pixel.
  const double a = (x - view.Left()) / W;
  const double b = (y - view.Top()) / H;
  double w = W / factor;
  double h = H / factor;

  const Box& extents = view.ViewExtents();
  const double diagonal = std::hypot(extents.max.x - extents.min.x, extents.max.y - extents.min.y);
  double upper = kMaxZoomDiagonals * diagonal;
  if (!(upper > 0.0 && upper <= kMaxViewSize)) upper = kMaxViewSize;
  double lower = diagonal / kMinZoomDivisor;
  if (!(lower >= kMinViewSize)) lower = kMinViewSize;

  // Clamped in this order; the negated comparisons also catch a NaN size.
  if (!(w >= lower)) {
    w = lower;
    h = lower * H / W;
  }
  if (w > upper) {
    w = upper;
    h = upper * H / W;
  }
  if (!(h >= lower)) {
    w = lower * W / H;
    h = lower;
  }
  if (h > upper) {
    w = upper * W / H;
    h = upper;
  }

  view.UpdateViewMetrics();
  double left;
  double top;
  // The menu and toolbar pass (0, 0) for "about the centre"; a pointer exactly on an axis is
  // taken the same way.
  if (x != 0.0 && y != 0.0) {
    left = x - w * a;
    top = y - h * b;
  } else {
    left = view.ViewCenter().x - w / 2.0;
    top = view.ViewCenter().y - h / 2.0;
  }
  if (!TrySetWindow(view, left, top, w, h)) return ResetView(view);
  return {};
}

ViewResult ZoomAbout(View& view, double factor, double x, double y) {
  ViewResult result = CalcZoom(view, factor, x, y);
  result.redraw = true;
  return result;
}

std::string ExtentsMessage(const Box& extents) {
  return "X Minus = " + FormatNumber(extents.min.x, kCoordinatePattern) +
         ", X Plus = " + FormatNumber(extents.max.x, kCoordinatePattern) +
         ", Y Minus = " + FormatNumber(extents.min.y, kCoordinatePattern) +
         ", Y Plus = " + FormatNumber(extents.max.y, kCoordinatePattern);
}

ViewResult ZoomWindowExtents(View& view, const Box& extents) {
  view.SetViewExtents(extents);
  FitBox(view, extents);
  ViewResult result;
  result.statusMessage = ExtentsMessage(extents);
  result.redraw = true;
  return result;
}

ViewResult ZoomWindowCharacter(View& view, const Box& entityExtents, double characterWidth) {
  // The character box (0, 0)–(width, 21) is always in view, however little is drawn.
  Box box = entityExtents;
  if (box.min.x > 0.0) box.min.x = 0.0;
  if (box.max.x < characterWidth) box.max.x = characterWidth;
  if (box.min.y > 0.0) box.min.y = 0.0;
  if (box.max.y < kCharacterHeight) box.max.y = kCharacterHeight;
  view.SetViewExtents(box);
  FitBox(view, box);
  ViewResult result;
  result.statusMessage = ExtentsMessage(entityExtents);
  result.redraw = true;
  return result;
}

ViewResult ZoomToWindow(View& view, Point firstCorner, Point secondCorner) {
  const double w = std::fabs(firstCorner.x - secondCorner.x);
  const double h = std::fabs(firstCorner.y - secondCorner.y);
  if (w == 0.0 || h == 0.0) return {};
  const Point first = SurfaceToWorld(view, firstCorner);
  const Point second = SurfaceToWorld(view, secondCorner);
  SetViewWindow(view, std::min(first.x, second.x), std::min(first.y, second.y), w, h);
  ViewResult result;
  result.redraw = true;
  return result;
}

void CenterView(View& view, double x, double y) {
  const double left = view.Left() - ((view.Left() + view.Width() / 2.0) - x);
  const double top = view.Top() - ((view.Top() + view.Height() / 2.0) - y);
  const float l = static_cast<float>(left);
  const float t = static_cast<float>(top);
  if (std::isfinite(l) && std::isfinite(t)) view.SetWindow(l, t, view.Width(), view.Height());
  view.UpdateViewMetrics();
}

ViewResult PanTo(View& view, double x, double y) {
  CenterView(view, x, y);
  ViewResult result;
  result.restartPlot = true;
  result.redraw = true;
  return result;
}

ViewResult ResetView(View& view) {
  view.SetViewExtents(kDefaultViewExtents);
  const Box& d = kDefaultViewExtents;
  SetViewWindow(view, d.min.x, d.min.y, d.max.x - d.min.x, d.max.y - d.min.y);
  ViewResult result;
  result.warning = kViewResetWarning;
  result.redraw = true;
  return result;
}

ViewResult MouseWheelRolled(View& view, std::int32_t wheelValue, Point pointerPosition) {
  const double factor = wheelValue > 0 ? kWheelZoomInFactor : kWheelZoomOutFactor;
  return ZoomAbout(view, factor, pointerPosition.x, pointerPosition.y);
}

// ---- Pan and zoom-window tools ----

ViewResult MnuPan(ViewToolState& tools) {
  ViewResult result;
  if (tools.panActive) {
    tools.panActive = false;
    result.cursor = ViewCursor::kDefault;
    result.statusMessage = "";
  } else if (!tools.zoomWindowMode) {
    tools.panActive = true;
    result.cursor = ViewCursor::kPan;
    result.statusMessage = kPanPrompt;
  }
  return result;
}

ViewResult StartZoomWindow(ViewToolState& tools) {
  ViewResult result;
  tools.panActive = false;
  if (tools.zoomWindowMode) {
    tools.zoomWindowMode = false;
    tools.zoomCornerSet = false;
    result.cursor = ViewCursor::kDefault;
  } else {
    tools.zoomWindowMode = true;
    result.cursor = ViewCursor::kCrosshair;
  }
  result.statusMessage = kZoomWindowPrompt;
  return result;
}

}  // namespace quillane
