// The Export Text window. Laying out and ordering a page of text takes a few milliseconds, so
// the preview follows every keystroke.
#include "shell/export_text_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <iterator>

#include "model/file_io.h"
#include "model/file_names.h"
#include "output/stroke_files.h"
#include "output/text_job_settings.h"
#include "shell/resolution_dialog.h"
#include "shell/text_encoding.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

// Ties a combo caption to its format and file filter. Job() and ShowJob() use the combo index as
// the enum value, and Export() reads this array at that index, so entry i must hold the format
// whose value is i.
struct FormatChoice {
  const char* caption;
  StrokeFileFormat format;
  const char* filter;
};

// Each filter is pairs of description and pattern separated by '|'; Export() passes it to the file
// question and takes the default extension from it with FilterExtension.
constexpr FormatChoice kFormats[] = {
    {"SVG drawing (.svg)", StrokeFileFormat::kSvg,
     "SVG Drawing (*.svg)|*.svg|All Files (*.*)|*.*|"},
    {"DXF drawing (.dxf)", StrokeFileFormat::kDxf,
     "DXF Drawing (*.dxf)|*.dxf|All Files (*.*)|*.*|"},
    {"G-code (.nc)", StrokeFileFormat::kGcode,
     "G-code (*.nc *.gcode *.ngc)|*.nc;*.gcode;*.ngc|All Files (*.*)|*.*|"},
    {"HPGL (.plt)", StrokeFileFormat::kHpgl,
     "HPGL (*.plt *.hpgl)|*.plt;*.hpgl|All Files (*.*)|*.*|"},
};

// A spin box with its object name, range, decimals and unit suffix set in one call.
QDoubleSpinBox* Spin(QWidget* parent, const char* name, double low, double high, int decimals,
                     const QString& suffix) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(low, high);
  spin->setDecimals(decimals);
  spin->setSuffix(suffix);
  return spin;
}

// One decimal and the unit: 12.345 becomes "12.3 mm".
std::string Millimetres(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f mm", value);
  return buffer;
}

}  // namespace

