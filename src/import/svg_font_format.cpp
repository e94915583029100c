// SVG fonts: a <font> whose <glyph> elements carry the character (unicode), the advance
// (horiz-adv-x, else the font's) and the strokes as path data (d) in the font's units, y upwards
// from the base line. The plotter text extensions of vector drawing programs draw such paths as
// strokes. Written with a units-per-em of 1000 and capitals 700 tall; read so that the capital A
// as drawn fills the box.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "geometry/arcs.h"
#include "geometry/list_queries.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/font_format.h"
#include "import/font_format_codes.h"
#include "import/font_format_support.h"
#include "import/svg_font_format_path.h"

namespace quillane {
namespace {

constexpr double kUnitsPerEm = 1000.0;
constexpr double kCapShareOfEm = 0.7;
constexpr double kAscent = 800.0;
constexpr double kDescent = -200.0;
constexpr int kDecimals = 6;

struct Element {
  std::string name;  // without a namespace prefix
  std::map<std::string, std::string, std::less<>> attributes;
};

// Entities the attributes of SVG fonts use: the five named ones and numeric references.
std::string DecodeEntities(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An "&" with no ";" anywhere after it is copied as it stands; otherwise the text up to the
    // first later ";" is taken as the entity name, even across spaces.
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos) {
      out.push_back(text[i]);
      continue;
    }
    // The table is built once and looked up by the name between "&" and ";". For example, "&amp;"
    // gives "&".
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    static const std::map<std::string_view, char> kNamed = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (const auto found = kNamed.find(name); found != kNamed.end()) {
      out.push_back(found->second);
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      unsigned value = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
      // Empty digits ("&#x;"), trailing junk or a value above the Unicode range leave the "&"
      // literal. Scanning then resumes at the next byte, so the rest of the reference is copied
      // too.
      if (error != std::errc() || end != digits.data() + digits.size() || value > 0x10FFFF) {
        out.push_back(text[i]);
        continue;
      }
      AppendUtf8(out, value);
    } else {
      out.push_back(text[i]);
      continue;
    }
    // This skips to the ";"; the loop's increment then steps past it.
    i = semicolon;
  }
  return out;
}

// The start tags of the document in order; comments, declarations, processing instructions and
// end tags are passed over. False when a tag never closes or an attribute is malformed.
bool ScanElements(std::string_view text, std::vector<Element>& elements) {
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    // Comments are skipped first, so a "<" inside them never starts a tag.
    if (text.substr(i).starts_with("<!--")) {
      const std::size_t end = text.find("-->", i + 4);
      if (end == std::string_view::npos) return false;
      i = end + 3;
      continue;
    }
    // CDATA can hold "<" and ">" freely, so it is skipped up to its own terminator rather than to
    // the first ">".
    if (text.substr(i).starts_with("<![CDATA[")) {
      const std::size_t end = text.find("]]>", i);
      if (end == std::string_view::npos) return false;
      i = end + 3;
      continue;
    }
    // Declarations, processing instructions and end tags are skipped up to the first ">". End tags
    // are not recorded, so nesting is not known to callers.
    if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!' || text[i + 1] == '/')) {
      const std::size_t end = text.find('>', i);
      if (end == std::string_view::npos) return false;
      i = end + 1;
      continue;
    }
    std::size_t p = i + 1;
    // Bytes of 0x80 and above are accepted as name characters, so UTF-8 names scan as a single
    // name.
    const auto isNameChar = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
             c == '.' || static_cast<unsigned char>(c) >= 0x80;
    };
    while (p < text.size() && isNameChar(text[p])) ++p;
    Element element;
    std::string_view name = text.substr(i + 1, p - i - 1);
    // A namespace prefix is dropped, so "svg:font" matches "font" like an unprefixed tag.
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
      name.remove_prefix(colon + 1);
    element.name = std::string(name);
    while (true) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      // Text ending inside a tag means the tag never closes.
      if (p >= text.size()) return false;
      // Both ">" and "/>" end the tag. `p` is left on that character, and the next search for "<"
      // starts there.
      if (text[p] == '>' || text.substr(p).starts_with("/>")) break;
      const std::size_t nameStart = p;
      while (p < text.size() && isNameChar(text[p])) ++p;
      const std::string attribute(text.substr(nameStart, p - nameStart));
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      // An attribute without "=" and a quoted value is malformed, and so is a stray character that
      // is not part of a name.
      if (attribute.empty() || p >= text.size() || text[p] != '=') return false;
      ++p;
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return false;
      // The closing quote must match the opening one, so a value in double quotes may contain
      // apostrophes.
      const std::size_t close = text.find(text[p], p + 1);
      if (close == std::string_view::npos) return false;
      // If an attribute repeats, the later value replaces the earlier one.
      element.attributes[attribute] = DecodeEntities(text.substr(p + 1, close - p - 1));
      p = close + 1;
    }
    elements.push_back(std::move(element));
    i = p;
  }
  return true;
}

