// Hershey's JHF files: one glyph a record, "NNNNNCCC" (glyph number, vertex count) then the
// vertices as pairs of letters counted from "R", the first pair being the left and right bounds
// and " R" lifting the pen. Hershey's y grows downwards with the base line at 9 and capitals 21
// units tall, so the glyphs need no scaling, only a flip and a shift.
#include <cctype>

#include "import/font_format.h"
#include "import/font_format_support.h"

namespace quillane {
namespace {

constexpr int kFirstCode = 32;  // the common files hold the printable ASCII characters in order
constexpr int kBaseLine = 9;
constexpr std::size_t kHeaderLength = 8;
constexpr std::size_t kWrapColumn = 72;

bool IsNumberField(std::string_view field) {
  bool digit = false;
  for (char c : field) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c != ' ' || digit) {
      return false;  // spaces only lead the right-aligned number
    }
  }
  return digit;
}

int FieldValue(std::string_view field) {
  int value = 0;
  for (char c : field)
    if (c != ' ') value = value * 10 + (c - '0');
  return value;
}

// The vertex letters run from "#" to "z" or so; a byte outside the printable range is damage.
bool IsVertexLetter(char c) {
  return c >= ' ' && c <= '~';
}

struct Glyph {
  bool ok = false;
  Character character;
};

Glyph ReadGlyph(std::string_view vertices) {
  Glyph glyph;
  if (vertices.size() < 2 || !IsVertexLetter(vertices[0]) || !IsVertexLetter(vertices[1]))
    return glyph;
  const int left = vertices[0] - 'R';
  const int right = vertices[1] - 'R';
  glyph.character.width = right - left;
  std::int32_t chain = 0;
  bool penDown = false;
  Point pen;
  for (std::size_t i = 2; i + 1 < vertices.size(); i += 2) {
    const char a = vertices[i];
    const char b = vertices[i + 1];
    if (!IsVertexLetter(a) || !IsVertexLetter(b)) return glyph;
    if (a == ' ' && b == 'R') {
      penDown = false;
      continue;
    }
    const Point p{static_cast<double>((a - 'R') - left),
                  static_cast<double>(kBaseLine - (b - 'R'))};
    if (!penDown) {
      penDown = true;
      ++chain;
    } else {
      glyph.character.entities.push_back(MakeLine(pen, p, chain));
    }
    pen = p;
  }
  glyph.ok = true;
  return glyph;
}

class Jhf : public FontFormat {
 public:
  std::string_view Name() const override { return "Hershey Font"; }
  std::string_view Extension() const override { return "jhf"; }
  bool CanWrite() const override { return false; }

  bool Recognizes(std::string_view bytes) const override {
    for (std::string_view line : SplitLines(bytes)) {
      if (TrimSpaces(line).empty()) continue;
      return line.size() >= kHeaderLength + 2 && IsNumberField(line.substr(0, 5)) &&
             IsNumberField(line.substr(5, 3));
    }
    return false;
  }

  FontRead Read(std::string_view bytes) const override {
    FontRead read;
    read.ok = true;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    int code = kFirstCode;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string_view line = lines[i];
      if (TrimSpaces(line).empty()) continue;
      if (line.size() < kHeaderLength || !IsNumberField(line.substr(5, 3))) {
        ++read.skippedRecords;
        continue;
      }
      // The original distribution wraps long records at 72 columns: the vertex count says how
      // many of the following lines belong to this one. A shorter line was not wrapped, and a
      // record it leaves short is damaged rather than continued into the next glyph.
      const std::size_t wanted = 2 * static_cast<std::size_t>(FieldValue(line.substr(5, 3)));
      std::string vertices(line.substr(kHeaderLength));
      while (vertices.size() < wanted && lines[i].size() >= kWrapColumn && i + 1 < lines.size())
        vertices += lines[++i];
      const Glyph glyph = ReadGlyph(std::string_view(vertices).substr(0, wanted));
      const int thisCode = code++;
      if (!glyph.ok || vertices.size() < wanted) {
        ++read.skippedRecords;
        continue;
      }
      if (thisCode > 255) {
        ++read.skippedGlyphs;
        continue;
      }
      read.set[static_cast<std::size_t>(thisCode)] = glyph.character;
      ++read.glyphsRead;
    }
    return read;
  }

  FontWrite Write(const CharacterSet&, std::string_view) const override { return {}; }
};

}  // namespace

const FontFormat& JhfFormat() {
  static const Jhf format;
  return format;
}

}  // namespace quillane