// The widgets are built first, then the saved job is shown, and only then are the change signals
// connected, so filling in the stored values does not trigger a refresh, and a save, once per
// field.
ExportTextDialog::ExportTextDialog(SetSource set, FileAsker askFile, Reporter report,
                                   SettingsStore& settings, QWidget* parent)
    : QDialog(parent),
      set_(std::move(set)),
      askFile_(std::move(askFile)),
      report_(std::move(report)),
      settings_(settings) {
  setObjectName("frmExportText");
  setWindowTitle(tr("Export Text"));
  auto* layout = new QVBoxLayout(this);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("txtExportText");
  text_->setPlaceholderText(tr("Type the text to export; Enter starts a new line"));
  // Tab moves to the next control instead of typing a tab into the text.
  text_->setTabChangesFocus(true);
  // The text box stays at most five lines high plus a small frame allowance.
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 5 + 12);
  layout->addWidget(text_);

  // Layout on the left, the machine on the right.
  auto* columns = new QHBoxLayout;
  auto* page = new QFormLayout;
  auto* machine = new QFormLayout;
  columns->addLayout(page);
  columns->addLayout(machine);
  layout->addLayout(columns);

  height_ = Spin(this, "spnExportHeight", 0.1, 2000.0, 1, tr(" mm"));
  page->addRow(tr("&Height:"), height_);
  align_ = new QComboBox(this);
  align_->setObjectName("cmbExportAlign");
  align_->addItems({tr("Left"), tr("Centre"), tr("Right")});
  page->addRow(tr("&Alignment:"), align_);
  origin_ = new QComboBox(this);
  origin_->setObjectName("cmbExportOrigin");
  origin_->addItems({tr("First base line"), tr("Top left corner"), tr("Bottom left corner")});
  page->addRow(tr("(0,0) &at:"), origin_);
  letterSpacing_ = Spin(this, "spnExportLetterSpacing", -100.0, 1000.0, 2, tr(" mm"));
  page->addRow(tr("&Letter spacing:"), letterSpacing_);
  // Line spacing is a factor of the letter height, not a length.
  lineSpacing_ = Spin(this, "spnExportLineSpacing", 0.1, 20.0, 2, tr(" \u00d7 height"));
  page->addRow(tr("L&ine spacing:"), lineSpacing_);
  order_ = new QComboBox(this);
  order_->setObjectName("cmbExportOrder");
  order_->addItems({tr("Shortest pen travel"), tr("Font order")});
  page->addRow(tr("Stroke &order:"), order_);

  format_ = new QComboBox(this);
  format_->setObjectName("cmbExportFormat");
  for (const FormatChoice& choice : kFormats) format_->addItem(tr(choice.caption));
  machine->addRow(tr("&Format:"), format_);
  arcs_ = new QComboBox(this);
  arcs_->setObjectName("cmbExportArcs");
  arcs_->addItems({tr("As arcs"), tr("As short lines")});
  machine->addRow(tr("A&rcs:"), arcs_);
  chord_ = Spin(this, "spnExportChord", 0.0001, 10.0, 4, tr(" mm"));
  machine->addRow(tr("&Chord tolerance:"), chord_);
  strokeWidth_ = Spin(this, "spnExportStrokeWidth", 0.001, 100.0, 3, tr(" mm"));
  machine->addRow(tr("SVG stroke &width:"), strokeWidth_);
  penUp_ = new QLineEdit(this);
  penUp_->setObjectName("txtExportPenUp");
  machine->addRow(tr("Pen &up:"), penUp_);
  penDown_ = new QLineEdit(this);
  penDown_->setObjectName("txtExportPenDown");
  machine->addRow(tr("Pen &down:"), penDown_);
  feed_ = Spin(this, "spnExportFeed", 0.001, 1e6, 1, tr(" /min"));
  machine->addRow(tr("F&eed:"), feed_);
  plungeFeed_ = Spin(this, "spnExportPlungeFeed", 0.0, 1e6, 1, tr(" /min"));
  // A plunge feed of 0, the minimum, shows this text in place of a number.
  plungeFeed_->setSpecialValueText(tr("as the pen-down line says"));
  machine->addRow(tr("&Plunge feed:"), plungeFeed_);
  dwell_ = Spin(this, "spnExportDwell", 0.0, 600000.0, 0, tr(" ms"));
  machine->addRow(tr("D&well after pen down:"), dwell_);
  inches_ = new QCheckBox(tr("I&nches (G20)"), this);
  inches_->setObjectName("chkExportInches");
  machine->addRow(QString(), inches_);
  returnHome_ = new QCheckBox(tr("Return &home at the end"), this);
  returnHome_->setObjectName("chkExportReturnHome");
  machine->addRow(QString(), returnHome_);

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

  // Format-dependent controls are enabled to match the loaded job before any signal is connected.
  ShowJob(LoadTextJob(settings_));
  EnableForFormat();
  connect(text_, &QPlainTextEdit::textChanged, this, &ExportTextDialog::Refresh);
  for (QDoubleSpinBox* spin :
       {height_, letterSpacing_, lineSpacing_, chord_, strokeWidth_, feed_, plungeFeed_, dwell_})
    connect(spin, &QDoubleSpinBox::valueChanged, this, &ExportTextDialog::Refresh);
  for (QComboBox* box : {align_, origin_, order_, format_, arcs_})
    connect(box, &QComboBox::currentIndexChanged, this, &ExportTextDialog::Refresh);
  for (QLineEdit* edit : {penUp_, penDown_})
    connect(edit, &QLineEdit::textChanged, this, &ExportTextDialog::Refresh);
  for (QCheckBox* box : {inches_, returnHome_})
    connect(box, &QCheckBox::toggled, this, &ExportTextDialog::Refresh);
  // Format and arc changes also enable or disable the controls that depend on them; these
  // connections come after the Refresh ones, so the preview is rebuilt first.
  connect(format_, &QComboBox::currentIndexChanged, this, &ExportTextDialog::EnableForFormat);
  connect(arcs_, &QComboBox::currentIndexChanged, this, &ExportTextDialog::EnableForFormat);
  text_->setFocus();
}

void ExportTextDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The set may have changed while the window was hidden, so the preview is rebuilt on every show.
  Refresh();
  KeepOnScreen(this);
}

void ExportTextDialog::ShowJob(const TextJob& job) {
  height_->setValue(job.layout.height);
  align_->setCurrentIndex(static_cast<int>(job.layout.align));
  origin_->setCurrentIndex(static_cast<int>(job.layout.origin));
  letterSpacing_->setValue(job.layout.letterSpacing);
  lineSpacing_->setValue(job.layout.lineSpacing);
  // Font order is index 1; any other stroke order shows as index 0, shortest pen travel.
  order_->setCurrentIndex(job.order.order == StrokeOrder::kFont ? 1 : 0);
  format_->setCurrentIndex(static_cast<int>(job.format));
  arcs_->setCurrentIndex(static_cast<int>(job.arcs));
  chord_->setValue(job.chordTolerance);
  strokeWidth_->setValue(job.svg.strokeWidth);
  penUp_->setText(QString::fromStdString(job.gcode.penUp));
  penDown_->setText(QString::fromStdString(job.gcode.penDown));
  feed_->setValue(job.gcode.feed);
  plungeFeed_->setValue(job.gcode.plungeFeed);
  dwell_->setValue(job.gcode.dwellMs);
  inches_->setChecked(job.gcode.inches);
  returnHome_->setChecked(job.gcode.returnHome);
}

