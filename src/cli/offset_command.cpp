// quillane-cli offset: the editor's Offset on every stroke of every character (or of one), as if
// the whole character were selected; the offset pieces are added and the strokes kept, so a
// whole set gets its outline or double-line copy in one call.
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_support.h"
#include "processing/offset.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage =
    "offset IN.chr OUT.chr DISTANCE [--char CODE]  (positive: left of each stroke's direction)";

// The whole word as a finite number, "." the decimal point whatever the locale.
std::optional<double> ParseDistance(const std::string& text) {
  double value = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

int RunOffset(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char"});
  for (const auto& [name, value] : args.options)
    if (name != "--char") return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 3)
    return UsageError(context, kUsage, "expected IN, OUT and DISTANCE");
  const std::optional<double> distance = ParseDistance(args.positional[2]);
  if (!distance) return UsageError(context, kUsage, "bad distance '" + args.positional[2] + "'");
  std::optional<std::size_t> only;
  if (const std::optional<std::string> code = args.Option("--char")) {
    only = ParseCharacterCode(*code);
    if (!only) return UsageError(context, kUsage, "bad character code '" + *code + "'");
  }
  std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;

  std::string report;
  std::size_t added = 0, changed = 0;
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    if (only && code != *only) continue;
    EntityList& entities = (*set)[code].entities;
    const std::size_t before = entities.size();
    for (Entity& e : entities) e.selected = true;
    const OffsetOutcome outcome = OffsetSelected(entities, *distance);
    // The file keeps no selection; the pieces are plain strokes like the rest.
    for (Entity& e : entities) e.selected = false;
    const std::size_t pieces = entities.size() - before;
    if (pieces == 0 && outcome.vanished == 0) continue;
    if (pieces > 0) ++changed;
    added += pieces;
    report += "character " + std::to_string(code) + ": " + std::to_string(pieces) + " added";
    // A stroke too tight for the distance leaves nothing; say so rather than pass over it.
    if (outcome.vanished > 0) {
      report += ", nothing left for " + std::to_string(outcome.vanished) +
                (outcome.vanished == 1 ? " stroke" : " strokes");
    }
    report += "\n";
  }
  // The counts are printed only once the file is written, so they never describe a lost result.
  if (!SaveSet(context, args.positional[1], *set)) return kExitFailure;
  context.out << report << "total: " << added << (added == 1 ? " piece" : " pieces") << " added, "
              << changed << (changed == 1 ? " character" : " characters") << " offset\n";
  return kExitOk;
}

const CliRegistration kOffset({"offset", kUsage,
                               "add the offset copy of every stroke of every character (or "
                               "one), the strokes kept",
                               RunOffset});

}  // namespace
}  // namespace quillane::cli
