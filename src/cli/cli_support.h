// Shared steps of the file commands: loading a set with its warnings, saving it.
#pragma once

#include <optional>
#include <string>

#include "cli/cli.h"
#include "model/character_set.h"

namespace quillane::cli {

// Reads and builds a character file, printing each warning to err; nullopt (after a message) when
// the file cannot be read.
std::optional<CharacterSet> LoadSet(CliContext& context, const std::string& path);

// Writes atomically; false (after a message) on failure.
bool SaveSet(CliContext& context, const std::string& path, const CharacterSet& set);

// A character code as users write it: decimal, or hexadecimal after "0x"; nothing unless it is a
// whole number from 0 to 255.
std::optional<std::size_t> ParseCharacterCode(const std::string& text);

// Splits args into positional words and "--flag" / "--flag value" options named in `valued`.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  std::optional<std::string> Option(const std::string& name) const;
  bool Has(const std::string& name) const;
};
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued);

}  // namespace quillane::cli
