// Page painting and file output. Files go through QSaveFile, so a failed or cancelled write
// leaves an existing file as it was.
#include "shell/page_output.h"

#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "shell/qpainter_canvas.h"

namespace quillane {
namespace {

// A PDF page in units of 1/96 inch: pens of 1 pixel come out a quarter millimetre wide, as on a
// pen plotter, while every coordinate stays a real number in the file.
constexpr int kPdfResolution = 96;
constexpr double kDefaultMarginMillimetres = 10.0;

std::string Text(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace

PageWindow PageWindowOf(const QPaintDevice& device, const View& screenView) {
  const double dpiX = device.physicalDpiX() > 0 ? device.physicalDpiX() : 1.0;
  const double dpiY = device.physicalDpiY() > 0 ? device.physicalDpiY() : 1.0;
  return SetPrinterScale(screenView, device.width() / dpiX, device.height() / dpiY);
}

void PaintPage(QPainter& painter, const PrintScene& scene, bool blackAndWhite, PageSurface surface,
               const PageWindow* window) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr) return;
  const View page = PageView(window ? *window : PageWindowOf(*device, scene.view), device->width(),
                             device->height());
  QPainterCanvas canvas(painter, page);
  if (surface == PageSurface::kPreview) {
    PlotPreview(canvas, page, scene, blackAndWhite);
  } else {
    PlotPrinter(canvas, page, scene, blackAndWhite);
  }
}

std::string WritePagePdf(const QString& path, const PrintScene& scene, const QPageLayout& layout,
                         bool blackAndWhite) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Text(file.errorString());
  {
    QPdfWriter writer(&file);
    writer.setCreator("Quillane Editor");
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return "the PDF page could not be started";
    }
    PaintPage(painter, scene, blackAndWhite, PageSurface::kPrinter);
    if (!painter.end()) {
      file.cancelWriting();
      return "the PDF page could not be finished";
    }
  }
  if (!file.commit()) return Text(file.errorString());
  return {};
}

std::string WriteImageFile(const QString& path, const QImage& image, const char* format) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Text(file.errorString());
  QImageWriter writer(&file, format);
  if (!writer.write(image)) {
    file.cancelWriting();
    return Text(writer.errorString());
  }
  if (!file.commit()) return Text(file.errorString());
  return {};
}

QPageLayout DefaultPageLayout(QPageLayout::Orientation orientation) {
  const double m = kDefaultMarginMillimetres;
  return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(m, m, m, m),
                     QPageLayout::Millimeter);
}

}  // namespace quillane
