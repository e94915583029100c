// What the font formats share: splitting and trimming text, locale-free numbers, and the shape
// conversions (bulges, full circles, strokes, spacing) between the formats and the set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/character_set.h"

namespace quillane {

// Lines end at LF, CR LF or a lone CR; the ends are not part of the lines.
std::vector<std::string_view> SplitLines(std::string_view bytes);
std::string_view TrimSpaces(std::string_view text);
// Splits at every `separator`, keeping empty pieces.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// The whole (trimmed) text as a finite decimal number, "." as the point whatever the locale, an
// optional exponent and a leading "+" allowed; nothing for anything else.
std::optional<double> ParseDecimal(std::string_view text);
// At most `decimals` decimals, trailing zeros and a bare "-0" dropped.
void AppendDecimal(std::string& out, double value, int decimals);
std::string FormatDecimal(double value, int decimals);

// The header comments the CXF and LFF text formats share ("# Name: ...", "# LetterSpacing: 3").
struct FontHeader {
  std::string name;
  double letterSpacing = 3.0;
  double wordSpacing = 6.75;
};
// Reads one "#" line into the header; other keys are ignored.
void ReadFontHeaderLine(std::string_view line, FontHeader& header);
// The header both formats write, spacings in the font's units (drawing units times `scale`);
// "# Encoding:" only when `encoding` is given. Ends with the blank line before the first glyph.
std::string FormatFontHeader(std::string_view format, std::string_view encoding,
                             std::string_view fontName, const CharacterSet& set, double scale);

// The arc from a to b whose bulge is the tangent of a quarter of its sweep, positive counter-
// clockwise; a bulge of zero is a line.
Entity ArcFromBulge(Point a, Point b, double bulge);
// The bulge of an arc that is not a full circle.
double BulgeOf(const Entity& arc);

// Formats without closed arcs get each full circle as two half circles; reading merges such a
// pair (one after the other, same centre, same direction, closing on itself) back into one.
EntityList SplitFullCircles(const EntityList& entities);
void MergeHalfCircles(EntityList& entities);

void ScaleEntities(EntityList& entities, double factor);
// The rightmost x of the strokes, arcs' bulges included; nothing for no strokes.
std::optional<double> RightExtent(const EntityList& entities);

// Runs of entities each starting exactly where the one before ends: the strokes a pen draws.
std::vector<EntityList> Strokes(const EntityList& entities);
// Numbers chains 1, 2, ... by continuity; a joint within `gap` is closed (the later entity's
// start moved onto the earlier one's end for a line, the other way round for an arc after a
// line), so that the strokes stay whole when written.
void ChainByContinuity(EntityList& entities, double gap);

// Strokes or widths beyond this many drawing units (or not numbers at all, after scaling an
// absurd value) are damage: they would overflow the views and the geometry that follows.
inline constexpr double kMaxFontCoordinate = 1e6;
// Drops such entities (and, for a set, zeroes such widths); answers how many records that left out.
std::size_t DropOutOfRange(EntityList& entities);
std::size_t DropOutOfRange(CharacterSet& set);

// Formats that store no advance widths give each glyph its right extent plus one letter spacing.
// The spacing written is the one most characters of the set have (in drawing units), so that
// most widths come back exactly.
double CommonLetterSpacing(const CharacterSet& set);

}  // namespace quillane
