// The picker's table: column headers 0-F across, row headers 0-F down, each code drawn from the
// set as it is now, so the table is a map of the font: empty grey cells are the codes still to
// design (they can be picked all the same).
#include "shell/char_picker.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/character_set.h"
#include "shell/text_encoding.h"

namespace quillane {
namespace {

// The cell edge in pixels, used for the header labels, the cells and the drawing scale; with the
// margin below it leaves 32 - 2 × 3 = 26 pixels for the strokes.
constexpr int kCellPixels = 32;
constexpr int kCellMargin = 3;
// A character's box reaches below the baseline for descenders.
constexpr double kBoxBottom = -7.0;
// Arcs are cut into chords of at most this angle: a full circle gets 32 chords, a quarter arc 8.
constexpr double kChordStep = std::numbers::pi / 16.0;
constexpr const char* kHexDigits = "0123456789ABCDEF";
// The current cell's colour wins over the defined and undefined shades; see paintEvent.
const QColor kDefinedBackground(Qt::white);
const QColor kUndefinedBackground(0xE4, 0xE4, 0xE4);
const QColor kCurrentBackground(0xFF, 0xF2, 0xB0);
const QColor kCurrentFrame(0x20, 0x50, 0xD0);
const QColor kStrokeColor(0x10, 0x10, 0x10);

QLabel* Header(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(kCellPixels, kCellPixels);
  return label;
}

// The points a pen passes through along an entity, arcs in chords fine enough for a small cell.
std::vector<Point> Trace(const Entity& e) {
  // A straight entity needs only its two end points.
  if (!e.IsArc()) return {e.start, e.end};
  const double radius = std::hypot(e.start.x - e.center.x, e.start.y - e.center.y);
  const double from = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
  const double to = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
  const double turn = 2.0 * std::numbers::pi;
  // Equal end points mean a full circle. Otherwise the counter-clockwise angle from start to end,
  // in [0, 2π): atan2 gives angles in [-π, π], so adding 4π keeps fmod's argument positive.
  // Example: from 0 to -π/2 gives 3π/2.
  double sweep = e.start == e.end ? turn : std::fmod(to - from + 2.0 * turn, turn);
  // A clockwise arc goes the other way round: 3π/2 becomes -π/2.
  if (e.kind == EntityKind::kArcClockwise) sweep -= turn;
  // A full clockwise circle would be 2π - 2π = 0 after the line above, so it is set to a whole
  // negative turn.
  if (e.start == e.end && e.kind == EntityKind::kArcClockwise) sweep = -turn;
  // At least two chords, even for a tiny sweep; a sweep of π/2 gives ceil(8) = 8.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / kChordStep)));
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    // steps + 1 points, so the first lies at the start angle and the last at from + sweep.
    const double a = from + sweep * i / steps;
    points.push_back({e.center.x + radius * std::cos(a), e.center.y + radius * std::sin(a)});
  }
  return points;
}

class PickerCell : public QToolButton {
 public:
  PickerCell(const CharPicker& picker, int code, QWidget* parent)
      : QToolButton(parent), picker_(picker), code_(code) {}

 protected:
  // The glyph is fetched from the source on every paint, so the cell always shows the set as it is
  // now.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const PickerGlyph glyph = picker_.Glyph(code_);
    const bool current = picker_.Current() == code_;
    painter.fillRect(rect(), current         ? kCurrentBackground
                             : glyph.defined ? kDefinedBackground
                                             : kUndefinedBackground);
    // The current cell gets a fixed blue frame; any other cell with keyboard focus gets the
    // palette's highlight colour.
    if (current || hasFocus()) {
      painter.setPen(QPen(current ? kCurrentFrame : palette().highlight().color(), 2));
      painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    // A code without strokes shows only its background.
    if (glyph.entities && !glyph.entities->empty())
      DrawStrokes(painter, *glyph.entities, glyph.width);
  }