// Only the choices the chosen format uses can be changed.
void ExportTextDialog::EnableForFormat() {
  // currentIndex() is -1 when nothing is selected; the clamp turns that into index 0.
  const auto format = static_cast<StrokeFileFormat>(std::max(0, format_->currentIndex()));
  const bool gcode = format == StrokeFileFormat::kGcode;
  // The chord tolerance only matters when arcs are written as short lines, index 1.
  chord_->setEnabled(arcs_->currentIndex() == 1);
  strokeWidth_->setEnabled(format == StrokeFileFormat::kSvg);
  for (QWidget* w :
       std::initializer_list<QWidget*>{penUp_, penDown_, feed_, plungeFeed_, dwell_, inches_})
    w->setEnabled(gcode);
  // Returning home applies to G-code and HPGL output alone.
  returnHome_->setEnabled(gcode || format == StrokeFileFormat::kHpgl);
}

// Reads every control back into a job; the inverse of ShowJob.
TextJob ExportTextDialog::Job() const {
  TextJob job;
  job.layout.height = height_->value();
  job.layout.align = static_cast<TextAlign>(align_->currentIndex());
  job.layout.origin = static_cast<TextOrigin>(origin_->currentIndex());
  job.layout.letterSpacing = letterSpacing_->value();
  job.layout.lineSpacing = lineSpacing_->value();
  job.order.order = order_->currentIndex() == 0 ? StrokeOrder::kOptimized : StrokeOrder::kFont;
  job.format = static_cast<StrokeFileFormat>(std::max(0, format_->currentIndex()));
  job.arcs = static_cast<ArcOutput>(arcs_->currentIndex());
  job.chordTolerance = chord_->value();
  job.svg.strokeWidth = strokeWidth_->value();
  // A blank line would leave the machine's pen where it is: keep the default instead.
  if (!penUp_->text().trimmed().isEmpty()) job.gcode.penUp = penUp_->text().toStdString();
  if (!penDown_->text().trimmed().isEmpty()) job.gcode.penDown = penDown_->text().toStdString();
  job.gcode.feed = feed_->value();
  job.gcode.plungeFeed = plungeFeed_->value();
  job.gcode.dwellMs = dwell_->value();
  job.gcode.inches = inches_->isChecked();
  // One check box sets the return-home flag for both G-code and HPGL.
  job.gcode.returnHome = job.hpgl.returnHome = returnHome_->isChecked();
  return job;
}

// Builds the job from the controls, stores it, runs it on the set as it is now with the text
// converted to Windows-1252, and shows every stroke's pieces in the preview plus a summary.
void ExportTextDialog::Refresh() {
  const TextJob job = Job();
  SaveTextJob(settings_, job);
  // The result is kept so Export writes the same bytes the preview was built from.
  result_ = RunTextJob(set_(), ToWindows1252(text_->toPlainText()), job);
  EntityList drawn;
  for (const Stroke& stroke : result_.strokes)
    drawn.insert(drawn.end(), stroke.pieces.begin(), stroke.pieces.end());
  preview_->SetEntities(std::move(drawn));
  // Example: "12 strokes, drawing 345.6 mm, pen-up travel 78.9 mm".
  std::string summary = std::to_string(result_.strokes.size()) + " strokes, drawing " +
                        Millimetres(result_.drawingLength) + ", pen-up travel " +
                        Millimetres(result_.penUpTravel);
  // Characters the set lacks are counted and reported after the totals.
  if (result_.skippedCharacters > 0)
    summary += "; " + std::to_string(result_.skippedCharacters) + " characters not in the set";
  summary_->setText(QString::fromStdString(summary));
}

bool ExportTextDialog::Export() {
  // Rebuilds the result first, so the export matches the controls exactly.
  Refresh();
  if (result_.strokes.empty()) {
    // The second argument is true for the error messages and false for the success message below.
    report_("There is nothing to export: type a text whose characters the set has.", true);
    return false;
  }
  const FormatChoice& choice = kFormats[std::max(0, format_->currentIndex())];
  // An empty answer means the question was cancelled: nothing is written and nothing reported.
  const std::optional<std::string> asked = askFile_({true, "Export Text", choice.filter});
  if (!asked) return false;
  // A path typed without an extension gets the first one of the chosen filter.
  const std::string path = WithDefaultExtension(*asked, FilterExtension(choice.filter, 0));
  // A typed extension of another format asks for that format, as the batch tool reads it.
  if (const std::optional<StrokeFileFormat> typed = StrokeFormatForPath(path);
      typed && *typed != choice.format) {
    // Picks the combo entry of the typed format; the index change also updates the enabled
    // controls.
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
      if (kFormats[i].format == *typed) format_->setCurrentIndex(i);
    // Builds the bytes again, now in the typed format, before they are written.
    Refresh();
  }
  std::string error;
  // On failure the error text is appended to the message and nothing more is done.
  if (!WriteFileAtomically(path, result_.bytes, &error)) {
    report_("Error writing file!\r\n\r\n" + error, true);
    return false;
  }
  report_("Text written to " + path, false);
  return true;
}

}  // namespace quillane