// Gives nothing both when the attribute is absent and when ParseDecimal gives nothing for its
// text.
std::optional<double> NumberAttribute(const Element& element, std::string_view name) {
  const auto found = element.attributes.find(name);
  if (found == element.attributes.end()) return std::nullopt;
  return ParseDecimal(found->second);
}

// Apostrophes are left as they are because the writer always quotes attribute values with double
// quotes.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// An XML name for the font's id: letters, digits, "-" and "_", not starting with a digit.
std::string FontId(std::string_view name) {
  std::string id;
  for (char c : name)
    id.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_');
  if (id.empty() || std::isdigit(static_cast<unsigned char>(id.front()))) id.insert(0, "font_");
  return id;
}

// The first font of a file with its face and glyphs; later fonts would overwrite its characters.
struct FontElements {
  const Element* font = nullptr;
  const Element* face = nullptr;
  std::vector<const Element*> glyphs;
};

// Collection stops at a second <font> start tag. Because end tags are not recorded, every <glyph>
// after the first <font> and before a second one is counted as its glyph. Only the first
// <font-face> after <font> is kept.
FontElements FirstFont(const std::vector<Element>& elements) {
  FontElements found;
  for (const Element& element : elements) {
    if (element.name == "font") {
      if (found.font) break;
      found.font = &element;
    } else if (found.font && element.name == "font-face" && !found.face) {
      found.face = &element;
    } else if (found.font && element.name == "glyph") {
      found.glyphs.push_back(&element);
    }
  }
  return found;
}

// The height of a glyph's strokes as drawn, in the font's units; nothing for an empty glyph.
std::optional<double> DrawnHeight(const Element& glyph) {
  const auto d = glyph.attributes.find("d");
  if (d == glyph.attributes.end()) return std::nullopt;
  // The path is read at scale 1, so the height stays in font units.
  const PathRead path = ReadGlyphPath(d->second, 1.0);
  if (path.entities.empty()) return std::nullopt;
  const Box box = ListExtents(path.entities);
  const double height = box.max.y - box.min.y;
  // A flat glyph (height 0) or a NaN or infinite height gives nothing, so it cannot become a
  // divisor.
  if (!(height > 0.0) || !std::isfinite(height)) return std::nullopt;
  return height;
}

// Font units to drawing units. The capitals are measured as drawn, as the TrueType conversion
// does, because the declared cap-height is often not what the glyphs show (fonts of a common
// vector editor say 500 for capitals 662 tall): the A, else the H, else the tallest capital fills
// the box. Only a font without capitals falls back on its cap-height, then on its em.
double FontScale(const FontElements& font) {
  std::map<char32_t, double> capitals;
  // Only a "unicode" of exactly one byte from A to Z counts. The first glyph of each letter is
  // kept, as the reader keeps it.
  for (const Element* glyph : font.glyphs) {
    const auto unicode = glyph->attributes.find("unicode");
    if (unicode == glyph->attributes.end() || unicode->second.size() != 1) continue;
    const char c = unicode->second[0];
    if (c < 'A' || c > 'Z' || capitals.contains(static_cast<char32_t>(c))) continue;
    if (const std::optional<double> height = DrawnHeight(*glyph))
      capitals[static_cast<char32_t>(c)] = *height;
  }
  std::optional<double> capital;
  if (capitals.contains(U'A')) {
    capital = capitals[U'A'];
  } else if (capitals.contains(U'H')) {
    capital = capitals[U'H'];
  } else {
    // Without A or H, the tallest capital drawn sets the scale.
    for (const auto& [c, height] : capitals) capital = std::max(capital.value_or(0.0), height);
  }
  // For example, an A drawn 662 units tall gives kCharacterHeight / 662.
  if (capital) return kCharacterHeight / *capital;
  if (font.face) {
    const std::optional<double> cap = NumberAttribute(*font.face, "cap-height");
    // Without drawn capitals, a cap-height of 500 gives kCharacterHeight / 500.
    if (cap && *cap > 0.0) return kCharacterHeight / *cap;
    const std::optional<double> em = NumberAttribute(*font.face, "units-per-em");
    // With an em of 2048, capitals are taken as 0.7 of it: kCharacterHeight / 1433.6.
    if (em && *em > 0.0) return kCharacterHeight / (*em * kCapShareOfEm);
  }
  return kCharacterHeight / (kUnitsPerEm * kCapShareOfEm);
}

