// quillane-cli ttf: a whole set traced from a font, as File > Convert True Type Font makes it.
#include <charconv>
#include <filesystem>
#include <ostream>

#include "cli/cli_support.h"
#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "model/settings.h"
#include "processing/centre_lines.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "ttf FONT OUT.chr [--resolution N] [--style STYLE] [--centre-lines]";

// Accepts the text only if all of it parses as a decimal int within 0..kMaxCharacterResolution.
// For example, "50" gives 50, while "50x" leaves end short of the text and gives nothing, as do
// out-of-range values and overflow.
std::optional<int> ParseResolution(const std::string& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value > kMaxCharacterResolution) return std::nullopt;
  return value;
}

// A path names a font file; anything else is a family looked up among the installed fonts.
std::optional<FontFace> FindFace(CliContext& context, const std::string& font,
                                 const std::string& style) {
  std::error_code ignored;
  // A path to an existing regular file wins over an installed family of the same name, and face 0
  // of that file is used. The error code keeps a filesystem failure from throwing; such a failure
  // counts as "not a file" and falls through to the lookup.
  if (std::filesystem::is_regular_file(font, ignored)) return FontFace{font, 0, 20.25};
  const std::optional<FontLocation> found = FindInstalledFont({font, style, false, false});
  if (!found) {
    context.err << "quillane-cli ttf: no installed outline font \"" << font << "\""
                << (style.empty() ? "" : " in style \"" + style + "\"") << " (and no such file)\n";
    return std::nullopt;
  }
  return FontFace{found->file, found->faceIndex, 20.25};
}

int RunTtf(CliContext& context) {
  // Only --resolution and --style are passed as options that take a value; --centre-lines is
  // tested later with Has.
  const ParsedArgs args = ParseArgs(context.args, {"--resolution", "--style"});
  // Any other option ends the run with a usage error before a font is searched for or opened.
  for (const auto& [name, value] : args.options)
    if (name != "--resolution" && name != "--style" && name != "--centre-lines")
      return UsageError(context, kUsage, "unknown option " + name);
  if (args.positional.size() != 2) return UsageError(context, kUsage, "expected FONT and OUT");
  // The default holds unless --resolution is given, and a malformed value is a usage error rather
  // than a fallback to the default.
  int resolution = kDefaultCharacterResolution;
  if (const auto text = args.Option("--resolution")) {
    const std::optional<int> parsed = ParseResolution(*text);
    if (!parsed) return UsageError(context, kUsage, "the resolution is a whole number 0..100");
    resolution = *parsed;
  }
  const std::optional<FontFace> face =
      FindFace(context, args.positional[0], args.Option("--style").value_or(""));
  if (!face) return kExitFailure;
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource(*face);
  // The message carries both the error number and the error text from the glyph source.
  if (!opened.source) {
    context.err << "quillane-cli ttf: " << face->file << ": " << opened.errorNumber << " - "
                << "the font cannot be loaded (" << opened.error << ")\n";
    return kExitFailure;
  }
  ConvertedSet converted = ConvertGlyphs(*opened.source, resolution);
  // Centre lines replace each glyph's outline; the widths stay as the outlines gave them.
  if (args.Has("--centre-lines")) {
    // Glyphs with no entities are skipped, so empty characters stay empty.
    for (Character& character : converted.set.characters) {
      if (!character.entities.empty())
        character.entities = CentreLinesOfContours(character.entities);
    }
  }
  // Glyphs that failed to load are only reported; the save goes ahead unless no glyph at all was
  // converted.
  if (!converted.loadFailures.empty())
    context.err << "quillane-cli ttf: " << face->file << ": " << converted.loadFailures << "\n";
  if (converted.glyphCount == 0) {
    context.err << "quillane-cli ttf: no character could be converted; nothing was written\n";
    return kExitFailure;
  }
  // An unmeasured scale is only a warning, and the unscaled set is still saved.
  if (!converted.scale.measured)
    context.err << "quillane-cli ttf: the font's capital A has no height: the characters are "
                   "unscaled\n";
  if (!SaveSet(context, args.positional[1], converted.set)) return kExitFailure;
  // The count goes to the output only after the save succeeds.
  context.out << converted.glyphCount << " characters from " << face->file << "\n";
  return kExitOk;
}

// The help text describes what RunTtf does, so the two must change together.
const CliRegistration kTtf({"ttf", kUsage,
                            "trace an installed font (a family name or a font file) into a new "
                            "set; the resolution 0..100 (default 50) sets how finely curves are "
                            "followed; --centre-lines keeps the single strokes down the middle of "
                            "each glyph instead of its outline; glyphs a damaged font cannot load "
                            "are named with the damaged table, and nothing is written when no "
                            "character could be converted",
                            RunTtf});

}  // namespace
}  // namespace quillane::cli
