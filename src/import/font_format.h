// The single-line font formats behind one small interface: each format reads a file's bytes into
// a set and writes a set as bytes; the format is chosen by the file's extension and, for reading,
// checked against its content.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/character_set.h"
#include "model/file_io.h"

namespace quillane {

struct FontRead {
  bool ok = false;
  CharacterSet set;
  std::string error;  // why nothing could be read, when !ok
  std::string fontName;
  // Records that could not be understood and were left out (a bad number, an unknown command, a
  // glyph reference that leads nowhere or round in a circle).
  std::size_t skippedRecords = 0;
  // Glyphs whose character has no code in the set (outside Windows-1252, beyond 256 glyphs, or
  // more than one character).
  std::size_t skippedGlyphs = 0;
  std::size_t glyphsRead = 0;
  // What the reader did about a file that is readable but not quite right (a glyph given twice, a
  // line that is neither a header nor a record), in words for the user; each names its line or
  // count.
  std::vector<std::string> warnings;
};

struct FontWrite {
  std::string bytes;
  std::size_t glyphsWritten = 0;
  // Characters with strokes the format cannot name (control codes), left out of the file.
  std::size_t skippedGlyphs = 0;
};

class FontFormat {
 public:
  virtual ~FontFormat() = default;
  // The name in file filters, e.g. "LFF Font".
  virtual std::string_view Name() const = 0;
  // Lower case, without the dot.
  virtual std::string_view Extension() const = 0;
  virtual bool CanWrite() const = 0;
  // Whether the bytes look like this format at all, so that a file with a misleading name is
  // refused instead of read as an empty font.
  virtual bool Recognizes(std::string_view bytes) const = 0;
  virtual FontRead Read(std::string_view bytes) const = 0;
  // `fontName` goes into the formats that keep one.
  virtual FontWrite Write(const CharacterSet& set, std::string_view fontName) const = 0;
};

const FontFormat& JhfFormat();
const FontFormat& LffFormat();
const FontFormat& CxfFormat();
const FontFormat& SvgFontFormat();
// The program's own ".chr" file in the same shape, for conversions.
const FontFormat& CharacterFileFormat();

// Every format, the character file last.
std::span<const FontFormat* const> FontFormats();
// The format named by the path's extension (any case), or nullptr.
const FontFormat* FontFormatForPath(std::string_view path);

// Reads the file with the format its extension names; refuses unknown extensions, unreadable
// files and content that does not look like the format.
FontRead ReadFontFile(const std::string& path, std::uint64_t limit = kDefaultReadLimit);

struct FontFileWrite {
  bool ok = false;
  std::string error;
  std::size_t glyphsWritten = 0;
  std::size_t skippedGlyphs = 0;
};
// Writes atomically, the font named after the file; a failure leaves any previous file as it was.
FontFileWrite WriteFontFile(const std::string& path, const CharacterSet& set);

// A file-dialog filter ("Name (*.x)|*.x|...|All Files (*.*)|*.*|") of the formats that can be
// read, or written; the character file is not among them (Open and Save handle it).
std::string FontFileFilter(bool forWriting);

}  // namespace quillane