class SvgFont : public FontFormat {
 public:
  std::string_view Name() const override { return "SVG Font"; }
  std::string_view Extension() const override { return "svg"; }
  bool CanWrite() const override { return true; }

  // The scan's result is ignored: a file cut short after its <font> tag is still recognized, and
  // Read then reports it as not well-formed. A "font" tag only counts once an "svg" tag has come
  // before it.
  bool Recognizes(std::string_view bytes) const override {
    std::vector<Element> elements;
    ScanElements(bytes, elements);
    bool svg = false;
    for (const Element& element : elements) {
      if (element.name == "svg") svg = true;
      if (svg && element.name == "font") return true;
    }
    return false;
  }

  FontRead Read(std::string_view bytes) const override {
    FontRead read;
    std::vector<Element> elements;
    if (!ScanElements(bytes, elements)) {
      read.error = "The SVG file is not well-formed.";
      return read;
    }
    const FontElements font = FirstFont(elements);
    if (!font.font) {
      read.error = "The SVG file holds no font.";
      return read;
    }
    read.ok = true;
    // The font-family of <font-face>, when present, overrides the <font> id.
    if (const auto id = font.font->attributes.find("id"); id != font.font->attributes.end())
      read.fontName = id->second;
    if (font.face) {
      if (const auto family = font.face->attributes.find("font-family");
          family != font.face->attributes.end())
        read.fontName = family->second;
    }
    // With no font-wide advance, glyphs lacking their own advance get width 0.
    const double fontAdvance = NumberAttribute(*font.font, "horiz-adv-x").value_or(0.0);
    const double scale = FontScale(font);
    std::size_t repeated = 0;
    std::array<bool, kCharacterCount> seen{};
    for (const Element* glyph : font.glyphs) {
      const std::optional<int> code = GlyphCode(*glyph);
      if (!code) {
        ++read.skippedGlyphs;
        continue;
      }
      // SVG gives a character the first glyph that matches it; later ones never show.
      if (seen[static_cast<std::size_t>(*code)]) {
        // Repeats are counted for a single warning, not as skipped glyphs.
        ++repeated;
        continue;
      }
      seen[static_cast<std::size_t>(*code)] = true;
      ReadGlyph(*glyph, *code, fontAdvance, scale, read);
    }
    if (repeated > 0)
      read.warnings.push_back(
          std::to_string(repeated) +
          (repeated == 1 ? " glyph repeats a character" : " glyphs repeat a character") +
          " given earlier in the font; the first glyph of each is kept");
    // The count DropOutOfRange returns for the whole set is added to the skipped records.
    read.skippedRecords += DropOutOfRange(read.set);
    return read;
  }

