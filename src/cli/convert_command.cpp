// quillane-cli convert: any font file the program reads (".chr", JHF, LFF, CXF, SVG font) to any
// it writes, each format chosen by the file's extension.
#include <ostream>

#include "cli/cli_support.h"
#include "import/font_format.h"

namespace quillane::cli {
namespace {

constexpr const char* kUsage = "convert IN OUT";

// Argument checks come first, then the output format, then the read, then the write. A bad
// extension exits with kExitUsage, while read and write errors exit with kExitFailure.
int RunConvert(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {});
  if (!args.options.empty())
    return UsageError(context, kUsage, "unknown option " + args.options.front().first);
  if (args.positional.size() != 2) return UsageError(context, kUsage, "expected IN and OUT");
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  // Null for an unrecognised extension; formats that can only be read give a target whose CanWrite
  // is false.
  const FontFormat* target = FontFormatForPath(out);
  if (!target || !target->CanWrite()) {
    // Checked before reading, so a long read does not end in a refusal.
    context.err << "quillane-cli: cannot write " << out
                << ": use the extension .chr, .lff, .cxf or .svg\n";
    return kExitUsage;
  }
  const FontRead read = ReadFontFile(in);
  if (!read.ok) {
    context.err << "quillane-cli: could not read " << in << ": " << read.error << "\n";
    return kExitFailure;
  }
  // Skipped records, skipped glyphs and reader warnings are all reported without stopping the
  // conversion.
  if (read.skippedRecords > 0)
    context.err << "warning: " << in << ": " << read.skippedRecords
                << " malformed records skipped\n";
  if (read.skippedGlyphs > 0)
    context.err << "warning: " << in << ": " << read.skippedGlyphs
                << " glyphs without a character code from 1 to 255 skipped\n";
  for (const std::string& warning : read.warnings)
    context.err << "warning: " << in << ": " << warning << "\n";
  const FontFileWrite write = WriteFontFile(out, read.set);
  if (!write.ok) {
    context.err << "quillane-cli: could not write " << out << ": " << write.error << "\n";
    return kExitFailure;
  }
  // The written count can be lower than the read count by these left-out control characters.
  if (write.skippedGlyphs > 0)
    context.err << "warning: " << out << ": " << write.skippedGlyphs
                << " control characters cannot be named in this format and were left out\n";
  context.out << "converted " << read.glyphsRead << " characters of " << in << " into "
              << write.glyphsWritten << " characters of " << out << "\n";
  return kExitOk;
}

// Constructed during static initialisation. Registry is a function-local static, so it exists
// before this insertion, and RunCli sees the command once main runs.
const CliRegistration kConvert({"convert", kUsage,
                                "convert a font between .chr, JHF (read only), LFF, CXF and SVG "
                                "font files, chosen by extension",
                                RunConvert});

}  // namespace
}  // namespace quillane::cli
