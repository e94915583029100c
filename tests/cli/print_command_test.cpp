// quillane-cli print and render's SVG output, run in-process: the PDF is one page of vector lines
// laid out as the Print button would lay it out, in colour or black and white, portrait or
// landscape; the SVG is the viewport's picture as lines a parser can read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "model/character_set.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include "display/print_page.h"
#include "display/view.h"
#include "geometry/list_queries.h"
#include "support/pdf_reading.h"

namespace quillane::cli {
namespace {

namespace fs = std::filesystem;
using namespace quillane::testing_pdf;

struct CliRun {
  int status;
  std::string err;
};

CliRun Cli(std::vector<std::string> words) {
  std::ostringstream out, err;
  const int status = RunCli(words, out, err);
  return {status, err.str()};
}

class PrintCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-print-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // 'A' (65): a horizontal stroke at y = 10 across its width of 10 and an arc above it.
    chr_ = Path("set.chr");
    std::ofstream(chr_, std::ios::binary) << "NCHR_41 10.000; S0,10 L10,10; S2,14 AW8,14 5,14\r\n"
                                             "NCHR_61 12.000; S0,0 L12,0\r\n";
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  static QString Q(const std::string& s) { return QString::fromStdString(s); }

  fs::path folder_;
  std::string chr_;
};

// How many pixels are clearly coloured (not a shade of grey).
int ColouredPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count +=
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
    }
  }
  return count;
}

int DarkPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 160;
  return count;
}

TEST_F(PrintCommandTest, WritesOnePageOfVectorLinesInColourOrBlackAndWhite) {
  struct Case {
    std::vector<std::string> options;
    bool landscape;
    bool colour;
  } cases[] = {{{"--char", "65"}, false, true},
               {{"--char", "0x41", "--bw"}, false, false},
               {{"--sample", "--landscape"}, true, true}};
  for (const Case& c : cases) {
    const std::string pdf = Path("page.pdf");
    std::vector<std::string> words{"print", chr_, pdf};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const CliRun run = Cli(words);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(PdfInfo(Q(pdf), "Pages"), "1");
    // A4 is 595 × 842 points, turned for landscape.
    EXPECT_EQ(PdfInfo(Q(pdf), "Page size"),
              c.landscape ? "842 x 595 pts (A4)" : "595 x 842 pts (A4)");
    const QByteArray streams = PdfStreams(Q(pdf));
    EXPECT_GT(PdfLineOperators(streams), 12) << "the arc alone is a dozen chords or more";
    EXPECT_FALSE(streams.contains("/Subtype /Image"));
    const QImage page = PdfRaster(Q(pdf), 40);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(DarkPixels(page) + ColouredPixels(page), 50);
    if (c.colour) {
      EXPECT_GT(ColouredPixels(page), 20);
    } else {
      EXPECT_EQ(ColouredPixels(page), 0);
    }
    fs::remove(pdf);
  }
}

TEST_F(PrintCommandTest, TheStrokeLandsWhereThePageMapsTheFittedView) {
  // The page is A4 less 10 mm margins; the view is an 800 × 600 viewport fitted to the box of
  // 'A' (0, 0)–(10, 21), which holds all of its strokes. Rasterised at 72 dpi, a point of the
  // stroke along y = 10 must be dark and a point a unit above it clear, wherever the mapping puts
  // them; a page that is not centred or not fitted misses both.
  const std::string pdf = Path("A.pdf");
  ASSERT_EQ(Cli({"print", chr_, pdf, "--bw"}).status, kExitOk);
  const QImage page = PdfRaster(Q(pdf), 72);
  ASSERT_EQ(page.size(), QSize(595, 842));
  View view;
  view.SetViewportSize(800, 600);
  ZoomWindowCharacter(view, Box{{0, 0}, {10, 21}}, 10.0);
  constexpr double kMm = 72.0 / 25.4;
  const double paperWidth = 595.276 - 20.0 * kMm, paperHeight = 841.89 - 20.0 * kMm;
  const PageWindow window = SetPrinterScale(view, paperWidth, paperHeight);
  auto pixel = [&](Point world) {
    const Point surface = WorldToSurface(view, world);
    return QPoint(
        static_cast<int>(10.0 * kMm + (surface.x - window.left) / window.width * paperWidth),
        static_cast<int>(10.0 * kMm + (surface.y - window.top) / window.height * paperHeight));
  };
  auto darkNear = [&](QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qGray(page.pixel(p + QPoint(dx, dy))) < 200) return true;
    return false;
  };
  EXPECT_TRUE(darkNear(pixel({7.0, 10.0})));
  EXPECT_FALSE(darkNear(pixel({7.0, 9.0})));
  EXPECT_FALSE(darkNear(pixel({7.0, 10.6})));
  // The width line at x = 10 runs from y = 0 to 21.
  EXPECT_TRUE(darkNear(pixel({10.0, 17.0})));
}

