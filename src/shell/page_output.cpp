// Page painting and file output. A document is made in memory and handed to the program's one
// atomic file writer, so a failed save leaves an existing file as it was and a read-only file,
// a symbolic link or a hard-linked file is treated as every other save treats it.
#include "shell/page_output.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "model/file_io.h"
#include "shell/qpainter_canvas.h"

namespace quillane {
namespace {

// A PDF page in units of 1/96 inch: pens of 1 pixel come out a quarter millimetre wide, as on a
// pen plotter, while every coordinate stays a real number in the file.
constexpr int kPdfResolution = 96;
constexpr double kDefaultMarginMillimetres = 10.0;
constexpr double kMetresPerInch = 0.0254;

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
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator("Quillane Editor");
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) return "the PDF page could not be started";
    PaintPage(painter, scene, blackAndWhite, PageSurface::kPrinter);
    if (!painter.end()) return "the PDF page could not be finished";
  }
  return WriteFileBytes(path, bytes);
}

QImage PageImage(const PrintScene& scene, const QPageLayout& layout, const PageWindow& window,
                 bool blackAndWhite, int dpi) {
  const QRectF inches = layout.paintRect(QPageLayout::Inch);
  const int width = static_cast<int>(std::lround(inches.width() * dpi));
  const int height = static_cast<int>(std::lround(inches.height() * dpi));
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / kMetresPerInch)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / kMetresPerInch)));
  // Drawn in PDF units scaled up, so a one-unit pen is as wide as on the PDF page whatever the
  // resolution, while every line is placed at the picture's own resolution.
  const double scale = static_cast<double>(dpi) / kPdfResolution;
  const int unitsWide = static_cast<int>(std::lround(image.width() / scale));
  const int unitsHigh = static_cast<int>(std::lround(image.height() / scale));
  QPainter painter(&image);
  painter.scale(scale, scale);
  const View page = PageView(window, unitsWide, unitsHigh);
  QPainterCanvas canvas(painter, WindowOf(page), unitsWide, unitsHigh);
  PlotPreview(canvas, page, scene, blackAndWhite);
  return image;
}

std::string WriteImageFile(const QString& path, const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) return Text(writer.errorString());
  return WriteFileBytes(path, bytes);
}

std::string WriteFileBytes(const QString& path, const QByteArray& bytes) {
  std::string error;
  if (WriteFileAtomically(
          QFile::encodeName(path).toStdString(),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error))
    return {};
  return error.empty() ? "the file could not be written" : error;
}

QPageLayout DefaultPageLayout(QPageLayout::Orientation orientation) {
  const double m = kDefaultMarginMillimetres;
  return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(m, m, m, m),
                     QPageLayout::Millimeter);
}

}  // namespace quillane
