// quillane-cli print: the page the editor's Print button would send for a character or the sample
// sheet, written as a one-page vector PDF on A4.
//
// The core headers come before Qt's: Qt defines `slots` as a macro and the character set has a
// member of that name.
#if defined(QUILLANE_WITH_SHELL)  // drawing needs the shell's canvas; a core-only build has none

#include <ostream>

#include "cli/cli_support.h"
#include "cli/gui_support.h"

#include <QString>

#include "shell/page_output.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "print IN.chr OUT.pdf [--char CODE | --sample] [--bw] [--landscape]";
// The viewport the page is taken from: the size render draws by default.
constexpr int kViewportWidth = 800;
constexpr int kViewportHeight = 600;

int RunPrint(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char"});
  for (const auto& [name, value] : args.options)
    if (name != "--char" && name != "--sample" && name != "--bw" && name != "--landscape")
      return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2)
    return UsageError(context, kUsage, "expected IN.chr and OUT.pdf");
  const std::optional<ViewChoice> choice = ParseViewChoice(context, args, kUsage);
  if (!choice) return kExitUsage;

  const std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;
  EnsureGuiApplication();
  const PrintScene scene = ViewportScene(*set, *choice, kViewportWidth, kViewportHeight);
  const QPageLayout layout =
      DefaultPageLayout(args.Has("--landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
  const std::string& out = args.positional[1];
  const std::string error =
      WritePagePdf(QString::fromLocal8Bit(out.data(), static_cast<qsizetype>(out.size())), scene,
                   layout, args.Has("--bw"));
  if (!error.empty()) {
    context.err << "quillane-cli: could not write " << out << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

const CliRegistration kPrint({"print", kUsage,
                              "the page Print would send for a character (default 65) or the "
                              "sample sheet, fitted to an A4 page, as a one-page vector PDF",
                              RunPrint});

}  // namespace
}  // namespace quillane::cli

#endif  // QUILLANE_WITH_SHELL
