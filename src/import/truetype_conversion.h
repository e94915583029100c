// A whole character set from a font's outlines: every glyph traced as closed rings of short lines,
// curves flattened at a step the user's resolution sets, and scaled so the capital A stands one
// character box (21 units) tall. The glyphs come through the GlyphSource port.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "import/glyph_source.h"
#include "model/character_set.h"

namespace quillane {

inline constexpr int kDefaultCharacterResolution = 50;
inline constexpr int kMaxCharacterResolution = 100;
// Codes up to the space have no outline of their own.
inline constexpr int kFirstConvertedCode = 33;
inline constexpr int kCapitalA = 65;
inline constexpr int kSpaceCode = 32;

enum class OutlinePointType : std::int16_t { kStart = 0, kStraight = 1, kCurve = 2 };

struct OutlinePoint {
  double x = 0.0;
  double y = 0.0;
  OutlinePointType type = OutlinePointType::kStraight;
};

using OutlineContourPoints = std::vector<OutlinePoint>;

// The parameter step for flattening curves: 0.05 at resolution 100, 0.275 at 50, 0.5 at 0. It is
// a 32-bit float because whether the sampling lands exactly on t = 1 depends on it.
float CurveStep(int characterResolution);

// Samples at t = 0, step, 2 step, ... while t <= 1 (t summed in 32-bit floats), type kCurve. The
// end point is among them only when t lands on 1 exactly.
void SampleQuadratic(Point p0, Point p1, Point p2, float step, std::vector<OutlinePoint>& out);
void SampleCubic(Point p0, Point p1, Point p2, Point p3, float step,
                 std::vector<OutlinePoint>& out);

struct GlyphPoints {
  std::optional<GlyphMetrics> metrics;
  // One list per contour, first point kStart; empty when the glyph has no outline.
  std::vector<OutlineContourPoints> contours;
};

// Reads the glyph of a character code (Windows-1252) and flattens its outline.
GlyphPoints GetGlyphs(GlyphSource& source, int code, float step);

// Each contour a closed ring of lines, scaled; chain numbers 1, 2, 3, ... in outline order.
EntityList OutlineToEntities(const std::vector<OutlineContourPoints>& contours, double scale);

// The factor that makes the capital A 21 units tall; `measured` is false when A has no outline or
// a black box of height 0, and the font is then taken unscaled.
struct FontScale {
  double scale = 1.0;
  bool measured = false;
};
FontScale MeasureCapitalA(GlyphSource& source);

struct GlyphEntities {
  EntityList entities;  // empty when the glyph has no outline
  double width = 0.0;   // advance x scale + 1
};
GlyphEntities GlyphToEntities(GlyphSource& source, int code, float step, double scale);

struct ConvertedSet {
  bool cancelled = false;
  CharacterSet set;
  FontScale scale;
  int glyphCount = 0;        // codes that got an outline
  std::string loadFailures;  // the source's LoadFailures after the conversion
};

// Every code 33..255 from the source; the space gets A's width. `progress` hears each code before
// it is converted and answers true to cancel, which returns at once with `cancelled` set.
ConvertedSet ConvertGlyphs(GlyphSource& source, int characterResolution,
                           const std::function<bool(int code)>& progress = {});

}  // namespace quillane
