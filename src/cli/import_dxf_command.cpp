// quillane-cli import-dxf: a DXF drawing read as the Drawing Import tab reads it, stored whole as
// one character of a new set or of an existing one.
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "cli/cli_support.h"
#include "import/dxf_reader.h"
#include "model/character_file.h"
#include "model/file_io.h"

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
  // The drawing's lines and arcs go into the file's text as they are placed, so the list and its
  // text are never held whole together. The text takes about what the drawing does; room for
  // twice that is set aside (pages never written cost nothing) so it does not grow by copies.
  std::error_code sizeError;
  const std::uintmax_t drawingBytes = std::filesystem::file_size(in, sizeError);
  const std::size_t room = sizeError ? 0 : static_cast<std::size_t>(drawingBytes) * 2;
  DXFReadResult result;
  std::size_t entities = 0;
  std::string text;
  try {
    text = FormatCharacterFile(
        set, static_cast<int>(code),
        [&](CharacterLineWriter& line) {
          result = ReadDXFFile(in, [&](const Entity* first, std::size_t count) {
            line.Append(first, count);
            entities += count;
          });
        },
        room);
  } catch (const std::bad_alloc&) {
    context.err << "error: the drawing " << in << " is too large for the memory\n";
    return kExitFailure;
  }
  if (const std::string failure = DXFFailureMessage(result, in); !failure.empty()) {
    context.err << "error: " << OneLine(failure) << "\n";
    return kExitFailure;
  }
  for (const std::string& warning : result.warnings) context.err << "warning: " << warning << "\n";
  if (result.badNumbers > 0)
    context.err << "warning: " << result.badNumbers
                << (result.badNumbers == 1 ? " value was not a number and was read as 0\n"
                                           : " values were not numbers and were read as 0\n");
  if (std::string error; !WriteFileAtomically(args.positional[1], text, &error)) {
    context.err << "quillane-cli: could not write character file: " << error << "\n";
    return kExitFailure;
  }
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
