// Where glyph outlines come from: a font rasteriser that answers, for one character, its metrics
// and its native outline (straight and quadratic segments, cubic ones for CFF and Type 1 fonts).
// FreeType serves the program; tests may serve hand-made outlines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/entity.h"

namespace quillane {

// In outline units: the font at 256 times the chosen size, y up.
struct GlyphMetrics {
  double blackBoxHeight = 0.0;
  double advanceWidth = 0.0;
  double verticalAdvance = 0.0;
};

enum class OutlineSegmentKind { kLine, kQuadratic, kCubic };

// From the end of the segment before (or the contour's start) to `end`; a quadratic uses
// `control1`, a cubic both controls.
struct OutlineSegment {
  OutlineSegmentKind kind = OutlineSegmentKind::kLine;
  Point control1;
  Point control2;
  Point end;
};

struct OutlineContour {
  Point start;
  std::vector<OutlineSegment> segments;
};

struct GlyphRead {
  // Absent when the rasteriser could not say anything about the character.
  std::optional<GlyphMetrics> metrics;
  // Empty when the character has no outline (a space, or a code the font lacks).
  std::vector<OutlineContour> contours;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The glyph the font's character map gives for a Unicode code point.
  virtual GlyphRead ReadGlyph(char32_t codePoint) = 0;
  // What went wrong with the glyphs the font has but that could not be loaded, in the user's
  // words ("3 glyphs could not be loaded (invalid outline); the font file is damaged: ...");
  // empty while every glyph asked for loaded.
  virtual std::string LoadFailures() const { return {}; }
};

}  // namespace quillane
