// The Export Text window. Laying out and ordering a page of text takes a few milliseconds, so
// the preview follows every keystroke.
#include "shell/export_text_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "model/file_io.h"
#include "shell/resolution_dialog.h"
#include "shell/text_encoding.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

struct FormatChoice {
  const char* caption;
  StrokeFileFormat format;
  const char* filter;
};

constexpr FormatChoice kFormats[] = {
    {"SVG drawing (.svg)", StrokeFileFormat::kSvg,
     "SVG Drawing (*.svg)|*.svg|All Files (*.*)|*.*|"},
    {"DXF drawing (.dxf)", StrokeFileFormat::kDxf,
     "DXF Drawing (*.dxf)|*.dxf|All Files (*.*)|*.*|"},
    {"G-code (.nc)", StrokeFileFormat::kGcode,
     "G-code (*.nc *.gcode *.ngc)|*.nc;*.gcode;*.ngc|All Files (*.*)|*.*|"},
};

std::string Millimetres(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f mm", value);
  return buffer;
}

}  // namespace

ExportTextDialog::ExportTextDialog(SetSource set, FileAsker askFile, Reporter report,
                                   QWidget* parent)
    : QDialog(parent),
      set_(std::move(set)),
      askFile_(std::move(askFile)),
      report_(std::move(report)) {
  setObjectName("frmExportText");
  setWindowTitle(tr("Export Text"));
  auto* layout = new QVBoxLayout(this);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("txtExportText");
  text_->setPlaceholderText(tr("Type the text to export; Enter starts a new line"));
  text_->setTabChangesFocus(true);
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 5 + 12);
  layout->addWidget(text_);

  auto* form = new QFormLayout;
  height_ = new QDoubleSpinBox(this);
  height_->setObjectName("spnExportHeight");
  height_->setRange(0.1, 2000.0);
  height_->setDecimals(1);
  height_->setValue(10.0);
  height_->setSuffix(tr(" mm"));
  form->addRow(tr("&Height:"), height_);
  align_ = new QComboBox(this);
  align_->setObjectName("cmbExportAlign");
  align_->addItems({tr("Left"), tr("Centre"), tr("Right")});
  form->addRow(tr("&Alignment:"), align_);
  format_ = new QComboBox(this);
  format_->setObjectName("cmbExportFormat");
  for (const FormatChoice& choice : kFormats) format_->addItem(tr(choice.caption));
  form->addRow(tr("&Format:"), format_);
  order_ = new QComboBox(this);
  order_->setObjectName("cmbExportOrder");
  order_->addItems({tr("Shortest pen travel"), tr("Font order")});
  form->addRow(tr("Stroke &order:"), order_);
  layout->addLayout(form);

  preview_ = new OutlinePreview(this);
  preview_->setMinimumSize(420, 160);
  layout->addWidget(preview_, 1);
  summary_ = new QLabel(this);
  summary_->setObjectName("lblExportSummary");
  layout->addWidget(summary_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* exportButton = buttons->addButton(tr("&Export..."), QDialogButtonBox::ActionRole);
  exportButton->setObjectName("cmdExport");
  QPushButton* close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
  close->setObjectName("cmdClose");
  connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(text_, &QPlainTextEdit::textChanged, this, &ExportTextDialog::Refresh);
  connect(height_, &QDoubleSpinBox::valueChanged, this, &ExportTextDialog::Refresh);
  connect(align_, &QComboBox::currentIndexChanged, this, &ExportTextDialog::Refresh);
  connect(order_, &QComboBox::currentIndexChanged, this, &ExportTextDialog::Refresh);
  text_->setFocus();
}

void ExportTextDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Refresh();
  KeepOnScreen(this);
}

StrokeFileFormat ExportTextDialog::Format() const {
  const int index = std::max(0, format_->currentIndex());
  return kFormats[index].format;
}

void ExportTextDialog::Refresh() {
  TextOptions options;
  options.height = height_->value();
  options.align = static_cast<TextAlign>(align_->currentIndex());
  const TextLayoutResult laid =
      LayoutTextStrokes(set_(), ToWindows1252(text_->toPlainText()), options);
  PenOrderOptions order;
  order.order = order_->currentIndex() == 0 ? StrokeOrder::kOptimized : StrokeOrder::kFont;
  strokes_ = OrderStrokes(laid.strokes, order);
  EntityList drawn;
  for (const Stroke& stroke : strokes_)
    drawn.insert(drawn.end(), stroke.pieces.begin(), stroke.pieces.end());
  preview_->SetEntities(std::move(drawn));
  std::string summary = std::to_string(strokes_.size()) + " strokes, drawing " +
                        Millimetres(DrawingLength(strokes_)) + ", pen-up travel " +
                        Millimetres(PenUpTravel(strokes_, order.home));
  if (laid.skippedCharacters > 0)
    summary += "; " + std::to_string(laid.skippedCharacters) + " characters not in the set";
  summary_->setText(QString::fromStdString(summary));
}

bool ExportTextDialog::Export() {
  Refresh();
  if (strokes_.empty()) {
    report_("There is nothing to export: type a text whose characters the set has.", true);
    return false;
  }
  const FormatChoice& choice = kFormats[std::max(0, format_->currentIndex())];
  const std::optional<std::string> path = askFile_({true, "Export Text", choice.filter});
  if (!path) return false;
  std::string bytes;
  switch (choice.format) {
    case StrokeFileFormat::kSvg:
      bytes = WriteStrokesSvg(strokes_, {});
      break;
    case StrokeFileFormat::kDxf:
      bytes = WriteStrokesDxf(strokes_);
      break;
    case StrokeFileFormat::kGcode:
      bytes = WriteStrokesGcode(strokes_, {});
      break;
  }
  std::string error;
  if (!WriteFileAtomically(*path, bytes, &error)) {
    report_("Error writing file!\r\n\r\n" + error, true);
    return false;
  }
  report_("Text written to " + *path, false);
  return true;
}

}  // namespace quillane
