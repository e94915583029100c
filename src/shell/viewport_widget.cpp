// The viewport surface; for now it clears to the background colour.
#include "shell/viewport_widget.h"

#include <QPainter>

namespace quillane {

ViewportWidget::ViewportWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
}

void ViewportWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
}

}  // namespace quillane
