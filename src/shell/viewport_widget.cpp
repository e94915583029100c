// The viewport: persistent image plus overlay. Redraws are ordinary repaints: a request only marks
// the image stale and schedules a paint, so requests coalesce, a pan always ends on the view it
// reached, and nothing draws from inside another event's handling.
#include "shell/viewport_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "shell/qpainter_canvas.h"

namespace quillane {
namespace {

constexpr double kTagFontPoints = 9.75;

}  // namespace

ViewportWidget::ViewportWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
  // The snap tags are written in the viewport's font: a bold sans of 9.75 points, so "End" or
  // "Tan" reads at a glance on its coloured box.
  QFont tagFont;
  tagFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
  tagFont.setStyleHint(QFont::SansSerif);
  tagFont.setBold(true);
  tagFont.setPointSizeF(kTagFontPoints);
  setFont(tagFont);
  view_->SetViewportSize(width(), height());
}

void ViewportWidget::SetView(View* view) {
  view_ = view ? view : &ownView_;
  view_->SetViewportSize(width(), height());
  Redraw();
}

void ViewportWidget::SetScene(const EntityList* entities, const RenderOptions& options) {
  entities_ = entities;
  options_ = options;
  Redraw();
}

void ViewportWidget::SetOptions(const RenderOptions& options) {
  options_ = options;
  Redraw();
}

void ViewportWidget::Redraw() {
  imageStale_ = true;
  if (painting_) {
    // A request from inside a paint (an overlay callback) gets a paint of its own afterwards.
    QTimer::singleShot(0, this, [this] { update(); });
  } else {
    update();
  }
}

void ViewportWidget::DrawOnImage(const OverlayPainter& painter) {
  if (!imageStale_ && image_.size() == size() && !image_.isNull()) {
    QPainter imagePainter(&image_);
    imagePainter.setFont(font());
    QPainterCanvas canvas(imagePainter, *view_);
    painter(canvas, *view_);
  }
  update();
}

void ViewportWidget::SetOverlay(OverlayPainter painter) {
  overlay_ = std::move(painter);
  update();
}

void ViewportWidget::ClearOverlay() {
  if (!overlay_) return;
  overlay_ = nullptr;
  update();
}

const QImage& ViewportWidget::PersistentImage() {
  if (imageStale_ || image_.size() != size()) RenderPersistentImage();
  return image_;
}

void ViewportWidget::RenderPersistentImage() {
  imageStale_ = false;
  if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
  if (image_.isNull()) return;  // no area to draw on
  QPainter painter(&image_);
  painter.setFont(font());
  QPainterCanvas canvas(painter, *view_);
  static const EntityList kNoEntities;
  const PlotResult result =
      PlotViewport(canvas, *view_, entities_ ? *entities_ : kNoEntities, options_);
  options_.gridX = result.grid.x;
  options_.gridY = result.grid.y;
}

void ViewportWidget::paintEvent(QPaintEvent*) {
  painting_ = true;
  const QImage& image = PersistentImage();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
  if (overlay_) {
    QPainterCanvas canvas(painter, *view_);
    overlay_(canvas, *view_);
  }
  painting_ = false;
}

void ViewportWidget::resizeEvent(QResizeEvent* event) {
  view_->SetViewportSize(event->size().width(), event->size().height());
  imageStale_ = true;
  emit ViewportResized();
  QWidget::resizeEvent(event);
}

}  // namespace quillane
