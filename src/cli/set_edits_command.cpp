// quillane-cli scale, shear, autoshift and autosize: the set-wide edits of the Character Set
// Editor, for batch work on whole files.
#include <algorithm>
#include <functional>
#include <ostream>

#include "cli/cli_support.h"
#include "editor/set_edits.h"
#include "model/numbers.h"
#include "model/settings.h"

namespace quillane::cli {
namespace {

// Reads IN, applies `edit`, writes OUT; the usage error names the command's own form.
int EditFile(CliContext& context, const char* usage, std::size_t extraWords,
             const std::vector<std::string>& valued,
             const std::function<bool(CharacterSet&, const ParsedArgs&, std::string&)>& edit) {
  // Implements four batch commands that each load a character set, change every character in it
  // and save the result to a second file. EditFile does the shared part: it checks the options and
  // the argument count, loads IN, runs the command's edit callback and writes OUT only when the
  // callback succeeds. Each callback reads its own extra argument or option and takes tolerances
  // or paddings from a default-constructed GeneralSettings.
  const ParsedArgs args = ParseArgs(context.args, valued);
  for (const auto& [name, value] : args.options) {
    // Only the names in valued are accepted, and each must carry a value, so a command with an
    // empty list rejects every option.
    if (std::find(valued.begin(), valued.end(), name) == valued.end())
      return UsageError(context, usage, "unknown option " + name);
    if (value.empty()) return UsageError(context, usage, name + " needs a value");
  }
  // IN and OUT plus extraWords more; scale and shear pass 1 for their factor or amount, so "scale
  // a.chr b.chr" fails here.
  if (args.positional.size() != 2 + extraWords)
    return UsageError(context, usage, "wrong number of arguments");
  std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;
  std::string problem;
  // A rejected edit becomes a usage error and nothing is written, because saving comes after it.
  if (!edit(*set, args, problem)) return UsageError(context, usage, problem);
  if (!SaveSet(context, args.positional[1], *set)) return kExitFailure;
  return kExitOk;
}

// An absent option gives the fallback; a present one is read with ReadNumber from position 1, and
// EditFile has already refused an empty value.
double NumberOption(const ParsedArgs& args, const std::string& name, double fallback) {
  const std::optional<std::string> text = args.Option(name);
  if (!text) return fallback;
  std::size_t position = 1;
  return ReadNumber(*text, position);
}

constexpr const char* kScaleUsage = "scale IN.chr OUT.chr FACTOR   (e.g. 2, X2 or Y0.5)";
constexpr const char* kShearUsage = "shear IN.chr OUT.chr AMOUNT";
constexpr const char* kShiftUsage = "autoshift IN.chr OUT.chr [--left-padding N]";
constexpr const char* kSizeUsage = "autosize IN.chr OUT.chr [--right-padding N]";

int RunScale(CliContext& context) {
  return EditFile(
      context, kScaleUsage, 1, {},
      [&context](CharacterSet& set, const ParsedArgs& args, std::string& problem) {
        const auto factors = ParseScaleText(args.positional[2]);
        // A factor that parses to nothing usable fails the command before any character is
        // touched.
        if (!factors) {
          problem = "the factor changes nothing (empty, 0 or 1)";
          return false;
        }
        // The arc-fit and colinear tolerances come from a default-constructed GeneralSettings, so
        // the result does not depend on stored preferences.
        const GeneralSettings defaults;
        const ShearResult result = ScaleAll(set, *factors,
                                            {static_cast<double>(defaults.arcFitTolerance),
                                             static_cast<double>(defaults.colinearTolerance)});
        // A warning goes to err, but the command still succeeds and OUT is written.
        if (const std::string warning = KeptArcsWarning(result, "scale"); !warning.empty())
          context.err << "warning: " << warning << "\n";
        return true;
      });
}

int RunShear(CliContext& context) {
  return EditFile(context, kShearUsage, 1, {},
                  [&context](CharacterSet& set, const ParsedArgs& args, std::string& problem) {
                    std::size_t position = 1;
                    const double amount = ReadNumber(args.positional[2], position);
                    // Only an exact 0 is refused; any other amount, however small, is applied.
                    if (amount == 0.0) {
                      problem = "a shear of 0 changes nothing";
                      return false;
                    }
                    const GeneralSettings defaults;
                    const ShearResult result =
                        ShearAll(set, amount,
                                 {static_cast<double>(defaults.arcFitTolerance),
                                  static_cast<double>(defaults.colinearTolerance)});
                    if (const std::string warning = ShearKeptWarning(result); !warning.empty())
                      context.err << "warning: " << warning << "\n";
                    return true;
                  });
}

int RunAutoShift(CliContext& context) {
  return EditFile(context, kShiftUsage, 0, {"--left-padding"},
                  [](CharacterSet& set, const ParsedArgs& args, std::string&) {
                    // Without --left-padding the left padding of a default GeneralSettings is
                    // used; autosize does the same with the right padding.
                    AutoShiftAll(set, NumberOption(args, "--left-padding",
                                                   GeneralSettings{}.characterLeftPadding));
                    return true;
                  });
}

int RunAutoSize(CliContext& context) {
  return EditFile(context, kSizeUsage, 0, {"--right-padding"},
                  [](CharacterSet& set, const ParsedArgs& args, std::string&) {
                    AutoSizeAll(set, NumberOption(args, "--right-padding",
                                                  GeneralSettings{}.characterRightPadding));
                    return true;
                  });
}

const CliRegistration kScale({"scale", kScaleUsage,
                              "scale every character about the origin; X/Y scale one direction",
                              RunScale});
const CliRegistration kShear({"shear", kShearUsage, "slant every character; widths stay",
                              RunShear});
const CliRegistration kShift({"autoshift", kShiftUsage,
                              "move every character so it starts at the left padding",
                              RunAutoShift});
const CliRegistration kSize({"autosize", kSizeUsage,
                             "set every width (but the space's) to the right edge + padding",
                             RunAutoSize});

}  // namespace
}  // namespace quillane::cli
