// Shared text and shape helpers of the font formats.
#include "import/font_format_support.h"

#include <charconv>
#include <cmath>
#include <map>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {

// Holds the helpers the font formats share: splitting lines and fields, locale-free number parsing
// and printing, the "#" header lines, and conversions between entity lists and the formats'
// shapes. Arcs are written as bulges, with full circles split into half circles, and come back
// through ArcFromBulge and MergeHalfCircles. ChainByContinuity numbers strokes after reading, and
// DropOutOfRange removes damaged coordinates. FormatFontHeader takes its letter spacing from
// CommonLetterSpacing, which measures each glyph with RightExtent.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    lines.push_back(bytes.substr(begin, i - begin));
    // A CR followed by LF ends one line, not two: "a\r\nb" gives "a" and "b", while "a\n\n" gives
    // "a" and "".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  // A last line without a line end is kept. A text ending in a line end adds no empty line.
  if (begin < bytes.size()) lines.push_back(bytes.substr(begin));
  return lines;
}

std::string_view TrimSpaces(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  // The loop runs one step past the end so that the last piece is pushed. "a,,b" gives "a", "",
  // "b", and an empty text gives one empty piece.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    pieces.push_back(text.substr(begin, i - begin));
    begin = i + 1;
  }
  return pieces;
}

std::optional<double> ParseDecimal(std::string_view text) {
  text = TrimSpaces(text);
  // from_chars refuses a leading "+", which hand-edited files do write.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Trailing characters leave end short of the text's end and are refused. "inf" and "nan" parse
  // but fail isfinite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

void AppendDecimal(std::string& out, double value, int decimals) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // If to_chars fails, the text falls back to "0".
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  // The trim runs only when there is a point, so "100" keeps its zeros. With 4 decimals, 1.25
  // gives "1.2500" then "1.25", and 2 gives "2". A tiny negative gives "-0.0000", then "-0", then
  // "0".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  out += text;
}

std::string FormatDecimal(double value, int decimals) {
  std::string text;
  AppendDecimal(text, value, decimals);
  return text;
}

void ReadFontHeaderLine(std::string_view line, FontHeader& header) {
  // The first character is dropped as the "#" marker. The key ends at the first colon, so the
  // value may contain colons: "# Name: A:B" names the font "A:B".
  line = TrimSpaces(line.substr(1));
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view key = TrimSpaces(line.substr(0, colon));
  const std::string_view value = TrimSpaces(line.substr(colon + 1));
  if (key == "Name") header.name = std::string(value);
  // Comments are free text: a spacing that is not a number keeps its default.
  if (key == "LetterSpacing") header.letterSpacing = ParseDecimal(value).value_or(3.0);
  if (key == "WordSpacing") header.wordSpacing = ParseDecimal(value).value_or(6.75);
}

Entity ArcFromBulge(Point a, Point b, double bulge) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  if (bulge == 0.0 || chord == 0.0) return MakeLine(a, b);
  // The centre lies on the chord's perpendicular bisector, (1 - bulge²) / (4 bulge) chords to the
  // left of the travel direction: left for a counter-clockwise arc, right (negative) otherwise.
  const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
  // Example: a = (0,0), b = (2,0), bulge 0.5 gives offset (1 - 0.25) / 2 = 0.375 and centre (1,
  // 0.75). The radius is 1.25 and the sweep is 4·atan(0.5), about 106°. A bulge of 1 gives offset
  // 0, a half circle centred on the chord.
  const Point center{(a.x + b.x) / 2.0 - dy * offset, (a.y + b.y) / 2.0 + dx * offset};
  return MakeArc(bulge > 0.0 ? EntityKind::kArcCounterClockwise : EntityKind::kArcClockwise, a, b,
                 center);
}

double BulgeOf(const Entity& arc) {
  const double bulge = std::tan(ArcSweep(arc) / 4.0);
  // The sign follows the arc's kind, so a clockwise half circle with a sweep of π gives -1, and
  // ArcFromBulge restores the same direction.
  return arc.kind == EntityKind::kArcClockwise ? -bulge : bulge;
}

EntityList SplitFullCircles(const EntityList& entities) {
  EntityList out;
  out.reserve(entities.size());
  for (const Entity& e : entities) {
    // Only arcs whose start equals their end exactly are split. Every other entity passes through
    // unchanged.
    if (!e.IsArc() || !(e.start == e.end)) {
      out.push_back(e);
      continue;
    }
    // The start reflected through the centre: centre (0,0) and start (1,0) give (-1,0). Both
    // halves keep the kind, centre and radius.
    const Point opposite{2.0 * e.center.x - e.start.x, 2.0 * e.center.y - e.start.y};
    Entity first = e;
    first.end = opposite;
    Entity second = e;
    second.start = opposite;
    out.push_back(first);
    out.push_back(second);
  }
  return out;
}

