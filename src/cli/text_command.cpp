// quillane-cli text: text set in a font, written for a plotter, laser or engraver, with the
// strokes ordered to keep the pen's travel in the air short.
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "cli/cli_support.h"
#include "cli/text_job_options.h"
#include "import/font_format_codes.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

// Sets a piece of text in a loaded character set and writes it as strokes in the vector or plotter
// format named by the output's extension. RunText checks the options, takes the text from the
// argument or from a file named after @, decodes it from UTF-8 into the set's Windows-1252 codes
// unless cp1252 input is asked for, then loads the set and hands everything to RunTextJob.
// Characters the code page or the set cannot show are listed on err but do not stop the job. After
// the write, the stroke count and both lengths are printed.
constexpr const char* kUsage =
    "text SET.chr TEXT|@FILE OUT.svg|OUT.dxf|OUT.nc|OUT.plt [--height MM] "
    "[--align left|center|right] [--origin baseline|top-left|bottom-left] [--letter-spacing MM] "
    "[--line-spacing F] [--order font|optimize] [--arcs native|lines] [--chord-tolerance MM] "
    "[--feed N] [--plunge-feed N] [--dwell MS] [--inches] [--pen-up LINE --pen-down LINE] "
    "[--return-home yes|no] [--stroke-width MM] [--encoding utf-8|cp1252]";

// The text in the set's codes (Windows-1252), read from UTF-8, the encoding of Linux terminals
// and text files; a byte-order mark is passed over. Characters the code page lacks are left out
// and listed once each in `missing`.
struct SetText {
  std::string codes;
  std::string missing;                 // UTF-8, the characters in the order first met
  std::optional<std::size_t> badByte;  // where the text stops being UTF-8
};

SetText DecodeUtf8Text(std::string_view text) {
  SetText result;
  // The byte-order mark is removed before decoding, so badByte offsets count from the byte after
  // it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t at = position;
    // DecodeUtf8 advances position past the character it reads; at keeps the start so the failing
    // offset and the character's own bytes can be recovered.
    const std::optional<char32_t> character = DecodeUtf8(text, position);
    if (!character) {
      // Decoding stops at the first invalid sequence; badByte is its 0-based offset and codes
      // holds only what came before it.
      result.badByte = at;
      return result;
    }
    // A character maps only when the code page has it and its code is not 0, so code 0 is treated
    // as missing too.
    if (const std::optional<int> code = CodeForUnicode(*character); code && *code != 0) {
      result.codes.push_back(static_cast<char>(*code));
      continue;
    }
    const std::string_view shown = text.substr(at, position - at);
    // The character's UTF-8 bytes are searched for in the list built so far, so each is named
    // once: missing characters X, Y, X give "X Y".
    if (result.missing.find(shown) == std::string::npos) {
      if (!result.missing.empty()) result.missing += " ";
      result.missing += shown;
    }
  }
  return result;
}

// The characters of `codes` the set has nothing for, each once, as UTF-8 for the terminal.
std::string UndrawnCharacters(const CharacterSet& set, std::string_view codes) {
  std::string shown;
  // One flag per code keeps each undrawn character to a single mention.
  std::array<bool, kCharacterCount> named{};
  for (char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    // Line breaks are never reported; any other code counts as undrawn only when the set's entry
    // for it is empty.
    if (c == '\n' || c == '\r' || named[code] || !set[code].IsEmpty()) continue;
    named[code] = true;
    if (!shown.empty()) shown += " ";
    // Codes are turned back into Unicode so the list prints as UTF-8 on the terminal.
    AppendUtf8(shown, UnicodeForCode(code));
  }
  return shown;
}

std::string FormatLength(double value) {
  char buffer[32];
  // Fixed notation with one decimal, so 12.34 becomes "12.3" and 5 becomes "5.0".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

int RunText(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, kTextValuedOptions);
  // IsTextOption accepts the valued options and the --inches flag; anything else is a usage error.
  for (const auto& [name, value] : args.options)
    if (!IsTextOption(name)) return UsageError(context, kUsage, "unknown option " + name);
  bool utf8 = true;
  if (const auto value = args.Option("--encoding")) {
    // windows-1252 and utf8 are accepted as spellings too; with cp1252 the bytes are used as set
    // codes unchanged.
    if (*value == "cp1252" || *value == "windows-1252")
      utf8 = false;
    else if (*value != "utf-8" && *value != "utf8")
      return UsageError(context, kUsage, "the encoding is utf-8 or cp1252");
  }
  if (args.positional.size() != 3) return UsageError(context, kUsage, "expected SET, TEXT and OUT");
  const std::string& out = args.positional[2];
  const std::optional<StrokeFileFormat> format = StrokeFormatForPath(out);
  if (!format) return UsageError(context, kUsage, "OUT must end in .svg, .dxf, .nc or .plt");
  // The format is passed in because the parsed job records it.
  const TextJobParse parse = ParseTextJob(args, *format);
  if (parse.error) return UsageError(context, kUsage, *parse.error);

  std::string words = args.positional[1];
  // A leading @ always means a file name, so literal text beginning with @ has to be given through
  // a file.
  if (!words.empty() && words.front() == '@') {
    std::string error;
    const std::optional<std::string> read = ReadWholeFile(words.substr(1), &error);
    if (!read) {
      context.err << "quillane-cli text: cannot read " << words.substr(1) << ": " << error << "\n";
      return kExitFailure;
    }
    words = *read;
  }
  if (utf8) {
    const SetText decoded = DecodeUtf8Text(words);
    if (decoded.badByte) {
      // The byte is reported 1-based, one more than the stored offset.
      context.err << "quillane-cli text: the text is not UTF-8 (byte " << *decoded.badByte + 1
                  << "); give --encoding cp1252 for Windows-1252 text\n";
      return kExitFailure;
    }
    if (!decoded.missing.empty())
      context.err << "quillane-cli text: the set's code page has no place for " << decoded.missing
                  << "; left out\n";
    // From here words holds set codes, one byte per character, whichever encoding was given.
    words = decoded.codes;
  }
  // The set is loaded only after the text has been checked, so encoding errors are reported first.
  const std::optional<CharacterSet> set = LoadSet(context, args.positional[0]);
  if (!set) return kExitFailure;

  const TextJobResult result = RunTextJob(*set, words, parse.job);
  // UndrawnCharacters scans the text again to name the characters behind RunTextJob's count.
  if (result.skippedCharacters > 0)
    context.err << "quillane-cli text: " << result.skippedCharacters
                << " characters are not in the set and were left out: "
                << UndrawnCharacters(*set, words) << "\n";
  std::string error;
  if (!WriteFileAtomically(out, result.bytes, &error)) {
    context.err << "quillane-cli text: cannot write " << out << ": " << error << "\n";
    return kExitFailure;
  }
  // Both lengths are printed with one decimal through FormatLength.
  context.out << result.strokes.size() << " strokes, drawing length "
              << FormatLength(result.drawingLength) << ", pen-up travel "
              << FormatLength(result.penUpTravel) << "\n";
  return kExitOk;
}

const CliRegistration kText({"text", kUsage,
                             "set TEXT (or the text of FILE), read as UTF-8 unless --encoding "
                             "cp1252, in the font at a height in mm and write it as SVG, DXF, "
                             "G-code or HPGL, strokes ordered for short pen travel; prints the "
                             "drawing length and the pen-up travel",
                             RunText});

}  // namespace
}  // namespace quillane::cli
