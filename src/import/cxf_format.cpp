// CXF fonts of engraving and CAD tools: "#" header comments like LFF's, a "[c] n" header per glyph
// naming the character itself (UTF-8, or one Latin-1 byte in older files) and its record count,
// or a "[XXXX] c" header naming it by its code point in hex,
// then one record a line: "L x1,y1,x2,y2" a line, "A cx,cy,r,a1,a2" an arc counter-clockwise from
// angle a1 to a2 in degrees, "AR" the same clockwise. Capitals are 9 units tall; widths are the
// right extent plus the letter spacing, as in LFF.
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/font_format.h"
#include "import/font_format_codes.h"
#include "import/font_format_support.h"

namespace quillane {
namespace {

constexpr double kCapHeight = 9.0;
constexpr int kDecimals = 6;
// Two angles this close (degrees) are one: a sweep of 0 or 360 is a full circle.
constexpr double kAngleSlack = 1e-9;
// Lines that are neither headers nor records are each named in a warning, up to this many.
constexpr std::size_t kMaxNamedLines = 10;

// The character a glyph header names: "[c]" with the character itself (one UTF-8 sequence, else
// one byte read as Latin-1), or "[XXXX]" with its code point in four to six hex digits, the form
// the CAD programs that use CXF write (followed by the character for the reader's eye).
std::optional<char32_t> HeaderCharacter(std::string_view line) {
  if (line.size() < 3 || line[0] != '[') return std::nullopt;
  std::size_t position = 1;
  std::optional<char32_t> character = DecodeUtf8(line, position);
  if (!character) character = static_cast<unsigned char>(line[position++]);
  if (position < line.size() && line[position] == ']') return character;
  const std::size_t close = line.find(']', 1);
  if (close == std::string_view::npos || close < 5 || close > 7) return std::nullopt;
  char32_t value = 0;
  for (std::size_t i = 1; i < close; ++i) {
    const char c = line[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (value > 0x10FFFF) return std::nullopt;
  return value;
}

std::optional<std::vector<double>> Numbers(std::string_view text, std::size_t count) {
  const std::vector<std::string_view> fields = SplitAt(text, ',');
  if (fields.size() != count) return std::nullopt;
  std::vector<double> values;
  for (std::string_view field : fields) {
    const std::optional<double> value = ParseDecimal(field);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<Entity> ReadRecord(std::string_view line) {
  if (line.starts_with("L ")) {
    const auto n = Numbers(line.substr(2), 4);
    if (!n) return std::nullopt;
    return MakeLine({(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]});
  }
  const bool clockwise = line.starts_with("AR ");
  if (!clockwise && !line.starts_with("A ")) return std::nullopt;
  const auto n = Numbers(line.substr(clockwise ? 3 : 2), 5);
  if (!n || !((*n)[2] > 0.0)) return std::nullopt;
  const Point center{(*n)[0], (*n)[1]};
  const double radius = (*n)[2];
  const double from = (*n)[3];
  const double to = (*n)[4];
  const Point start = PolarPoint(center, radius, from * kDegree);
  const double sweep = std::fabs(to - from);
  const bool full = sweep < kAngleSlack || std::fabs(std::fmod(sweep, 360.0)) < kAngleSlack;
  const Point end = full ? start : PolarPoint(center, radius, to * kDegree);
  return MakeArc(clockwise ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise, start,
                 end, center);
}

// Degrees in [0, 360).
double AngleDegrees(Point center, Point p) {
  double degrees = std::atan2(p.y - center.y, p.x - center.x) / kDegree;
  if (degrees < 0.0) degrees += 360.0;
  if (degrees >= 360.0) degrees -= 360.0;
  return degrees;
}

class Cxf : public FontFormat {
 public:
  std::string_view Name() const override { return "CXF Font"; }
  std::string_view Extension() const override { return "cxf"; }
  bool CanWrite() const override { return true; }

  bool Recognizes(std::string_view bytes) const override {
    for (std::string_view line : SplitLines(bytes)) {
      line = TrimSpaces(line);
      // Records before the first glyph are damage, not a sign of another format.
      if (line.empty() || line.starts_with('#') || ReadRecord(line)) continue;
      return HeaderCharacter(line).has_value();
    }
    return false;
  }

  FontRead Read(std::string_view bytes) const override {
    FontRead read;
    read.ok = true;
    FontHeader header;
    Character* current = nullptr;
    bool inGlyph = false;  // after a header, also one whose glyph is skipped
    std::size_t lineNumber = 0;
    std::size_t unknownLines = 0;
    const auto unknownLine = [&](std::string_view line) {
      ++read.skippedRecords;
      if (++unknownLines > kMaxNamedLines) return;
      read.warnings.push_back("line " + std::to_string(lineNumber) + " (\"" +
                              std::string(line.substr(0, 40)) +
                              "\") is neither a glyph header nor a record");
    };
    const auto finish = [&] {
      if (!current) return;
      const double scale = kCharacterHeight / kCapHeight;
      ScaleEntities(current->entities, scale);
      // Arc ends come back from angles written to six decimals, and an arc's end need not lie
      // exactly on the circle its start gives: records join into strokes within the same
      // tolerance that chains the set's own entities.
      ChainByContinuity(current->entities, kChainTolerance);
      MergeHalfCircles(current->entities);
      read.skippedRecords += DropOutOfRange(current->entities);
      const std::optional<double> right = RightExtent(current->entities);
      current->width = right ? *right + header.letterSpacing * scale : header.wordSpacing * scale;
      current = nullptr;
    };
    for (std::string_view line : SplitLines(bytes)) {
      ++lineNumber;
      line = TrimSpaces(line);
      if (line.empty()) continue;
      if (line.starts_with('#')) {
        ReadFontHeaderLine(line, header);
        continue;
      }
      if (line.starts_with('[')) {
        finish();
        inGlyph = true;
        const std::optional<char32_t> character = HeaderCharacter(line);
        if (!character) {
          unknownLine(line);
          inGlyph = false;
          continue;
        }
        const std::optional<int> code = CodeForUnicode(*character);
        if (!code || *code == 0) {
          ++read.skippedGlyphs;
          continue;
        }
        current = &read.set[static_cast<std::size_t>(*code)];
        *current = Character{};
        ++read.glyphsRead;
        continue;
      }
      const std::optional<Entity> record = ReadRecord(line);
      if (!record) {
        unknownLine(line);
        continue;
      }
      if (!inGlyph) {
        ++read.skippedRecords;
        continue;
      }
      if (current) current->entities.push_back(*record);
    }
    finish();
    if (unknownLines > kMaxNamedLines)
      read.warnings.push_back("and " + std::to_string(unknownLines - kMaxNamedLines) +
                              " more such lines");
    read.fontName = header.name;
    read.skippedRecords += DropOutOfRange(read.set);
    // Most fonts have no space glyph: text in them advances by the word spacing.
    if (read.set[32].IsEmpty())
      read.set[32].width = header.wordSpacing * kCharacterHeight / kCapHeight;
    return read;
  }

  FontWrite Write(const CharacterSet& set, std::string_view fontName) const override {
    FontWrite write;
    const double scale = kCapHeight / kCharacterHeight;
    std::string& out = write.bytes;
    out = FormatFontHeader("QCad II Font", {}, fontName, set, scale);
    for (int code = 1; code < static_cast<int>(kCharacterCount); ++code) {
      const Character& c = set[static_cast<std::size_t>(code)];
      if (c.IsEmpty()) continue;
      if (IsControlCode(code)) {
        ++write.skippedGlyphs;
        continue;
      }
      out += "[";
      AppendUtf8(out, UnicodeForCode(code));
      out += "] " + std::to_string(c.entities.size()) + "\n";
      for (const Entity& e : c.entities) AppendRecord(out, e, scale);
      out += "\n";
      ++write.glyphsWritten;
    }
    return write;
  }

 private:
  static void AppendNumbers(std::string& out, std::initializer_list<double> values) {
    bool first = true;
    for (double value : values) {
      if (!first) out += ",";
      first = false;
      AppendDecimal(out, value, kDecimals);
    }
    out += "\n";
  }

  static void AppendRecord(std::string& out, const Entity& e, double scale) {
    if (!e.IsArc()) {
      out += "L ";
      AppendNumbers(out, {e.start.x * scale, e.start.y * scale, e.end.x * scale, e.end.y * scale});
      return;
    }
    out += e.kind == EntityKind::kArcClockwise ? "AR " : "A ";
    const double from = AngleDegrees(e.center, e.start);
    double to = AngleDegrees(e.center, e.end);
    if (e.start == e.end) to = from + 360.0;
    AppendNumbers(out, {e.center.x * scale, e.center.y * scale, Distance(e.center, e.start) * scale,
                        from, to});
  }
};

}  // namespace

const FontFormat& CxfFormat() {
  static const Cxf format;
  return format;
}

}  // namespace quillane