TEST_F(PrintCommandTest, BadInputIsRefusedWithAReasonAndNoFile) {
  const std::string pdf = Path("bad.pdf");
  const struct {
    std::vector<std::string> words;
    int status;
    const char* says;
  } cases[] = {
      {{"print", chr_}, kExitUsage, "expected"},
      {{"print", chr_, pdf, "--char", "256"}, kExitUsage, "--char"},
      {{"print", chr_, pdf, "--char", "65", "--sample"}, kExitUsage, "exclude"},
      {{"print", chr_, pdf, "--colour"}, kExitUsage, "unknown option"},
      {{"print", Path("missing.chr"), pdf}, kExitFailure, "could not read"},
      {{"print", chr_, Path("no/such/folder/x.pdf")}, kExitFailure, "could not write"},
  };
  for (const auto& c : cases) {
    const CliRun run = Cli(c.words);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(pdf)) << c.says;
  }
}

// ---- render to SVG ----

struct SvgLine {
  QString stroke;
  QPointF a, b;
};

// Every two-point polyline or line of the drawing with the stroke colour it inherits.
std::vector<SvgLine> ReadSvgLines(const QString& path, QString* viewBox) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  std::vector<QString> strokes{""};
  std::vector<SvgLine> lines;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && strokes.size() > 1) strokes.pop_back();
    if (!xml.isStartElement()) continue;
    const auto attributes = xml.attributes();
    strokes.push_back(attributes.hasAttribute("stroke") ? attributes.value("stroke").toString()
                                                        : strokes.back());
    if (xml.name() == u"svg") *viewBox = attributes.value("viewBox").toString();
    if (xml.name() == u"polyline") {
      const QStringList points =
          attributes.value("points").toString().split(' ', Qt::SkipEmptyParts);
      if (points.size() != 2) continue;
      const QStringList a = points[0].split(','), b = points[1].split(',');
      lines.push_back(
          {strokes.back(), {a[0].toDouble(), a[1].toDouble()}, {b[0].toDouble(), b[1].toDouble()}});
    } else if (xml.name() == u"line") {
      lines.push_back({strokes.back(),
                       {attributes.value("x1").toDouble(), attributes.value("y1").toDouble()},
                       {attributes.value("x2").toDouble(), attributes.value("y2").toDouble()}});
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return lines;
}

TEST_F(PrintCommandTest, RenderWritesTheViewportAsSvgLinesWhereTheViewShowsThem) {
  const std::string svg = Path("a.svg");
  const CliRun run = Cli({"render", chr_, svg, "--char", "65", "--size", "320x240"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QString viewBox;
  const std::vector<SvgLine> lines = ReadSvgLines(Q(svg), &viewBox);
  EXPECT_EQ(viewBox, "0 0 320 240");
  // The stroke along y = 10 from x = 0 to 10, where the fitted view puts it, in the text colour.
  View view;
  view.SetViewportSize(320, 240);
  ZoomWindowCharacter(view, Box{{0, 10}, {10, 16}}, 10.0);
  const Point from = WorldToPixel(view, {0, 10});
  const Point to = WorldToPixel(view, {10, 10});
  const bool found = std::any_of(lines.begin(), lines.end(), [&](const SvgLine& l) {
    return l.stroke.compare("#0000ff", Qt::CaseInsensitive) == 0 &&
           std::abs(l.a.x() - from.x) < 0.5 && std::abs(l.a.y() - from.y) < 0.5 &&
           std::abs(l.b.x() - to.x) < 0.5 && std::abs(l.b.y() - to.y) < 0.5;
  });
  EXPECT_TRUE(found) << lines.size() << " lines";
  // The arc is chords in the arc colour.
  const auto arcChords = std::count_if(lines.begin(), lines.end(), [](const SvgLine& l) {
    return l.stroke.compare("#ff00ff", Qt::CaseInsensitive) == 0;
  });
  EXPECT_GT(arcChords, 10);
}

}  // namespace
}  // namespace quillane::cli
