// The print preview window: its layout rule, its remembered placement, and the Print, Setup and
// Save to File buttons. With no printer installed, Print offers to save the page as a PDF file
// rather than failing; a failed save says why.
#include "shell/print_preview_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "model/file_names.h"
#include "model/settings_store.h"
#include "shell/page_output.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

// Twips are 1/1440 inch. ToPixels and ToTwips convert through the screen's logical dots per inch,
// so at 96 dpi 1440 twips is 96 pixels.
constexpr double kTwipsPerInch = 1440.0;
// This is the height of the button row. At 96 dpi LayoutBox makes it 600 * 96 / 1440 = 40 pixels
// tall, and the preview box is placed in the space left.
constexpr double kButtonRowTwips = 600.0;
// Each entry is a caption and a pattern separated by bars. SaveToFile takes the default extension
// from entry 0 of this filter.
constexpr const char* kSaveFilter =
    "PNG Image File (*.png)|*.png|Bitmap Image File (*.bmp)|*.bmp|PDF Document (*.pdf)|*.pdf|"
    "All Files (*.*)|*.*|";
// Only PrintToPdfInstead uses this filter, and it gives the typed name "pdf" as its default
// extension.
constexpr const char* kPdfFilter = "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*|";
// PrintToPdfInstead asks this with Yes and No buttons. Any answer but Yes ends the print and saves
// nothing.
constexpr const char* kOfferPdf =
    "No printer is installed.\r\n\r\nSave the page as a PDF file instead?";

