// The format registry, the character file in the formats' shape, and whole-file reading and
// writing with the format chosen by extension.
#include "import/font_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane {
namespace {

// Wraps the program's own character file as one more font format, keeps the fixed list of formats,
// and reads, writes and describes font files by picking the format from the path's lower-cased
// extension. Reading goes from path to format, to whole-file bytes, to a stripped byte order mark,
// to Recognizes, to Read. When the format gives no name, the font is named after the file's stem.
// Writing refuses unknown or read-only formats and then writes the bytes atomically. The dialog
// filter lists the same formats in registry order, without the character file.
class CharacterFile : public FontFormat {
 public:
  std::string_view Name() const override { return "Quillane Character Set"; }
  std::string_view Extension() const override { return "chr"; }
  bool CanWrite() const override { return true; }
  bool Recognizes(std::string_view bytes) const override {
    // Any bytes in which the parser finds at least one character line count as this format.
    return ParseCharacterFile(bytes).characterLines > 0;
  }
  FontRead Read(std::string_view bytes) const override {
    FontRead read;
    // Once the bytes are recognized, reading always reports success. Each warning of the build
    // counts as one skipped record.
    read.ok = true;
    SetBuild build = BuildCharacterSet(ParseCharacterDefinitions(bytes));
    read.set = std::move(build.set);
    read.skippedRecords = build.warnings.size();
    // Only characters with strokes count as read, so empty slots of the set are not included.
    for (const Character& c : read.set.characters)
      if (!c.IsEmpty()) ++read.glyphsRead;
    return read;
  }
  FontWrite Write(const CharacterSet& set, std::string_view) const override {
    FontWrite write;
    write.bytes = FormatCharacterFile(set);
    for (const Character& c : set.characters)
      if (!c.IsEmpty()) ++write.glyphsWritten;
    return write;
  }
};

// The extension comes back with its dot, for example ".CHR". The dot is erased and the rest
// lower-cased, so "a/B.CHR" gives "chr" and a path without an extension gives "". The cast to
// unsigned char keeps tolower defined for bytes above 127.
std::string LowerExtension(std::string_view path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

const FontFormat& CharacterFileFormat() {
  // A function-local static is built once on first use and always has the same address, which
  // FontFileFilter compares against.
  static const CharacterFile format;
  return format;
}

std::span<const FontFormat* const> FontFormats() {
  // The order matters: FontFormatForPath takes the first format whose extension matches, and the
  // filter lists formats in this order.
  static const std::array<const FontFormat*, 5> formats = {
      &JhfFormat(), &LffFormat(), &CxfFormat(), &SvgFontFormat(), &CharacterFileFormat()};
  return formats;
}

const FontFormat* FontFormatForPath(std::string_view path) {
  const std::string extension = LowerExtension(path);
  for (const FontFormat* format : FontFormats())
    if (format->Extension() == extension) return format;
  return nullptr;
}

FontRead ReadFontFile(const std::string& path, std::uint64_t limit) {
  FontRead read;
  const FontFormat* format = FontFormatForPath(path);
  if (!format) {
    read.error = "The file name does not end in the extension of a known font format.";
    return read;
  }
  std::string error;
  std::optional<std::string> bytes = ReadWholeFile(path, &error, limit);
  if (!bytes) {
    read.error = error;
    return read;
  }
  // Text editors on some systems start UTF-8 files with a byte order mark.
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The check runs on the text after the byte order mark is removed, so a file saved with one is
  // still recognized.
  if (!format->Recognizes(text)) {
    read.error = "The file is not a " + std::string(format->Name()) + " file.";
    return read;
  }
  // The format's result replaces the whole struct, and its ok, set and counts are what the caller
  // sees.
  read = format->Read(text);
  // For example, "fonts/Script.chr" with no name from the format becomes "Script".
  if (read.fontName.empty()) read.fontName = std::filesystem::path(path).stem().string();
  return read;
}

FontFileWrite WriteFontFile(const std::string& path, const CharacterSet& set) {
  FontFileWrite result;
  const FontFormat* format = FontFormatForPath(path);
  if (!format || !format->CanWrite()) {
    // The list is built from the registry. With two writable formats x and y it reads ".x, .y",
    // the first without the leading comma.
    result.error = "Fonts can be written as " + [] {
      std::string names;
      for (const FontFormat* f : FontFormats())
        if (f->CanWrite()) names += (names.empty() ? "." : ", .") + std::string(f->Extension());
      return names;
    }() + " files; choose a file name with one of these extensions.";
    return result;
  }
  const FontWrite write = format->Write(set, std::filesystem::path(path).stem().string());
  result.glyphsWritten = write.glyphsWritten;
  result.skippedGlyphs = write.skippedGlyphs;
  // The counts are filled in even when the write fails, so a caller must check ok first.
  result.ok = WriteFileAtomically(path, write.bytes, &result.error);
  return result;
}

// Three strings are built in one pass. For formats "A Font" (a) and "B Font" (b), names becomes
// "*.a *.b", patterns becomes "*.a;*.b", and each becomes "A Font (*.a)|*.a|B Font (*.b)|*.b|".
std::string FontFileFilter(bool forWriting) {
  std::string names;
  std::string patterns;
  std::string each;
  for (const FontFormat* format : FontFormats()) {
    if (format == &CharacterFileFormat() || (forWriting && !format->CanWrite())) continue;
    const std::string pattern = "*." + std::string(format->Extension());
    names += (names.empty() ? "" : " ") + pattern;
    patterns += (patterns.empty() ? "" : ";") + pattern;
    each += std::string(format->Name()) + " (" + pattern + ")|" + pattern + "|";
  }
  // Saving takes the format from the name typed, so a combined entry only helps when opening.
  const std::string all = forWriting ? "" : "All Font Files (" + names + ")|" + patterns + "|";
  return all + each + "All Files (*.*)|*.*|";
}

}  // namespace quillane
