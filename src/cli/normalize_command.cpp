// quillane-cli normalize: rewrite any accepted character file (older "CHR_" lines included) in the
// program's own form.
#include <ostream>

#include "cli/cli_support.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "normalize IN.chr OUT.chr";

int RunNormalize(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {});
  if (!args.options.empty())
    return UsageError(context, kUsage, "unknown option " + args.options.front().first);
  if (args.positional.size() != 2) return UsageError(context, kUsage, "expected IN and OUT");
  const std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;
  if (!SaveSet(context, args.positional[1], *set)) return kExitFailure;
  return kExitOk;
}

const CliRegistration kNormalize({"normalize", kUsage,
                                  "read any accepted character file and write it in the current "
                                  "form",
                                  RunNormalize});

}  // namespace
}  // namespace quillane::cli