// File names from AskFileName arrive as std::string in the local 8-bit encoding. The explicit size
// makes the conversion cover the whole string.
QString FromLocal(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// Any value other than kLandscape maps to portrait, including the default of a PrinterChoice.
QPageLayout::Orientation QtOrientation(int orientation) {
  return orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The box the preview draws in: the page's window mapped onto the box, whatever its shape.
class PreviewBoxWidget : public QWidget {
 public:
  // The widget keeps references to the dialog and to the dialog's scene_, so it must not outlive
  // the dialog. The constructor makes it a child of the dialog.
  PreviewBoxWidget(const PrintPreviewDialog& dialog, const PrintScene& scene, QWidget* parent)
      : QWidget(parent), dialog_(dialog), scene_(scene) {
    setObjectName("PictureBox1");
    // With an opaque paint event, Qt does not erase the background before paintEvent, so every
    // pixel of the box is left to PaintPage.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Page is asked for again on every paint, so a new orientation or printer shows at the next
    // update.
    const PageWindow page = dialog_.Page();
    // Black and white is also read from the dialog each time. A tick in Setup therefore shows as
    // soon as box_->update() runs.
    PaintPage(painter, scene_, dialog_.BlackAndWhite(), PageSurface::kPreview, &page);
  }

 private:
  const PrintPreviewDialog& dialog_;
  const PrintScene& scene_;
};

}  // namespace

// The catalog's functions run each time names or the default are wanted, so Print and Setup see
// printers as they are at that moment.
PrinterCatalog SystemPrinters() {
  return {[] { return QPrinterInfo::availablePrinterNames(); },
          [] { return QPrinterInfo::defaultPrinterName(); }};
}

// The scene is moved into scene_ before box_ is made, because the box keeps a reference to scene_
// rather than to the argument.
PrintPreviewDialog::PrintPreviewDialog(PrintScene scene, SettingsStore& store, EditorUi& ui,
                                       PrinterCatalog printers, QWidget* parent)
    : QDialog(parent),
      scene_(std::move(scene)),
      store_(store),
      ui_(ui),
      printers_(std::move(printers)) {
  setObjectName("frmPrintPreview");
  setWindowTitle("Print Preview");
  setModal(true);

  // The button row is placed by LayoutBox rather than by a layout on the dialog, so the preview
  // box can be sized by its own rule below it.
  buttons_ = new QWidget(this);
  auto* row = new QHBoxLayout(buttons_);
  // This table lists the three action buttons. Each row's clicked signal connects to its member
  // function pointer.
  const struct {
    const char* name;
    const char* caption;
    void (PrintPreviewDialog::*action)();
  } buttons[] = {{"cmdPrint", "&Print", &PrintPreviewDialog::Print},
                 {"cmdSetup", "&Setup", &PrintPreviewDialog::Setup},
                 {"cmdSave", "S&ave to File", &PrintPreviewDialog::SaveToFile}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.caption, buttons_);
    button->setObjectName(b.name);
    // Turning off auto-default keeps a focused button from becoming the default that Enter
    // presses.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.action);
    row->addWidget(button);
  }
  // Pictures of the page at a printer's resolution, not the preview box's few hundred pixels.
  auto* dpiLabel = new QLabel("Picture &resolution:", buttons_);
  dpi_ = new QComboBox(buttons_);
  dpi_->setObjectName("cmbImageDpi");
  // Each entry stores its dpi as item data. ImageDpi reads that value back, and findData below
  // matches the saved value against it.
  for (const int dpi : kImageResolutions) dpi_->addItem(QString("%1 dpi").arg(dpi), dpi);
  dpiLabel->setBuddy(dpi_);
  row->addWidget(dpiLabel);
  row->addWidget(dpi_);
  auto* cancel = new QPushButton("&Cancel", buttons_);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(cancel);
  row->addStretch();
  box_ = new PreviewBoxWidget(*this, scene_, this);

  // The printer: the system's default, then the orientation and black and white the user printed
  // with last time.
  const QStringList installed = printers_.names();
  // The choice falls back from the default printer, if installed, to the first installed one, then
  // to empty. For example, a default "A" with only ["B","C"] installed gives "B".
  QString current = printers_.defaultName();
  if (!installed.contains(current)) current = installed.isEmpty() ? QString() : installed.front();
  // With no printers, printer_ keeps its own name. The empty choice_.printerName then makes
  // CurrentLayout use DefaultPageLayout.
  if (!current.isEmpty()) printer_.setPrinterName(current);
  choice_.printerName = current;
  const PrinterSettings saved = ReadPrinterSettings(store_);
  // A saved orientation wins. Without one, the printer's own page layout decides.
  choice_.orientation = saved.orientation.value_or(
      printer_.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait);
  blackAndWhite_ = saved.blackAndWhite;
  // findData gives -1 for a saved dpi that is not in the list, and max with 0 then picks the first
  // entry.
  dpi_->setCurrentIndex(std::max(0, dpi_->findData(saved.imageDpi)));
  printer_.setPageOrientation(QtOrientation(choice_.orientation));

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  // Placement is kept in twips, measured from the top-left of the available area. The size of that
  // area goes to ReadPrintPreviewPlacement with it.
  placement_ = ReadPrintPreviewPlacement(store_, ToTwips(available.width(), true),
                                         ToTwips(available.height(), false));
  // The twips are converted back to pixels and offset by the area's corner. RememberPlacement does
  // the inverse.
  setGeometry(QRect(available.topLeft() +
                        QPoint(ToPixels(placement_.left, true), ToPixels(placement_.top, false)),
                    QSize(ToPixels(placement_.width, true), ToPixels(placement_.height, false))));
}

// The dpi comes from the screen the dialog is on, else the primary screen, else 96. For example,
// 600 twips at 120 dpi is lround(50.0) = 50 pixels.
int PrintPreviewDialog::ToPixels(double twips, bool horizontal) const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const double dpi = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

// Unlike ToPixels, this also replaces a zero, negative or NaN dpi with 96, because dpi is the
// divisor here. For example, 100 pixels at 96 dpi is 1500 twips.
int PrintPreviewDialog::ToTwips(int pixels, bool horizontal) const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  double dpi = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
  if (!(dpi > 0.0)) dpi = 96.0;
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

