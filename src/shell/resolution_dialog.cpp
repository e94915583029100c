// The resolution dialog. The preview is traced again on every slider move: one glyph takes well
// under a millisecond, so dragging stays smooth.
#include "shell/resolution_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shell/window_placement.h"

namespace quillane {
namespace {

// Blank border, in pixels, kept on every side of the preview; paintEvent takes twice it off the
// width and the height before fitting the outline.
constexpr int kPreviewMargin = 12;

// Box around every entity's start and end points. The caller must pass a non-empty list, since the
// first entity seeds the box. An arc's centre and the curve between its ends are not counted.
QRectF Extents(const EntityList& entities) {
  double left = entities.front().start.x, right = left;
  double bottom = entities.front().start.y, top = bottom;
  for (const Entity& e : entities) {
    for (const Point& p : {e.start, e.end}) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
  }
  // The corners are given so that the QRectF's top edge holds the smallest drawing y and its
  // bottom edge the largest, so width and height come out positive.
  return QRectF(QPointF(left, bottom), QPointF(right, top));
}

}  // namespace

OutlinePreview::OutlinePreview(QWidget* parent) : QWidget(parent) {
  setObjectName("picResolutionPreview");
  setMinimumSize(160, 160);
  // With the Window colour set to white just below, the background is painted white before each
  // paintEvent, including when there is nothing to draw.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

void OutlinePreview::SetEntities(EntityList entities) {
  entities_ = std::move(entities);
  update();
}

void OutlinePreview::paintEvent(QPaintEvent*) {
  // Returns before Extents, which needs at least one entity.
  if (entities_.empty()) return;
  const QRectF box = Extents(entities_);
  // As large as fits both ways.
  const double roomX = std::max(width() - 2.0 * kPreviewMargin, 1.0);
  const double roomY = std::max(height() - 2.0 * kPreviewMargin, 1.0);
  // The smaller of the two fits wins, so the whole box fits both ways. In a 220 × 220 widget each
  // room is 196; a box 50 wide and 100 tall gives min(3.92, 1.96) = 1.96. The 1e-9 floor keeps a
  // box of zero width or height, such as a single vertical line, from dividing by zero.
  const double scale =
      std::min(roomX / std::max(box.width(), 1e-9), roomY / std::max(box.height(), 1e-9));
  // Centred, y up as in the drawing.
  const double offsetX = width() / 2.0 - scale * box.center().x();
  // The plus follows from map subtracting scale × y: the box's centre y lands on height / 2, and
  // larger drawing y goes up the screen.
  const double offsetY = height() / 2.0 + scale * box.center().y();
  auto map = [&](const Point& p) { return QPointF(offsetX + scale * p.x, offsetY - scale * p.y); };

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::red, 1.0));
  for (const Entity& e : entities_) {
    if (!e.IsArc()) {
      painter.drawLine(map(e.start), map(e.end));
      continue;
    }
    // The radius is measured from the start point only; the end point is used just for its angle.
    const double radius = std::hypot(e.start.x - e.center.x, e.start.y - e.center.y);
    const double from = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
    double to = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
    const bool clockwise = e.kind == EntityKind::kArcClockwise;
    // The sweep runs in the arc's own direction and is never zero or negative. From 0 to π/2 it is
    // π/2 counter-clockwise, but clockwise 0 − π/2 = −π/2 becomes 3π/2. Equal start and end give a
    // full circle of 2π.
    double sweep = clockwise ? from - to : to - from;
    if (sweep <= 0.0) sweep += 2.0 * M_PI;
    const QPointF c = map(e.center);
    const QRectF rect(c.x() - scale * radius, c.y() - scale * radius, 2 * scale * radius,
                      2 * scale * radius);
    // Qt's angles turn counter-clockwise on screen, which is counter-clockwise in the drawing too
    // once y is flipped.
    QPainterPath path;
    // Moves the path to the arc's start, so arcTo does not draw a line to it from the path's
    // origin.
    path.arcMoveTo(rect, from * 180.0 / M_PI);
    // A negative span makes Qt sweep clockwise.
    path.arcTo(rect, from * 180.0 / M_PI, (clockwise ? -sweep : sweep) * 180.0 / M_PI);
    painter.drawPath(path);
  }
}

ResolutionDialog::ResolutionDialog(const TraceChoice& initial, Tracer tracer, QWidget* parent)
    : QDialog(parent), tracer_(std::move(tracer)) {
  setObjectName("frmResolution");
  setWindowTitle(tr("Character Resolution"));
  auto* layout = new QVBoxLayout(this);

  preview_ = new OutlinePreview(this);
  layout->addWidget(preview_, 1);

  auto* row = new QHBoxLayout;
  auto* coarse = new QLabel(tr("Coarse"), this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("sldResolution");
  slider_->setRange(0, 100);
  slider_->setSingleStep(1);
  slider_->setPageStep(10);
  // The initial value is set before the valueChanged connection further down, so it starts no
  // trace before count_ exists.
  slider_->setValue(initial.resolution);
  slider_->setAccessibleName(tr("Character resolution"));
  auto* fine = new QLabel(tr("Fine"), this);
  value_ = new QLabel(this);
  value_->setObjectName("lblResolution");
  // Wide enough for the widest value, "100", so the row does not shift as the number changes.
  value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance("100") + 4);
  row->addWidget(coarse);
  row->addWidget(slider_, 1);
  row->addWidget(fine);
  row->addWidget(value_);
  layout->addLayout(row);

  auto* kinds = new QHBoxLayout;
  outlines_ = new QRadioButton(tr("O&utlines"), this);
  outlines_->setObjectName("optOutlines");
  centreLines_ = new QRadioButton(tr("C&entre lines"), this);
  centreLines_->setObjectName("optCentreLines");
  (initial.centreLines ? centreLines_ : outlines_)->setChecked(true);
  kinds->addWidget(outlines_);
  kinds->addWidget(centreLines_);
  kinds->addStretch(1);
  layout->addLayout(kinds);

  count_ = new QLabel(this);
  count_->setObjectName("lblResolutionLines");
  layout->addWidget(count_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdOk");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("cmdCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Moving, clicking or scrolling the slider all end in a value change.
  connect(slider_, &QSlider::valueChanged, this, [this] { Trace(); });
  // The two radio buttons exclude each other, so every change of kind toggles centreLines_. One
  // connection therefore catches it, and the preview is traced only once.
  connect(centreLines_, &QRadioButton::toggled, this, [this] { Trace(); });
  // Fills the value label, the line count and the preview before the dialog is shown.
  Trace();
  slider_->setFocus();
}

int ResolutionDialog::Resolution() const {
  return slider_->value();
}

TraceChoice ResolutionDialog::Choice() const {
  return TraceChoice(slider_->value(), centreLines_->isChecked());
}

void ResolutionDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen(this);
}

void ResolutionDialog::Trace() {
  value_->setText(QString::number(slider_->value()));
  // Without a tracer the list is empty and the count label shows the no-outline message.
  EntityList traced = tracer_ ? tracer_(Choice()) : EntityList{};
  count_->setText(traced.empty() ? tr("The capital A has no outline in this font.")
                                 : tr("%n lines at this resolution", nullptr, int(traced.size())));
  preview_->SetEntities(std::move(traced));
}

}  // namespace quillane
