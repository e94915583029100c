// Text options of the batch tool. Each option is one small rule; the first that fails is named.
#include "cli/text_job_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "output/written_numbers.h"

namespace quillane::cli {
namespace {

// Turns the text command's options into a TextJob, one checker call per option, and reports the
// first failure as a message. Number reads a whole option value with std::from_chars, so leading
// spaces, a leading plus sign, trailing text, infinity and NaN are all refused. NumberOption and
// ChoiceOption leave their target alone when the option is absent, so the TextJob's own defaults
// stand, and return an error text when the value is out of range or not a listed word.
// ParseTextJob runs every checker, then applies the settings that span several parts of the job.
std::optional<double> Number(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Sets `target` from a number option within [low, high] (above low when `open`).
std::optional<std::string> NumberOption(const ParsedArgs& args, const std::string& name,
                                        double& target, double low, double high, bool open,
                                        const std::string& meaning) {
  const auto value = args.Option(name);
  if (!value) return std::nullopt;
  const std::optional<double> number = Number(*value);
  // low is excluded when open and included otherwise, while high is always included. For --height,
  // low is 0 and open, so 0 fails and 0.001 passes.
  if (!number || *number < low || (open && *number <= low) || *number > high)
    return "the " + meaning + " is " + (open ? "a number above " : "a number from ") +
           WrittenNumber(low) + (high < 1e308 ? " to " + WrittenNumber(high) : std::string());
  // target changes only after the value has passed every check.
  target = *number;
  return std::nullopt;
}

template <typename Choice>
std::optional<std::string> ChoiceOption(const ParsedArgs& args, const std::string& name,
                                        Choice& target,
                                        const std::vector<std::pair<std::string, Choice>>& choices,
                                        const std::string& meaning) {
  const auto value = args.Option(name);
  if (!value) return std::nullopt;
  std::string names;
  // Matching is exact and case-sensitive; every word seen is collected so the error can list them
  // all, joined by |.
  for (const auto& [word, choice] : choices) {
    if (*value == word) {
      target = choice;
      return std::nullopt;
    }
    names += (names.empty() ? "" : "|") + word;
  }
  // For --arcs an unknown value gives "arcs is native|lines".
  return meaning + " is " + names;
}

}  // namespace

// The options that take a value; --inches is a flag, so it is left out here and IsTextOption adds
// it separately.
const std::vector<std::string> kTextValuedOptions = {
    "--height",          "--align",        "--order",       "--feed",
    "--pen-up",          "--pen-down",     "--encoding",    "--arcs",
    "--chord-tolerance", "--dwell",        "--plunge-feed", "--return-home",
    "--letter-spacing",  "--line-spacing", "--origin",      "--stroke-width"};

bool IsTextOption(const std::string& name) {
  return name == "--inches" || std::find(kTextValuedOptions.begin(), kTextValuedOptions.end(),
                                         name) != kTextValuedOptions.end();
}

TextJobParse ParseTextJob(const ParsedArgs& args, StrokeFileFormat format) {
  TextJobParse parse;
  TextJob& job = parse.job;
  job.format = format;
  // Stands for no upper bound; NumberOption leaves any bound at or above it out of its messages.
  constexpr double kNoLimit = 1e308;
  // Held locally and copied to both the G-code and HPGL settings only after every check has
  // passed.
  bool returnHome = true;
  // Elements of a braced list are evaluated left to right, so the checks run in this order and the
  // first error in the list is the one reported; later checks still run and may already have set
  // their targets.
  const std::optional<std::string> errors[] = {
      NumberOption(args, "--height", job.layout.height, 0.0, kNoLimit, true, "height"),
      NumberOption(args, "--letter-spacing", job.layout.letterSpacing, -kNoLimit, kNoLimit, false,
                   "letter spacing (mm)"),
      NumberOption(args, "--line-spacing", job.layout.lineSpacing, 0.0, kNoLimit, true,
                   "line spacing (a multiple of the height)"),
      ChoiceOption<TextAlign>(args, "--align", job.layout.align,
                              {{"left", TextAlign::kLeft},
                               {"center", TextAlign::kCenter},
                               {"centre", TextAlign::kCenter},
                               {"right", TextAlign::kRight}},
                              "align"),
      ChoiceOption<TextOrigin>(args, "--origin", job.layout.origin,
                               {{"baseline", TextOrigin::kBaseline},
                                {"top-left", TextOrigin::kTopLeft},
                                {"bottom-left", TextOrigin::kBottomLeft}},
                               "origin"),
      ChoiceOption<StrokeOrder>(args, "--order", job.order.order,
                                {{"font", StrokeOrder::kFont},
                                 {"optimize", StrokeOrder::kOptimized},
                                 {"optimise", StrokeOrder::kOptimized}},
                                "order"),
      ChoiceOption<ArcOutput>(args, "--arcs", job.arcs,
                              {{"native", ArcOutput::kNative}, {"lines", ArcOutput::kLines}},
                              "arcs"),
      NumberOption(args, "--chord-tolerance", job.chordTolerance, 0.0001, 10.0, false,
                   "chord tolerance (mm)"),
      NumberOption(args, "--feed", job.gcode.feed, 0.0, kNoLimit, true, "feed"),
      NumberOption(args, "--plunge-feed", job.gcode.plungeFeed, 0.0, kNoLimit, true, "plunge feed"),
      NumberOption(args, "--dwell", job.gcode.dwellMs, 0.0, 600000.0, false,
                   "dwell (milliseconds)"),
      ChoiceOption<bool>(args, "--return-home", returnHome, {{"yes", true}, {"no", false}},
                         "return-home"),
      NumberOption(args, "--stroke-width", job.svg.strokeWidth, 0.0, kNoLimit, true,
                   "stroke width (mm)"),
  };
  for (const auto& error : errors) {
    if (error) {
      // The job returned with an error may be partly filled, so callers look at error before using
      // it.
      parse.error = *error;
      return parse;
    }
  }
  job.gcode.returnHome = job.hpgl.returnHome = returnHome;
  // --inches is a plain flag, read with Has rather than as a value.
  job.gcode.inches = args.Has("--inches");
  const auto penUp = args.Option("--pen-up"), penDown = args.Option("--pen-down");
  // One without the other would mix the user's machine with our default's.
  if (penUp.has_value() != penDown.has_value()) {
    parse.error = "give --pen-up and --pen-down together";
    return parse;
  }
  // With both given, the two lines replace the G-code pen commands; with neither, the job's
  // defaults stay.
  if (penUp) {
    job.gcode.penUp = *penUp;
    job.gcode.penDown = *penDown;
  }
  return parse;
}

}  // namespace quillane::cli
