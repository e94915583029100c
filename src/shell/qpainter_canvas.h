// The Canvas port on a QPainter: the viewport's image, and later the print preview and the
// printer. Surface units are mapped onto the device's pixels through the view's window.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <vector>

#include "display/canvas.h"
#include "display/view.h"

namespace quillane {

// Settings colours keep red in the low byte.
QColor ToQColor(Rgb color);
Rgb FromQColor(const QColor& color);

// The part of the surface a device shows, in surface units (x right, y down).
struct SurfaceWindow {
  double left = 0.0;
  double top = 0.0;
  double width = 1.0;
  double height = 1.0;
};

SurfaceWindow WindowOf(const View& view);

class QPainterCanvas : public Canvas {
 public:
  // Draws on the painter's device, `window` filling `deviceWidth` × `deviceHeight` pixels.
  QPainterCanvas(QPainter& painter, const SurfaceWindow& window, int deviceWidth, int deviceHeight);
  // The view's window onto the whole of the painter's device.
  QPainterCanvas(QPainter& painter, const View& view);

  void SetPenColor(Rgb color) override;
  void SetPenWidth(int pixels) override;
  void SetDashStyle(DashStyle style) override;

  void Clear(Rgb color) override;
  void DrawLine(Point from, Point to) override;
  void DrawLines(std::span<const Segment> lines) override;
  void DrawDots(std::span<const Point> dots) override;
  void DrawRectangle(Point corner, Point oppositeCorner) override;
  void FillBox(Point corner, Point oppositeCorner, Rgb color) override;
  void DrawText(Point at, std::string_view text) override;

  QPointF ToPixel(Point surface) const {
    return {(surface.x - window_.left) * scaleX_, (surface.y - window_.top) * scaleY_};
  }

 private:
  void ApplyPen();
  // Appends the part of the segment a generous band around the device can show; false when none.
  bool ClipToDevice(QPointF a, QPointF b, QLineF& out) const;

  QPainter& painter_;
  SurfaceWindow window_;
  int deviceWidth_;
  int deviceHeight_;
  double scaleX_;
  double scaleY_;
  QPen pen_;
  std::vector<QLineF> lines_;  // reused between calls
  std::vector<QPointF> points_;
  std::vector<QRect> rects_;
};

}  // namespace quillane