// With no printer named, the layout comes from DefaultPageLayout. Otherwise the printer's layout
// is used with choice_'s orientation set over it.
QPageLayout PrintPreviewDialog::CurrentLayout() const {
  if (choice_.printerName.isEmpty()) return DefaultPageLayout(QtOrientation(choice_.orientation));
  QPageLayout layout = printer_.pageLayout();
  layout.setOrientation(QtOrientation(choice_.orientation));
  return layout;
}

PageWindow PrintPreviewDialog::Page() const {
  // The page window is built from the printable area in points, not the whole paper; its width and
  // height set the drawing's scale.
  const QRectF paper = CurrentLayout().paintRect(QPageLayout::Point);
  return SetPrinterScale(scene_.view, paper.width(), paper.height());
}

// The image has the box's size in pixels. A box of no size gives a null image, which is returned
// unpainted.
QImage PrintPreviewDialog::PreviewImage() const {
  QImage image(box_->size(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  QPainter painter(&image);
  const PageWindow page = Page();
  // This uses the same Page and black and white as paintEvent, so the image matches what the box
  // shows.
  PaintPage(painter, scene_, blackAndWhite_, PageSurface::kPreview, &page);
  return image;
}

void PrintPreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen(this);
  // The box is laid out once the window is shown, at the size it is shown at.
  LayoutBox();
}

void PrintPreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutBox();
}

void PrintPreviewDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // A move changes only left and top. RememberPlacement keeps them in placement_, which reaches
  // the store only in done.
  RememberPlacement();
}

void PrintPreviewDialog::LayoutBox() {
  // A minimised window's size is ignored, and the box keeps its last layout.
  if (isMinimized()) return;
  buttons_->setGeometry(0, 0, width(), ToPixels(kButtonRowTwips, false));
  const PageWindow page = Page();
  // Too small a window keeps the box where it was; it is redrawn there all the same.
  if (const auto box = PreviewBoxPlacement(page.width / page.height, ToTwips(width(), true),
                                           ToTwips(height(), false))) {
    box_->setGeometry(ToPixels(box->left, true), ToPixels(box->top, false),
                      ToPixels(box->width, true), ToPixels(box->height, false));
  }
  // Each layout also records the placement, so a resize ends up in placement_ as well.
  RememberPlacement();
  // The box is repainted even when its geometry stays the same, since a new orientation or black
  // and white changes the picture.
  box_->update();
}