  FontWrite Write(const CharacterSet& set, std::string_view fontName) const override {
    FontWrite write;
    // This is the inverse of the fallback read scale: capitals kCharacterHeight tall become 700
    // units. Reading measures the A as drawn, so that height is only restored if the A is exactly
    // kCharacterHeight tall.
    const double scale = kUnitsPerEm * kCapShareOfEm / kCharacterHeight;
    const std::string name = fontName.empty() ? std::string("Quillane") : std::string(fontName);
    // The space's width serves both as the font's default advance and as the missing glyph's
    // advance.
    const std::string space = FormatDecimal(set[32].width * scale, kDecimals);
    std::string& out = write.bytes;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n";
    out += "<defs>\n";
    out += "<font id=\"" + FontId(name) + "\" horiz-adv-x=\"" + space + "\">\n";
    out += "<font-face font-family=\"" + XmlEscaped(name) + "\" units-per-em=\"" +
           FormatDecimal(kUnitsPerEm, 0) + "\" ascent=\"" + FormatDecimal(kAscent, 0) +
           "\" descent=\"" + FormatDecimal(kDescent, 0) + "\" cap-height=\"" +
           FormatDecimal(kUnitsPerEm * kCapShareOfEm, 0) + "\"/>\n";
    out += "<missing-glyph horiz-adv-x=\"" + space + "\"/>\n";
    // Code 0 is never written; GlyphCode refuses it when reading.
    for (int code = 1; code < static_cast<int>(kCharacterCount); ++code) {
      const Character& c = set[static_cast<std::size_t>(code)];
      if (c.IsEmpty()) continue;
      // Control characters are not written as glyphs and are counted as skipped instead.
      if (IsControlCode(code)) {
        ++write.skippedGlyphs;
        continue;
      }
      std::string character;
      AppendUtf8(character, UnicodeForCode(code));
      char glyphName[16];
      // For example, U+00E9 gives "uni00E9". The largest code point needs 9 characters, which fits
      // the buffer.
      std::snprintf(glyphName, sizeof glyphName, "uni%04X",
                    static_cast<unsigned>(UnicodeForCode(code)));
      out += "<glyph unicode=\"" + XmlEscaped(character) + "\" glyph-name=\"" + glyphName +
             "\" horiz-adv-x=\"" + FormatDecimal(c.width * scale, kDecimals) + "\"";
      const std::string d = PathData(c.entities, scale);
      // A glyph without strokes, such as the space, gets only its advance.
      if (!d.empty()) out += " d=\"" + d + "\"";
      out += "/>\n";
      ++write.glyphsWritten;
    }
    out += "</font>\n</defs>\n</svg>\n";
    return write;
  }

 private:
  // The set's code of a glyph's character, if it has one: ligatures (more than one character)
  // and characters outside the code page have none.
  static std::optional<int> GlyphCode(const Element& element) {
    const auto unicode = element.attributes.find("unicode");
    if (unicode == element.attributes.end()) return std::nullopt;
    std::size_t position = 0;
    // The whole attribute must decode to one character. "fi" decodes "f" at position 1 of 2 and is
    // refused as a ligature.
    const std::optional<char32_t> character = DecodeUtf8(unicode->second, position);
    if (!character || position != unicode->second.size()) return std::nullopt;
    const std::optional<int> code = CodeForUnicode(*character);
    if (!code || *code == 0) return std::nullopt;
    return code;
  }

  static void ReadGlyph(const Element& element, int code, double fontAdvance, double scale,
                        FontRead& read) {
    Character character;
    // The glyph's own advance is used, else the font's, scaled like the strokes.
    character.width = NumberAttribute(element, "horiz-adv-x").value_or(fontAdvance) * scale;
    if (const auto d = element.attributes.find("d"); d != element.attributes.end()) {
      PathRead path = ReadGlyphPath(d->second, scale);
      // An incomplete path still keeps the entities read before the damage, and counts as one
      // skipped record.
      if (!path.complete) ++read.skippedRecords;
      character.entities = std::move(path.entities);
      MergeHalfCircles(character.entities);
    }
    read.set[static_cast<std::size_t>(code)] = std::move(character);
    ++read.glyphsRead;
  }

  static std::string PathData(const EntityList& entities, double scale) {
    std::string d;
    const auto point = [&](Point p) {
      AppendDecimal(d, p.x * scale, kDecimals);
      d += " ";
      AppendDecimal(d, p.y * scale, kDecimals);
    };
    // Full circles are split first because an SVG arc whose end equals its start draws nothing.
    for (const EntityList& stroke : Strokes(SplitFullCircles(entities))) {
      // Subpaths are separated by a space, and each begins with "M" at its first point.
      if (!d.empty()) d += " ";
      d += "M ";
      point(stroke.front().start);
      for (const Entity& e : stroke) {
        if (!e.IsArc()) {
          d += " L ";
        } else {
          // rx and ry are both the radius, with rotation 0. The large-arc flag is set above a half
          // turn, and the sweep flag is 1 for counterclockwise arcs.
          const std::string radius = FormatDecimal(Distance(e.center, e.start) * scale, kDecimals);
          d += " A " + radius + " " + radius + " 0 " + (ArcSweep(e) > kHalfTurn ? "1" : "0") +
               (e.kind == EntityKind::kArcCounterClockwise ? " 1 " : " 0 ");
        }
        point(e.end);
      }
    }
    return d;
  }
};

}  // namespace

// A single static instance serves every caller.
const FontFormat& SvgFontFormat() {
  static const SvgFont format;
  return format;
}

}  // namespace quillane