void MergeHalfCircles(EntityList& entities) {
  for (std::size_t i = 0; i + 1 < entities.size(); ++i) {
    Entity& first = entities[i];
    const Entity& second = entities[i + 1];
    // An arc that is already full is skipped, so a merged circle never absorbs the arc after it.
    if (!first.IsArc() || second.kind != first.kind || first.start == first.end) continue;
    if (Distance(first.center, second.center) > kCoincidence ||
        Distance(first.end, second.start) > kCoincidence ||
        Distance(second.end, first.start) > kCoincidence)
      continue;
    // The pair becomes one full circle. After the erase, i moves on to the entity that followed
    // the pair.
    first.end = first.start;
    entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

void ScaleEntities(EntityList& entities, double factor) {
  const auto scale = [factor](Point& p) {
    p.x *= factor;
    p.y *= factor;
  };
  for (Entity& e : entities) {
    scale(e.start);
    scale(e.end);
    scale(e.center);
    // Centres are scaled for lines too, so every point stays consistent whatever the kind.
    e.radius *= factor;
  }
}

std::optional<double> RightExtent(const EntityList& entities) {
  std::optional<double> right;
  for (const Entity& e : entities) {
    // Arcs use their extents, so a bulge reaching past both endpoints counts. Lines use their
    // endpoints.
    const double x = e.IsArc() ? ArcExtents(e).max.x : std::max(e.start.x, e.end.x);
    if (!right || x > *right) right = x;
  }
  return right;
}

std::vector<EntityList> Strokes(const EntityList& entities) {
  std::vector<EntityList> strokes;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    // Points must be exactly equal; any difference, however small, starts a new stroke.
    if (i == 0 || !(entities[i].start == entities[i - 1].end)) strokes.emplace_back();
    strokes.back().push_back(entities[i]);
  }
  return strokes;
}

void ChainByContinuity(EntityList& entities, double gap) {
  std::int32_t chain = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities[i];
    // Chains are numbered from 1. A joint farther apart than gap starts the next number.
    if (i == 0 || Distance(entities[i - 1].end, e.start) > gap) {
      ++chain;
    } else if (!e.IsArc()) {
      e.start = entities[i - 1].end;
    } else if (!entities[i - 1].IsArc()) {
      entities[i - 1].end = e.start;
    } else {
      // Two arcs: the later one starts where the first ends, a move far below the join gap that
      // keeps the stroke whole when it is written again.
      e.start = entities[i - 1].end;
    }
    e.chain = chain;
  }
}

namespace {
bool OutOfRange(double v) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also counts
  // as out of range.
  return !(std::fabs(v) <= kMaxFontCoordinate);
}
bool OutOfRange(Point p) {
  return OutOfRange(p.x) || OutOfRange(p.y);
}
}  // namespace

std::size_t DropOutOfRange(EntityList& entities) {
  return std::erase_if(entities, [](const Entity& e) {
    return OutOfRange(e.start) || OutOfRange(e.end) || (e.IsArc() && OutOfRange(e.center));
  });
}

std::size_t DropOutOfRange(CharacterSet& set) {
  std::size_t dropped = 0;
  for (Character& c : set.characters) {
    // An out-of-range width is zeroed rather than removed and counts as one dropped record.
    if (OutOfRange(c.width)) {
      c.width = 0.0;
      ++dropped;
    }
    dropped += DropOutOfRange(c.entities);
  }
  return dropped;
}

std::string FormatFontHeader(std::string_view format, std::string_view encoding,
                             std::string_view fontName, const CharacterSet& set, double scale) {
  std::string out;
  out += "# Format:            " + std::string(format) + "\n";
  out += "# Creator:           Quillane Editor\n";
  out += "# Version:           1\n";
  out += "# Name:              " + std::string(fontName) + "\n";
  if (!encoding.empty()) out += "# Encoding:          " + std::string(encoding) + "\n";
  out += "# LetterSpacing:     " + FormatDecimal(CommonLetterSpacing(set) * scale, 4) + "\n";
  // The word spacing written is the width of character 32, the space.
  out += "# WordSpacing:       " + FormatDecimal(set[32].width * scale, 4) + "\n";
  out += "# LineSpacingFactor: 1\n";
  out += "# Author:            \n\n";
  return out;
}

double CommonLetterSpacing(const CharacterSet& set) {
  std::map<long long, int> counts;
  for (const Character& c : set.characters) {
    const std::optional<double> right = RightExtent(c.entities);
    // Characters without strokes or without a positive width do not vote.
    if (!right || c.width <= 0.0) continue;
    // Spacings are counted in thousandths: width 10 and right extent 7 count toward 3000.
    ++counts[std::llround((c.width - *right) * 1000.0)];
  }
  long long best = 0;
  int bestCount = 0;
  // Ties go to the smallest spacing, because the map runs in ascending order and only a larger
  // count replaces the best. An empty set gives 0.
  for (const auto& [spacing, count] : counts)
    if (count > bestCount) best = spacing, bestCount = count;
  return static_cast<double>(best) / 1000.0;
}

}  // namespace quillane