void PrintPreviewDialog::RememberPlacement() {
  // Placement is recorded only for a visible window in its normal state. Closing from maximised
  // therefore keeps the last normal size and position.
  if (!isVisible() ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
    return;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect available = primary ? primary->availableGeometry() : QRect();
  const QRect inner = geometry();
  // Offsets are measured from the primary screen's available corner, the same corner the
  // constructor places the window from.
  placement_.left = ToTwips(inner.left() - available.left(), true);
  placement_.top = ToTwips(inner.top() - available.top(), false);
  placement_.width = ToTwips(inner.width(), true);
  placement_.height = ToTwips(inner.height(), false);
}

void PrintPreviewDialog::done(int result) {
  // Both Ok and Cancel pass through done, so the placement is written on every close.
  WritePrintPreviewPlacement(store_, placement_);
  // The picture resolution is kept whether or not a page was printed.
  PrinterSettings kept = ReadPrinterSettings(store_);
  kept.imageDpi = ImageDpi();
  WritePrinterSettings(store_, kept);
  QDialog::done(result);
}

void PrintPreviewDialog::Print() {
  // The settings of a print are kept for the next one, whichever way the page goes out.
  WritePrinterSettings(store_, {choice_.orientation, blackAndWhite_, ImageDpi()});
  // The printer list is asked for again here rather than taken from the constructor.
  if (printers_.names().isEmpty()) return PrintToPdfInstead();
  printer_.setPrinterName(choice_.printerName);
  printer_.setPageOrientation(QtOrientation(choice_.orientation));
  // A copies count of 0 means unset and prints one copy.
  printer_.setCopyCount(choice_.copies > 0 ? choice_.copies : 1);
  QPainter painter;
  // If begin fails, a warning names the printer and nothing is drawn.
  if (!painter.begin(&printer_)) {
    ui_.ShowMessage("The page could not be sent to the printer " +
                        choice_.printerName.toLocal8Bit().toStdString() + ".",
                    MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }
  // The printer surface gets no page window, unlike the preview and PreviewImage.
  PaintPage(painter, scene_, blackAndWhite_, PageSurface::kPrinter);
  painter.end();
}

void PrintPreviewDialog::PrintToPdfInstead() {
  // Declining, or closing the message box, ends the print with nothing saved.
  if (ui_.ShowMessage(kOfferPdf, MessageButtons::kYesNo, MessageIcon::kInformation) !=
      MessageAnswer::kYes)
    return;
  const std::optional<std::string> path = ui_.AskFileName({true, "Save As", kPdfFilter});
  if (!path) return;
  // The PDF is laid out with CurrentLayout, the same page size and orientation the preview shows.
  // An empty error string means the file was written.
  const std::string error = WritePagePdf(FromLocal(WithDefaultExtension(*path, "pdf")), scene_,
                                         CurrentLayout(), blackAndWhite_);
  if (!error.empty())
    ui_.ShowMessage("Error writing file!\r\n\r\n" + error, MessageButtons::kOk,
                    MessageIcon::kWarning);
}

void PrintPreviewDialog::Setup() {
  // Black and white goes through a callback so the preview repaints at each tick, before Ok. A
  // refused copies count is shown as a warning through ui_.
  PrintSetupDialog dialog(
      printers_.names(), choice_, blackAndWhite_,
      [this](bool on) {
        blackAndWhite_ = on;
        box_->update();
      },
      [this](const QString& why) {
        ui_.ShowMessage(why.toStdString(), MessageButtons::kOk, MessageIcon::kWarning);
      },
      this);
  // On Cancel, choice_ stays as it was. Black and white, already applied through the callback, is
  // not undone.
  if (dialog.exec() == QDialog::Accepted) {
    choice_ = dialog.Choice();
    // An empty name, from a list with no printers, leaves printer_'s name unchanged.
    if (!choice_.printerName.isEmpty()) printer_.setPrinterName(choice_.printerName);
    printer_.setPageOrientation(QtOrientation(choice_.orientation));
    printer_.setCopyCount(choice_.copies > 0 ? choice_.copies : 1);
  }
  // The box is laid out after either answer, because a new orientation reshapes it.
  LayoutBox();
}

void PrintPreviewDialog::SaveToFile() {
  const std::optional<std::string> path = ui_.AskFileName({true, "Save As", kSaveFilter});
  if (!path) return;
  // A name with no extension gets the filter's first one. The resulting suffix, in lower case,
  // then picks the format.
  const QString file = FromLocal(WithDefaultExtension(*path, FilterExtension(kSaveFilter, 0)));
  const QString suffix = QFileInfo(file).suffix().toLower();
  std::string error;
  // A "pdf" suffix goes through WritePagePdf. "bmp" is written as BMP, and any other suffix as
  // PNG.
  if (suffix == "pdf") {
    error = WritePagePdf(file, scene_, CurrentLayout(), blackAndWhite_);
  } else {
    // The picture is rendered at ImageDpi. A null image is reported as too large for memory.
    const QImage page = PageImage(scene_, CurrentLayout(), Page(), blackAndWhite_, ImageDpi());
    error = page.isNull() ? "the picture is too large for this computer's memory"
                          : WriteImageFile(file, page, suffix == "bmp" ? "BMP" : "PNG");
  }
  if (!error.empty())
    ui_.ShowMessage("Error writing file!\r\n\r\n" + error, MessageButtons::kOk,
                    MessageIcon::kWarning);
}

int PrintPreviewDialog::ImageDpi() const {
  // The result is the dpi stored on the selected entry. It is 0 if no entry is selected.
  return dpi_->currentData().toInt();
}

}  // namespace quillane
