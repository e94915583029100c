// quillane-cli import-dxf: a DXF drawing read as the Drawing Import tab reads it, stored whole as
// one character of a new set or of an existing one.
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_support.h"
#include "import/dxf_reader.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "import-dxf IN.dxf OUT.chr [--char CODE] [--into SET.chr]";
constexpr std::size_t kDefaultCode = 65;

// Message boxes break lines with CR LF; a terminal wants one line.
std::string OneLine(std::string text) {
  std::string flat;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!flat.empty() && flat.back() != ' ') flat += ' ';
      continue;
    }
    flat += c;
  }
  return flat;
}

int RunImportDXF(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char", "--into"});
  for (const auto& [name, value] : args.options)
    if (name != "--char" && name != "--into")
      return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2) return UsageError(context, kUsage, "expected IN and OUT");
  std::size_t code = kDefaultCode;
  if (const std::optional<std::string> text = args.Option("--char")) {
    const std::optional<std::size_t> parsed = ParseCharacterCode(*text);
    if (!parsed) return UsageError(context, kUsage, "bad character code '" + *text + "'");
    code = *parsed;
  }
  CharacterSet set;
  if (const std::optional<std::string> into = args.Option("--into")) {
    std::optional<CharacterSet> loaded = LoadSet(context, *into);
    if (!loaded) return kExitFailure;
    set = std::move(*loaded);
  }

  const std::string& in = args.positional[0];
  DXFReadResult result = ReadDXFFile(in);
  if (const std::string failure = DXFFailureMessage(result, in); !failure.empty()) {
    context.err << "error: " << OneLine(failure) << "\n";
    return kExitFailure;
  }
  for (const std::string& warning : result.warnings) context.err << "warning: " << warning << "\n";
  if (result.badNumbers > 0)
    context.err << "warning: " << result.badNumbers
                << (result.badNumbers == 1 ? " value was not a number and was read as 0\n"
                                           : " values were not numbers and were read as 0\n");
  const std::size_t entities = result.entities.size();
  set[code].entities = std::move(result.entities);
  if (!SaveSet(context, args.positional[1], set)) return kExitFailure;
  context.out << "character " << code << ": " << entities
              << (entities == 1 ? " entity" : " entities") << " from " << result.layers.size()
              << (result.layers.size() == 1 ? " layer\n" : " layers\n");
  // Text, hatches and the like are not strokes; say what was left out rather than drop it.
  if (const std::string skipped = DXFSkippedSummary(result); !skipped.empty())
    context.out << skipped << "\n";
  return kExitOk;
}

const CliRegistration kImportDXF({"import-dxf", kUsage,
                                  "read a DXF drawing as the Drawing Import tab does and store all "
                                  "of it as one character (default 65) of a new set or of SET.chr; "
                                  "entity types not drawn (text, hatches, ...) are counted on a "
                                  "line of their own",
                                  RunImportDXF});

}  // namespace
}  // namespace quillane::cli
