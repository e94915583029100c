// LFF fonts of CAD programs: "#" header comments (name, spacings), a "[XXXX]" header per glyph
// with its Unicode code in hexadecimal, then one polyline a line, vertices "x,y" separated by
// ";", a vertex ",A" + bulge ending an arc, and "C" + code lines that draw another glyph in place.
// Capitals are 9 units tall; advance widths are not stored: a glyph advances by its right extent
// plus the letter spacing, an empty one by the word spacing.
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

#include "import/font_format.h"
#include "import/font_format_codes.h"
#include "import/font_format_support.h"

namespace quillane {
namespace {

constexpr double kCapHeight = 9.0;
constexpr int kDecimals = 6;
constexpr int kBulgeDecimals = 8;
// References nested deeper than this are a mistake or an attack (and would exhaust the stack).
constexpr int kMaxReferenceDepth = 8;
// One glyph that expands to more strokes than this is hostile; the rest is left out.
constexpr std::size_t kMaxGlyphEntities = 100000;

std::optional<char32_t> ParseHex(std::string_view text) {
  text = TrimSpaces(text);
  // Fonts in the wild write "[#0020]" and even "[[038c]" for "[0020]" and "[038c]".
  while (!text.empty() && (text.front() == '#' || text.front() == '[')) text.remove_prefix(1);
  if (text.empty() || text.size() > 6) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || value > 0x10FFFF)
    return std::nullopt;
  return static_cast<char32_t>(value);
}

// One polyline line; nothing when a vertex is not "x,y" or "x,y,A<bulge>".
std::optional<EntityList> ReadPolyline(std::string_view line, std::int32_t chain) {
  EntityList entities;
  std::optional<Point> pen;
  for (std::string_view vertex : SplitAt(line, ';')) {
    if (TrimSpaces(vertex).empty()) continue;  // a trailing ";"
    const std::vector<std::string_view> fields = SplitAt(vertex, ',');
    if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
    // A bulge glued to the y ("1.5A.41") is read as if its comma were there.
    std::string_view yField = fields[1];
    std::string_view arcField = fields.size() == 3 ? fields[2] : std::string_view();
    if (const std::size_t glued = yField.find('A');
        glued != std::string_view::npos && fields.size() == 2) {
      arcField = yField.substr(glued);
      yField = yField.substr(0, glued);
    }
    const std::optional<double> x = ParseDecimal(fields[0]);
    const std::optional<double> y = ParseDecimal(yField);
    if (!x || !y) return std::nullopt;
    double bulge = 0.0;
    if (!arcField.empty()) {
      const std::string_view arc = TrimSpaces(arcField);
      const std::optional<double> value =
          arc.starts_with('A') ? ParseDecimal(arc.substr(1)) : std::nullopt;
      if (!value) return std::nullopt;
      bulge = *value;
    }
    const Point p{*x, *y};
    // A bulge on the first vertex has no arc to shape and is ignored.
    if (pen) {
      Entity e = ArcFromBulge(*pen, p, bulge);
      e.chain = chain;
      entities.push_back(e);
    }
    pen = p;
  }
  // A polyline of one vertex is a dot.
  if (entities.empty() && pen) entities.push_back(MakeLine(*pen, *pen, chain));
  return entities;
}

// Expands "C" references. Each glyph is expanded once and kept, so a font whose glyphs each draw
// the next one many times costs its size, not the product of its repeats; a glyph that is being
// expanded cannot be drawn again inside itself (a cycle), and nesting stops at a fixed depth.
class GlyphResolver {
 public:
  GlyphResolver(const std::map<char32_t, std::vector<std::string_view>>& glyphs, FontRead& read)
      : glyphs_(glyphs), read_(read) {}

  const EntityList& Resolve(char32_t code, int depth = 0) {
    if (const auto found = done_.find(code); found != done_.end()) return found->second;
    active_.insert(code);
    EntityList out;
    for (std::string_view line : glyphs_.at(code)) {
      if (out.size() >= kMaxGlyphEntities) {
        ++read_.skippedRecords;
        break;
      }
      const std::int32_t chain = out.empty() ? 0 : out.back().chain;
      if (line.starts_with('C')) {
        const std::optional<char32_t> target = ParseHex(line.substr(1));
        if (!target || !glyphs_.contains(*target) || active_.contains(*target) ||
            depth >= kMaxReferenceDepth) {
          ++read_.skippedRecords;
          continue;
        }
        for (Entity e : Resolve(*target, depth + 1)) {
          if (out.size() >= kMaxGlyphEntities) break;
          e.chain += chain;
          out.push_back(e);
        }
        continue;
      }
      std::optional<EntityList> polyline = ReadPolyline(line, chain + 1);
      if (!polyline) {
        ++read_.skippedRecords;
        continue;
      }
      out.insert(out.end(), polyline->begin(), polyline->end());
    }
    active_.erase(code);
    return done_[code] = std::move(out);
  }

