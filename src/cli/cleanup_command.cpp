// quillane-cli cleanup: the editor's cleanup pass (default preferences) over every character of a
// file, or over one, written to a new file with a count of what went.
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_support.h"
#include "processing/cleanup.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "cleanup IN.chr OUT.chr [--char CODE]  (CODE 0-255: 65 or 0x41)";

int RunCleanup(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--char"});
  for (const auto& [name, value] : args.options)
    if (name != "--char") return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2) return UsageError(context, kUsage, "expected IN and OUT");
  std::optional<std::size_t> only;
  if (const std::optional<std::string> code = args.Option("--char")) {
    only = ParseCharacterCode(*code);
    if (!only) return UsageError(context, kUsage, "bad character code '" + *code + "'");
  }
  std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;

  const CleanupOptions options = CleanupOptionsFrom(Settings{});
  std::string report;
  std::size_t removed = 0, changed = 0;
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    if (only && code != *only) continue;
    EntityList& entities = (*set)[code].entities;
    const EntityList before = entities;
    const CleanupResult result = CleanupCharacter(entities, options);
    for (const std::string& error : result.errors)
      context.err << "warning: character " << code << ": " << error << "\n";
    if (entities == before) continue;
    ++changed;
    removed += result.removed;
    report +=
        "character " + std::to_string(code) + ": " + std::to_string(result.removed) + " removed\n";
  }
  // The counts are printed only once the file is written, so they never describe a lost result.
  if (!SaveSet(context, args.positional[1], *set)) return kExitFailure;
  context.out << report << "total: " << removed << (removed == 1 ? " entity" : " entities")
              << " removed, " << changed << (changed == 1 ? " character" : " characters")
              << " changed\n";
  return kExitOk;
}

const CliRegistration kCleanup({"cleanup", kUsage,
                                "remove zero-length, duplicate and colinear pieces and re-chain "
                                "every character (or one); counts what was removed",
                                RunCleanup});

}  // namespace
}  // namespace quillane::cli
