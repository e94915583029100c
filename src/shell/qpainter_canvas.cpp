// QPainter drawing for the Canvas port. Pixels are mapped here rather than through a painter
// transform so that 1-pixel pens stay on the raster engine's fast cosmetic path.
#include "shell/qpainter_canvas.h"

#include <QBrush>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace quillane {
namespace {

// Coordinates within this many pixels of the device go to Qt as they are; beyond it a segment
// is clipped first, because the rasteriser's fixed-point arithmetic overflows on coordinates in
// the millions (a long stroke seen at the deepest zoom).
constexpr double kSafePixelRange = 1.0e5;
// Clipped segments stop this far outside the device, so pen caps stay off-screen.
constexpr double kClipMargin = 16.0;

bool InSafeRange(const QPointF& p) {
  return std::fabs(p.x()) < kSafePixelRange && std::fabs(p.y()) < kSafePixelRange;
}

}  // namespace

QColor ToQColor(Rgb color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

Rgb FromQColor(const QColor& color) {
  return static_cast<Rgb>(color.red()) | (static_cast<Rgb>(color.green()) << 8) |
         (static_cast<Rgb>(color.blue()) << 16);
}

SurfaceWindow WindowOf(const View& view) {
  return {view.Left(), view.Top(), view.Width(), view.Height()};
}

QPainterCanvas::QPainterCanvas(QPainter& painter, const SurfaceWindow& window, int deviceWidth,
                               int deviceHeight)
    : painter_(painter),
      window_(window),
      deviceWidth_(std::max(deviceWidth, 0)),
      deviceHeight_(std::max(deviceHeight, 0)) {
  // A window of no size maps everything onto the device's corner instead of dividing by zero.
  scaleX_ = window_.width > 0.0 ? deviceWidth_ / window_.width : 0.0;
  scaleY_ = window_.height > 0.0 ? deviceHeight_ / window_.height : 0.0;
  if (!std::isfinite(scaleX_)) scaleX_ = 0.0;
  if (!std::isfinite(scaleY_)) scaleY_ = 0.0;
  pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
}

QPainterCanvas::QPainterCanvas(QPainter& painter, const View& view)
    : QPainterCanvas(painter, WindowOf(view), painter.device() ? painter.device()->width() : 0,
                     painter.device() ? painter.device()->height() : 0) {}

void QPainterCanvas::ApplyPen() {
  painter_.setPen(pen_);
}

void QPainterCanvas::SetPenColor(Rgb color) {
  pen_.setColor(ToQColor(color));
  ApplyPen();
}

void QPainterCanvas::SetPenWidth(int pixels) {
  pen_.setWidth(std::max(pixels, 1));
  ApplyPen();
}

void QPainterCanvas::SetDashStyle(DashStyle style) {
  pen_.setStyle(style == DashStyle::kDashDot ? Qt::DashDotLine : Qt::SolidLine);
  ApplyPen();
}

void QPainterCanvas::Clear(Rgb color) {
  painter_.fillRect(QRectF(0, 0, deviceWidth_, deviceHeight_), ToQColor(color));
}

void QPainterCanvas::DrawLine(Point from, Point to) {
  const Segment one{from, to};
  DrawLines({&one, 1});
}

bool QPainterCanvas::ClipToDevice(QPointF a, QPointF b, QLineF& out) const {
  // Liang–Barsky against the device rectangle widened by the margin.
  const double minX = -kClipMargin, maxX = deviceWidth_ + kClipMargin;
  const double minY = -kClipMargin, maxY = deviceHeight_ + kClipMargin;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0.0, t1 = 1.0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - minX, maxX - a.x(), a.y() - minY, maxY - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (!(q[i] >= 0.0)) return false;  // parallel and outside, or not a number
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (!(t0 <= t1)) return false;
  out = QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
  return true;
}

void QPainterCanvas::DrawLines(std::span<const Segment> lines) {
  // Plain stores into a buffer kept between calls: this runs for every line and chord drawn.
  if (lines_.size() < lines.size()) lines_.resize(lines.size());
  std::size_t count = 0;
  for (const Segment& s : lines) {
    const QPointF a = ToPixel(s.start);
    const QPointF b = ToPixel(s.end);
    if (InSafeRange(a) && InSafeRange(b)) {
      lines_[count++] = QLineF(a, b);
    } else if (ClipToDevice(a, b, lines_[count])) {
      ++count;
    }
  }
  if (count > 0) painter_.drawLines(lines_.data(), static_cast<int>(count));
}

void QPainterCanvas::DrawDots(std::span<const Point> dots) {
  // Filled squares of the pen width, left-top at the point: what a wide square-capped point would
  // cover, without going through the stroker for every dot.
  const int size = pen_.width();
  const QColor color = pen_.color();
  if (size <= 1) {
    points_.clear();
    for (const Point& d : dots) {
      const QPointF p = ToPixel(d);
      if (InSafeRange(p)) points_.push_back(p);
    }
    if (!points_.empty()) painter_.drawPoints(points_.data(), static_cast<int>(points_.size()));
    return;
  }
  rects_.clear();
  for (const Point& d : dots) {
    const QPointF p = ToPixel(d);
    if (!InSafeRange(p)) continue;
    rects_.emplace_back(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())),
                        size, size);
  }
  if (rects_.empty()) return;
  // Integer rectangles with no pen take the raster engine's plain fill path.
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(color);
  painter_.drawRects(rects_.data(), static_cast<int>(rects_.size()));
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
}

void QPainterCanvas::DrawRectangle(Point corner, Point oppositeCorner) {
  const QPointF a = ToPixel(corner);
  const QPointF b = ToPixel(oppositeCorner);
  if (!InSafeRange(a) || !InSafeRange(b)) return;  // markers are small: far away is off-screen
  painter_.drawRect(QRectF(a, b).normalized());
}

void QPainterCanvas::FillBox(Point corner, Point oppositeCorner, Rgb color) {
  const QPointF a = ToPixel(corner);
  const QPointF b = ToPixel(oppositeCorner);
  auto clamp = [](double v, double hi) { return std::clamp(v, -kClipMargin, hi + kClipMargin); };
  const QRectF box(QPointF(clamp(a.x(), deviceWidth_), clamp(a.y(), deviceHeight_)),
                   QPointF(clamp(b.x(), deviceWidth_), clamp(b.y(), deviceHeight_)));
  painter_.fillRect(box.normalized(), ToQColor(color));
}

void QPainterCanvas::DrawText(Point at, std::string_view text) {
  const QPointF p = ToPixel(at);
  if (!InSafeRange(p)) return;
  // Text in the program is 8-bit; Latin-1 covers the code page's letters for display.
  const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const QRectF area(p, QSizeF(deviceWidth_ + kSafePixelRange, deviceHeight_ + kSafePixelRange));
  painter_.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, shown);
}

}  // namespace quillane
