// quillane-cli render: one character, or the sample sheet of the set, drawn exactly as its viewport
// shows it with the default settings, saved as a PNG image.
//
// The core headers come before Qt's: Qt defines `slots` as a macro and the character set has a
// member of that name.
#if defined(QUILLANE_WITH_SHELL)  // drawing needs the shell's canvas; a core-only build has none

#include <charconv>
#include <memory>
#include <ostream>

#include "cli/cli_support.h"
#include "display/renderer.h"
#include "display/set_sample.h"
#include "display/view.h"
#include "geometry/list_queries.h"
#include "model/settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "shell/qpainter_canvas.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "render IN.chr OUT.png [--char CODE | --sample] [--size WxH]";
// The character the editor shows first.
constexpr int kDefaultCode = 65;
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

// Text and fonts need a GUI application; the command makes an offscreen one when it runs alone.
// It is never destroyed: Qt does not reliably support a second application object in one
// process, and the tests run the command many times.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 3;
  static char name[] = "quillane-cli";
  static char platformFlag[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  new QGuiApplication(argc, argv);
}

int RunRender(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char", "--size"});
  for (const auto& [name, value] : args.options)
    if (name != "--char" && name != "--sample" && name != "--size")
      return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2)
    return UsageError(context, kUsage, "expected IN.chr and OUT.png");
  const bool sample = args.Has("--sample");
  if (sample && args.Has("--char"))
    return UsageError(context, kUsage, "--char and --sample exclude each other");

  int code = kDefaultCode;
  if (const auto text = args.Option("--char")) {
    const auto parsed = ParseInt(*text);
    if (!parsed || *parsed < 0 || *parsed >= static_cast<int>(kCharacterCount))
      return UsageError(context, kUsage, "--char takes a character code from 0 to 255");
    code = *parsed;
  }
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

  // The viewport's own steps: its size, the fit its tab makes, then a full redraw.
  View view;
  view.SetViewportSize(size.width, size.height);
  EntityList entities;
  RenderOptions options;
  const Settings settings;
  if (sample) {
    entities = BuildSetSample(*set, QCoreApplication::applicationDirPath().toStdString());
    ZoomWindowExtents(view, ListExtents(entities));
    options = MakeRenderOptions(settings, true, 0.0);
  } else {
    const Character& character = (*set)[static_cast<std::size_t>(code)];
    entities = character.entities;
    ZoomWindowCharacter(view, ListExtents(entities), character.width);
    options = MakeRenderOptions(settings, false, character.width);
  }

  QImage image(size.width, size.height, QImage::Format_RGB32);
  if (image.isNull()) {
    context.err << "quillane-cli: not enough memory for a " << size.width << "x" << size.height
                << " image\n";
    return kExitFailure;
  }
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, view);
    PlotViewport(canvas, view, entities, options);
  }
  const std::string& out = args.positional[1];
  if (!image.save(QString::fromLocal8Bit(out.data(), static_cast<qsizetype>(out.size())), "PNG")) {
    context.err << "quillane-cli: could not write image: " << out << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

const CliRegistration kRender({"render", kUsage,
                               "draw a character (default 65) or the sample sheet as its viewport "
                               "shows it, to a PNG image (default 800x600)",
                               RunRender});

}  // namespace
}  // namespace quillane::cli

#endif  // QUILLANE_WITH_SHELL
