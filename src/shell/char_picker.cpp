// The picker's table: column headers 0-F across, row headers 0-F down, the code's glyph in each
// cell (codes without a glyph are left blank but can still be picked).
#include "shell/char_picker.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "shell/text_encoding.h"

namespace quillane {
namespace {

constexpr int kCellPixels = 25;
constexpr const char* kHexDigits = "0123456789ABCDEF";

bool HasGlyph(int code) {
  return (code >= 33 && code <= 127) || (code >= 161 && code <= 255);
}

QLabel* Header(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(kCellPixels, kCellPixels);
  return label;
}

}  // namespace

CharPicker::CharPicker(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("frmCharPicker");
  setWindowTitle(tr("Character Picker"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(0);
  for (int i = 0; i < 16; ++i) {
    auto* column = Header(QString(QChar(kHexDigits[i])), this);
    column->setObjectName(QString("lblCol%1").arg(i));
    grid->addWidget(column, 0, i + 1);
    auto* row = Header(QString(QChar(kHexDigits[i])), this);
    row->setObjectName(QString("lblRow%1").arg(i));
    grid->addWidget(row, i + 1, 0);
  }
  QFont cellFont = font();
  cellFont.setPointSize(12);
  for (int code = 0; code < 256; ++code) {
    auto* cell = new QToolButton(this);
    cell->setObjectName(QString("lblChar%1").arg(code));
    cell->setAutoRaise(true);
    cell->setFixedSize(kCellPixels, kCellPixels);
    cell->setFont(cellFont);
    cell->setStyleSheet("QToolButton { color: blue; background: white; }");
    // A lone "&" would become a mnemonic marker in a button's text.
    if (HasGlyph(code))
      cell->setText(FromWindows1252(std::string(1, static_cast<char>(code))).replace("&", "&&"));
    cell->setToolTip(QString("0x%1  %2").arg(code, 2, 16, QChar('0')).toUpper().arg(code));
    connect(cell, &QToolButton::clicked, this, [this, code] { emit CharacterPicked(code); });
    grid->addWidget(cell, code / 16 + 1, code % 16 + 1);
  }
  setFixedSize(sizeHint());
}

QWidget* CharPicker::Cell(int code) const {
  return findChild<QWidget*>(QString("lblChar%1").arg(code));
}

}  // namespace quillane
