// Reading back the PDFs the program writes, for tests: the page count and size from pdfinfo, the
// page content streams unpacked, and a raster of the page from pdftoppm (poppler-utils).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

namespace quillane::testing_pdf {

// pdfinfo's "Key: value" lines; empty when it could not run.
inline QString PdfInfo(const QString& path, const QString& key) {
  QProcess process;
  process.start("pdfinfo", {path});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n');
  for (const QString& line : lines)
    if (line.startsWith(key + ":")) return line.mid(key.size() + 1).trimmed();
  return {};
}

// Every Flate stream of the file unpacked and joined: the page's drawing operators among them.
inline QByteArray PdfStreams(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = file.readAll();
  QByteArray all;
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    qsizetype begin = at + 6;
    if (pdf.mid(at - 3, 3) == "end") {  // "endstream"
      at = begin;
      continue;
    }
    if (pdf.mid(begin, 2) == "\r\n") {
      begin += 2;
    } else if (pdf.mid(begin, 1) == "\n") {
      begin += 1;
    }
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    const qsizetype object = pdf.lastIndexOf(" obj", at);
    if (!pdf.mid(object, at - object).contains("FlateDecode")) {
      at = end + 9;
      continue;
    }
    // qUncompress wants the unpacked size first; a generous guess is enough, it grows as needed.
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(1u << 20, packed.data());
    packed += pdf.mid(begin, end - begin);
    all += qUncompress(packed);
    at = end + 9;
  }
  return all;
}

// How many straight path segments ("x y l") the page draws.
inline int PdfLineOperators(const QByteArray& streams) {
  static const QRegularExpression lineTo(R"((^|\s)-?[\d.]+ -?[\d.]+ l(\s|$))");
  int count = 0;
  auto it = lineTo.globalMatch(QString::fromLatin1(streams));
  while (it.hasNext()) {
    it.next();
    ++count;
  }
  return count;
}

// The first page as an image at `dpi`; a null image when pdftoppm failed.
inline QImage PdfRaster(const QString& path, int dpi) {
  QTemporaryDir dir;
  const QString stem = dir.path() + "/page";
  QProcess process;
  process.start("pdftoppm",
                {"-r", QString::number(dpi), "-png", "-singlefile", "-f", "1", path, stem});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QImage(stem + ".png");
}

}  // namespace quillane::testing_pdf
