// Shared steps of the file commands (no command of its own; named to join the command sources).
#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/cli_support.h"
#include "model/character_file.h"
#include "model/save_journal.h"

namespace quillane::cli {

// Checks run in a fixed order. First the interrupted-save journal, so a half-written file is never
// parsed. Then the raw read. Then the build, whose warnings are reported but never fail the load.
// Either early return has already written its reason to err, so callers only map nullopt to
// kExitFailure.
std::optional<CharacterSet> LoadSet(CliContext& context, const std::string& path) {
  // A file whose last save was cut off may be half old, half new: no batch job should build on
  // it or save over it. The editor offers to finish the save when it opens the file.
  if (const std::optional<InterruptedSave> interrupted = FindInterruptedSave(path);
      interrupted && !interrupted->complete) {
    context.err << "quillane-cli: warning: the last save of " << path
                << " was interrupted before it finished, and the file may be incomplete; its "
                   "journal "
                << interrupted->journal
                << " holds the new content. Open the file in the editor to finish the save or "
                   "keep the file as it is.\n";
    return std::nullopt;
  }
  const DefinitionsRead read = ReadCharacterFile(path);
  if (!read.ok) {
    context.err << "quillane-cli: could not read character file: " << read.error << "\n";
    return std::nullopt;
  }
  SetBuild build = BuildCharacterSet(read.definitions);
  // Each warning is taken by value so its line breaks can be blanked in the copy, keeping one
  // warning per err line without touching build.warnings.
  for (std::string warning : build.warnings) {
    std::replace(warning.begin(), warning.end(), '\r', ' ');
    std::replace(warning.begin(), warning.end(), '\n', ' ');
    context.err << "warning: " << warning << "\n";
  }
  return std::move(build.set);
}

bool SaveSet(CliContext& context, const std::string& path, const CharacterSet& set) {
  std::string error;
  if (WriteCharacterFile(path, set, &error)) return true;
  context.err << "quillane-cli: could not write character file: " << error << "\n";
  return false;
}

// Example: "0x41" parses base 16 to 65. "0x" alone is too short for the prefix, so it is parsed in
// base 10, stops at 'x' and fails end != last. A sign is rejected by the unsigned parse, and "256"
// fails the kCharacterCount bound.
std::optional<std::size_t> ParseCharacterCode(const std::string& text) {
  int base = 10;
  std::size_t skip = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    skip = 2;
  }
  unsigned value = 0;
  const char* first = text.data() + skip;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (first == last || error != std::errc() || end != last || value >= kCharacterCount)
    return std::nullopt;
  return value;
}

// A repeated option yields its first value. A flag not listed as valued still has an entry with an
// empty value.
std::optional<std::string> ParsedArgs::Option(const std::string& name) const {
  for (const auto& [key, value] : options)
    if (key == name) return value;
  return std::nullopt;
}

bool ParsedArgs::Has(const std::string& name) const {
  return Option(name).has_value();
}

// Any word longer than two characters starting with "--" is an option, known or not, so callers
// must reject names themselves. A valued option swallows the next word even if it starts with
// "--", and gets an empty value when it is last. "--" and "-x" stay positional.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.size() > 2 && word.starts_with("--")) {
      const bool takesValue = std::find(valued.begin(), valued.end(), word) != valued.end();
      std::string value;
      if (takesValue && i + 1 < args.size()) value = args[++i];
      parsed.options.emplace_back(word, value);
    } else {
      parsed.positional.push_back(word);
    }
  }
  return parsed;
}

}  // namespace quillane::cli
