// The printed page on Qt devices: painted onto a printer, a PDF file or the preview box through
// the screen's renderer, and the preview's picture written to an image file.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <string>

#include "display/print_page.h"

class QImage;
class QPaintDevice;
class QPainter;

namespace quillane {

// The page's window for a device: the view fitted to the device's paintable area, whose physical
// shape is its pixel size corrected by the device's resolution.
PageWindow PageWindowOf(const QPaintDevice& device, const View& screenView);

// Draws the scene over the whole of the painter's device, as the preview or as the page. The
// page's window is the device's own unless `window` gives one (the preview box takes the
// printer page's).
void PaintPage(QPainter& painter, const PrintScene& scene, bool blackAndWhite, PageSurface surface,
               const PageWindow* window = nullptr);

// A one-page vector PDF of the scene on a page of `layout`. The file is replaced only once the
// whole document is written. Empty on success, else why it failed.
std::string WritePagePdf(const QString& path, const PrintScene& scene, const QPageLayout& layout,
                         bool blackAndWhite);

// The page of `layout` as a picture of `dpi` dots per inch, the scene in the page's `window` as
// the preview shows it (on the Background colour), lines as wide as on a PDF page. A null image
// when the memory for it cannot be had.
QImage PageImage(const PrintScene& scene, const QPageLayout& layout, const PageWindow& window,
                 bool blackAndWhite, int dpi);

// Writes an image in the format Qt names ("BMP", "PNG"), replacing the file only when the whole
// image is written. Empty on success, else why it failed.
std::string WriteImageFile(const QString& path, const QImage& image, const char* format);

// Replaces the file by `bytes` through the program's atomic writer. Empty on success, else why
// it failed.
std::string WriteFileBytes(const QString& path, const QByteArray& bytes);

// The page layout used when no printer says otherwise: A4 with 10 mm margins.
QPageLayout DefaultPageLayout(QPageLayout::Orientation orientation);

}  // namespace quillane
