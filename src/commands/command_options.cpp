// Option words and prompt trailers.
#include "commands/command_options.h"

#include "commands/command_engine.h"
#include "model/numbers.h"

namespace quillane {
namespace {

// Only digits, signs and the point extend a run, so "2.5X" stops before the X and "1E3" stops at
// the E.
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The longest leading number of the text after its leading spaces; 0 when it starts otherwise.
double LeadingNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Text of nothing but spaces gives 0 here, before any parsing.
  if (first == std::string_view::npos) return 0.0;
  text.remove_prefix(first);
  // Traced for "R 2.5": the rest " 2.5" loses its space, the run covers three characters, and
  // "2.5" is what gets parsed.
  std::size_t length = 0;
  while (length < text.size() && IsNumberChar(text[length])) ++length;
  return ParseNumberRun(text.substr(0, length)).value;
}

}  // namespace

bool IsToggleWord(std::string_view word, char letter) {
  return word.size() == 1 && word[0] == letter;
}

std::optional<double> OptionValue(std::string_view word, char letter) {
  // The size check keeps a bare letter such as "R" from reading as a value, so IsToggleWord and
  // OptionValue never both accept one word.
  if (word.size() < 2 || word[0] != letter) return std::nullopt;
  return LeadingNumber(word.substr(1));
}

bool FlipToggle(CommandEngine& engine, std::string_view word, char letter, bool& setting) {
  // Any other word leaves the setting untouched and returns false, so a command can try each
  // toggle in turn.
  if (!IsToggleWord(word, letter)) return false;
  setting = !setting;
  // Re-prompting makes the trailer show the flipped value at once.
  engine.PromptCommand();
  return true;
}

bool FlipMarkCenterPoints(CommandEngine& engine, std::string_view word) {
  // The flag sits in the general settings, so every command offering this toggle sees the same
  // value.
  return FlipToggle(engine, word, 'M', engine.General().markCenterPoints);
}

bool FlipCopyGeometry(CommandEngine& engine, std::string_view word) {
  return FlipToggle(engine, word, 'C', engine.General().copyGeometry);
}

bool FlipScaleCharacterWidth(CommandEngine& engine, std::string_view word) {
  return FlipToggle(engine, word, 'W', engine.General().scaleCharacterWidth);
}

std::string_view YesNo(bool value) {
  return value ? "yes" : "no";
}

std::string MarkTrailer(const GeneralSettings& general) {
  return "([m]ark center=" + std::string(YesNo(general.markCenterPoints)) + "):  ";
}

std::string CopyTrailer(const GeneralSettings& general) {
  return "([c]opy=" + std::string(YesNo(general.copyGeometry)) + "):  ";
}

// Differs from CopyTrailer only by the space before the closing parenthesis.
std::string MirrorCopyTrailer(const GeneralSettings& general) {
  return "([c]opy=" + std::string(YesNo(general.copyGeometry)) + " ):  ";
}

std::string ScaleTrailer(const GeneralSettings& general) {
  return "([c]opy=" + std::string(YesNo(general.copyGeometry)) +
         ", scale [w]idth=" + std::string(YesNo(general.scaleCharacterWidth)) + "):  ";
}

std::string ShearTrailer(const GeneralSettings& general) {
  // "[s]hear" names an option that has no yes/no value shown.
  return "([c]opy=" + std::string(YesNo(general.copyGeometry)) + ", [s]hear" + " ):  ";
}

std::string PromptNumber(double value) {
  return FormatNumber(value, kCoordinatePattern);
}

}  // namespace quillane