 private:
  const std::map<char32_t, std::vector<std::string_view>>& glyphs_;
  FontRead& read_;
  std::map<char32_t, EntityList> done_;
  std::set<char32_t> active_;
};

class Lff : public FontFormat {
 public:
  std::string_view Name() const override { return "LFF Font"; }
  std::string_view Extension() const override { return "lff"; }
  bool CanWrite() const override { return true; }

  bool Recognizes(std::string_view bytes) const override {
    for (std::string_view line : SplitLines(bytes)) {
      line = TrimSpaces(line);
      if (line.empty() || line.starts_with('#')) continue;
      return line.starts_with('[') && line.find(']') != std::string_view::npos;
    }
    return false;
  }

  FontRead Read(std::string_view bytes) const override {
    FontRead read;
    read.ok = true;
    FontHeader header;
    std::map<char32_t, std::vector<std::string_view>> glyphs;
    // A glyph's lines run from its header to the next empty line. Lines outside any glyph are
    // passed over as the format's own reader does: fonts in circulation hold such orphan blocks.
    std::vector<std::string_view>* current = nullptr;
    for (std::string_view line : SplitLines(bytes)) {
      line = TrimSpaces(line);
      if (line.empty()) {
        current = nullptr;
      } else if (line.starts_with('#')) {
        ReadFontHeaderLine(line, header);
      } else if (line.starts_with('[')) {
        const std::size_t close = line.find(']', 1);
        const std::optional<char32_t> code =
            close == std::string_view::npos ? std::nullopt : ParseHex(line.substr(1, close - 1));
        current = nullptr;
        if (!code) {
          ++read.skippedRecords;
          continue;
        }
        // A later definition of the same character replaces the earlier one.
        current = &glyphs[*code];
        current->clear();
      } else if (current) {
        current->push_back(line);
      }
    }
    read.fontName = header.name;
    GlyphResolver resolver(glyphs, read);
    const double scale = kCharacterHeight / kCapHeight;
    for (const auto& [unicode, lines] : glyphs) {
      const std::optional<int> code = CodeForUnicode(unicode);
      if (!code || *code == 0) {
        ++read.skippedGlyphs;
        continue;
      }
      Character character;
      character.entities = resolver.Resolve(unicode);
      MergeHalfCircles(character.entities);
      ScaleEntities(character.entities, scale);
      read.skippedRecords += DropOutOfRange(character.entities);
      const std::optional<double> right = RightExtent(character.entities);
      character.width = right ? *right + header.letterSpacing * scale : header.wordSpacing * scale;
      read.set[static_cast<std::size_t>(*code)] = std::move(character);
      ++read.glyphsRead;
    }
    // Most fonts have no space glyph: text in them advances by the word spacing.
    if (read.set[32].IsEmpty()) read.set[32].width = header.wordSpacing * scale;
    read.skippedRecords += DropOutOfRange(read.set);
    return read;
  }

  FontWrite Write(const CharacterSet& set, std::string_view fontName) const override {
    FontWrite write;
    const double scale = kCapHeight / kCharacterHeight;
    std::string& out = write.bytes;
    out = FormatFontHeader("LibreCAD Font 1", "UTF-8", fontName, set, scale);
    for (int code = 1; code < static_cast<int>(kCharacterCount); ++code) {
      const Character& c = set[static_cast<std::size_t>(code)];
      if (c.IsEmpty()) continue;
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(UnicodeForCode(code)));
      out += "[" + std::string(hex) + "]";
      if (!IsControlCode(code)) {
        out += " ";
        AppendUtf8(out, UnicodeForCode(code));
      }
      out += "\n";
      for (const EntityList& stroke : Strokes(SplitFullCircles(c.entities))) {
        AppendVertex(out, stroke.front().start, scale);
        for (const Entity& e : stroke) {
          out += ";";
          AppendVertex(out, e.end, scale);
          if (e.IsArc()) {
            out += ",A";
            AppendDecimal(out, BulgeOf(e), kBulgeDecimals);
          }
        }
        out += "\n";
      }
      out += "\n";
      ++write.glyphsWritten;
    }
    return write;
  }

 private:
  static void AppendVertex(std::string& out, Point p, double scale) {
    AppendDecimal(out, p.x * scale, kDecimals);
    out += ",";
    AppendDecimal(out, p.y * scale, kDecimals);
  }
};

}  // namespace

const FontFormat& LffFormat() {
  static const Lff format;
  return format;
}

}  // namespace quillane
