// quillane-cli info: what a character file holds, one row per code in use.
#include <ostream>

#include "cli/cli_support.h"
#include "model/entity_list.h"
#include "model/numbers.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "info FILE.chr [--json]";

// Rows follow code order, and running totals are summed in the same loop so the footer matches the
// rows printed.
int RunInfo(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {});
  for (const auto& [name, value] : args.options)
    if (name != "--json") return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 1) return UsageError(context, kUsage, "expected one file");
  const std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;

  // ParseArgs got no valued names, so "--json" never consumes the file name after it.
  const bool json = args.Has("--json");
  std::size_t characters = 0, entities = 0, chains = 0;
  std::ostream& out = context.out;
  if (json) {
    out << "{\"characters\": [";
  } else {
    out << "code  width     entities  chains\n";
  }
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    const Character& c = (*set)[code];
    // A slot is listed if it has a width or any entity; width 0 with no entities counts as unused.
    if (c.width == 0.0 && c.entities.empty()) continue;
    const std::size_t chainCount = CountChains(c.entities);
    if (json) {
      // The running characters count doubles as the first-item flag: no comma before the first
      // object.
      out << (characters ? ", " : "") << "{\"code\": " << code
          << ", \"width\": " << FormatNumber(c.width, "") << ", \"entities\": " << c.entities.size()
          << ", \"chains\": " << chainCount << "}";
    } else {
      std::string width = FormatNumber(c.width, kWidthPattern);
      std::string codeText = std::to_string(code);
      // Pads code to 6 columns and width and entity count to 10. Example: code "65" gets 4 spaces.
      // The min clamps padding so an overlong text still gets one space rather than a size_t
      // underflow.
      out << codeText << std::string(6 - std::min<std::size_t>(codeText.size(), 5), ' ') << width
          << std::string(10 - std::min<std::size_t>(width.size(), 9), ' ') << c.entities.size()
          << std::string(10 - std::min<std::size_t>(std::to_string(c.entities.size()).size(), 9),
                         ' ')
          << chainCount << "\n";
    }
    ++characters;
    entities += c.entities.size();
    chains += chainCount;
  }
  if (json) {
    out << "], \"totals\": {\"characters\": " << characters << ", \"entities\": " << entities
        << ", \"chains\": " << chains << "}}\n";
  } else {
    out << "total: " << characters << " characters, " << entities << " entities, " << chains
        << " chains\n";
  }
  return kExitOk;
}

// Registered at static initialisation like the other commands.
const CliRegistration kInfo({"info", kUsage,
                             "list each character in use: code, width, entities, chains; totals "
                             "last",
                             RunInfo});

}  // namespace
}  // namespace quillane::cli