 private:
  void DrawStrokes(QPainter& painter, const EntityList& entities, double width) const {
    std::vector<std::vector<Point>> traces;
    // The box of the character (advance width, baseline to cap height and descender) and every
    // stroke, so a glyph that leaves its box still shows whole.
    double left = std::min(0.0, width), right = std::max(0.0, width);
    double bottom = kBoxBottom, top = kCharacterHeight;
    for (const Entity& e : entities) {
      traces.push_back(Trace(e));
      for (const Point& p : traces.back()) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
      }
    }
    const double room = kCellPixels - 2.0 * kCellMargin;
    // The larger extent fills the room; the 1e-9 floor keeps an empty box from dividing by zero.
    // Example: a box 40 units tall gives 26 / 40 = 0.65 pixels per unit.
    const double scale = room / std::max({right - left, top - bottom, 1e-9});
    // The offsets centre the scaled box in the cell on both axes.
    const double offsetX = (kCellPixels - (right - left) * scale) / 2.0;
    const double offsetY = (kCellPixels - (top - bottom) * scale) / 2.0;
    QPainterPath path;
    for (const std::vector<Point>& trace : traces) {
      for (std::size_t i = 0; i < trace.size(); ++i) {
        // y grows downward on screen, so it is measured from the top of the box.
        const QPointF pixel(offsetX + (trace[i].x - left) * scale,
                            offsetY + (top - trace[i].y) * scale);
        // Each trace starts its own subpath, so separate entities are never joined by a line.
        if (i == 0)
          path.moveTo(pixel);
        else
          path.lineTo(pixel);
      }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kStrokeColor, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }

  // The cell holds no glyph of its own; it asks the picker for it on each paint.
  const CharPicker& picker_;
  const int code_;
};

}  // namespace

// A non-modal tool window, so editing can go on while it is open.
CharPicker::CharPicker(PickerSource source, QWidget* parent)
    : QDialog(parent, Qt::Tool), source_(std::move(source)) {
  setObjectName("frmCharPicker");
  setWindowTitle(tr("Character Picker"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(1);
  // Column header i goes to grid row 0, column i + 1, and row header i to row i + 1, column 0; the
  // corner cell stays empty.
  for (int i = 0; i < 16; ++i) {
    auto* column = Header(QString(QChar(kHexDigits[i])), this);
    column->setObjectName(QString("lblCol%1").arg(i));
    grid->addWidget(column, 0, i + 1);
    auto* row = Header(QString(QChar(kHexDigits[i])), this);
    row->setObjectName(QString("lblRow%1").arg(i));
    grid->addWidget(row, i + 1, 0);
  }
  // Code c sits at row c / 16 + 1 and column c % 16 + 1. Example: 65 lands under row header 4 and
  // column header 1.
  for (int code = 0; code < 256; ++code) {
    auto* cell = new PickerCell(*this, code, this);
    // Cell() finds the cell again by this name.
    cell->setObjectName(QString("lblChar%1").arg(code));
    cell->setFixedSize(kCellPixels, kCellPixels);
    // The character's name for screen readers and the tooltip; the cell itself shows the strokes.
    const QString character = FromWindows1252(std::string(1, static_cast<char>(code)));
    cell->setAccessibleName(character);
    // For code 65 the tooltip shows hex 41, decimal 65 and the character; codes below 32 and code
    // 127 show no character.
    cell->setToolTip(QString("0x%1  %2  %3")
                         .arg(code, 2, 16, QChar('0'))
                         .toUpper()
                         .arg(code)
                         .arg(code >= 32 && code != 127 ? character : QString()));
    // A click only emits the code; making it current is left to whoever handles the signal.
    connect(cell, &QToolButton::clicked, this, [this, code] { emit CharacterPicked(code); });
    grid->addWidget(cell, code / 16 + 1, code % 16 + 1);
  }
  setFixedSize(sizeHint());
}

QWidget* CharPicker::Cell(int code) const {
  // Returns null for a code that has no cell, such as the initial current value of -1.
  return findChild<QWidget*>(QString("lblChar%1").arg(code));
}

void CharPicker::SetCurrent(int code) {
  // current_ starts at -1, so the first call finds no old cell to repaint.
  if (code == current_) return;
  // The old cell is repainted so it loses its highlight.
  if (QWidget* old = Cell(current_)) old->update();
  current_ = code;
  if (QWidget* cell = Cell(current_)) cell->update();
}

void CharPicker::Refresh() {
  // A hidden picker skips the work; when it is shown its cells paint anyway and read the source
  // afresh.
  if (!isVisible()) return;
  for (int code = 0; code < 256; ++code) Cell(code)->update();
}

}  // namespace quillane
