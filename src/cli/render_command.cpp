// quillane-cli render: one character, or the sample sheet of the set, drawn exactly as its viewport
// shows it with the default settings, saved as a PNG image or, for OUT ending in ".svg", as an SVG
// drawing of vector lines.
//
// The core headers come before Qt's: Qt defines `slots` as a macro and the character set has a
// member of that name.
#if defined(QUILLANE_WITH_SHELL)  // drawing needs the shell's canvas; a core-only build has none

#include <charconv>
#include <functional>
#include <ostream>

#include "cli/cli_support.h"
#include "cli/gui_support.h"
#include "display/renderer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include "shell/page_output.h"
#include "shell/qpainter_canvas.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage =
    "render IN.chr OUT.png|OUT.svg [--char CODE | --sample] [--size WxH]";
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// Large enough for any print, small enough that a typo cannot ask for gigabytes.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct ImageSize {
  int width;
  int height;
};

std::optional<ImageSize> ParseSize(std::string_view text) {
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseInt(text.substr(0, x));
  const auto h = ParseInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
  if (static_cast<long long>(*w) * *h > kMaxPixels) return std::nullopt;
  return ImageSize{*w, *h};
}

bool EndsWithSvg(const std::string& path) {
  return QString::fromStdString(path).endsWith(".svg", Qt::CaseInsensitive);
}

// The viewport's picture as SVG: the same canvas calls as on screen, written as vector lines in
// the viewport's pixel coordinates. The file is replaced only when the drawing is complete.
std::string WriteSvg(const QString& path, const PrintScene& scene) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size(scene.view.PixelWidth(), scene.view.PixelHeight());
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle("Quillane Editor viewport");
    // At the screen's 96 dots per inch the document is as many pixels as the viewport.
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg)) return "the SVG drawing could not be started";
    QPainterCanvas canvas(painter, scene.view);
    PlotViewport(canvas, scene.view, scene.entities, scene.options);
    painter.end();
  }
  return WriteFileBytes(path, bytes);
}

std::string WritePng(const QString& path, const PrintScene& scene, CliContext& context) {
  QImage image(scene.view.PixelWidth(), scene.view.PixelHeight(), QImage::Format_RGB32);
  if (image.isNull()) {
    context.err << "quillane-cli: not enough memory for a " << scene.view.PixelWidth() << "x"
                << scene.view.PixelHeight() << " image\n";
    return "out of memory";
  }
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, scene.view);
    PlotViewport(canvas, scene.view, scene.entities, scene.options);
  }
  return WriteImageFile(path, image, "PNG");
}

int RunRender(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char", "--size"});
  for (const auto& [name, value] : args.options)
    if (name != "--char" && name != "--sample" && name != "--size")
      return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2)
    return UsageError(context, kUsage, "expected IN.chr and OUT.png or OUT.svg");
  const std::optional<ViewChoice> choice = ParseViewChoice(context, args, kUsage);
  if (!choice) return kExitUsage;
  ImageSize size{kDefaultWidth, kDefaultHeight};
  if (const auto text = args.Option("--size")) {
    const auto parsed = ParseSize(*text);
    if (!parsed)
      return UsageError(context, kUsage,
                        "--size takes WIDTHxHEIGHT in pixels, each from 1 to 16384, at most "
                        "64 million pixels");
    size = *parsed;
  }

  const std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;
  EnsureGuiApplication();
  const PrintScene scene = ViewportScene(*set, *choice, size.width, size.height);

  const std::string& out = args.positional[1];
  const QString path = QString::fromLocal8Bit(out.data(), static_cast<qsizetype>(out.size()));
  const std::string error =
      EndsWithSvg(out) ? WriteSvg(path, scene) : WritePng(path, scene, context);
  if (!error.empty()) {
    context.err << "quillane-cli: could not write " << out << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

const CliRegistration kRender({"render", kUsage,
                               "draw a character (default 65) or the sample sheet as its viewport "
                               "shows it (default 800x600 pixels), to a PNG image or, for .svg, "
                               "vector lines",
                               RunRender});

}  // namespace
}  // namespace quillane::cli

#endif  // QUILLANE_WITH_SHELL
