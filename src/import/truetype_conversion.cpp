// Tracing glyph outlines into the set's line rings.
#include "import/truetype_conversion.h"

#include <algorithm>

#include "model/windows1252.h"

namespace quillane {
namespace {

constexpr double kResolutionStepShare = 0.0045;
constexpr double kFinestCurveStep = 0.05;

// t = 0, step, 2 step, ... while t <= 1, summed in 32-bit floats.
template <typename Emit>
void ForEachQuadraticSample(Point p0, Point p1, Point p2, float step, Emit&& emit) {
  if (!(step > 0.0f)) return;
  for (float t = 0.0f; t <= 1.0f; t += step) {
    const double u = t;
    emit(Point{p0.x + u * (2 * p1.x - 2 * p0.x) + u * u * (p0.x - 2 * p1.x + p2.x),
               p0.y + u * (2 * p1.y - 2 * p0.y) + u * u * (p0.y - 2 * p1.y + p2.y)});
  }
}

template <typename Emit>
void ForEachCubicSample(Point p0, Point p1, Point p2, Point p3, float step, Emit&& emit) {
  if (!(step > 0.0f)) return;
  for (float t = 0.0f; t <= 1.0f; t += step) {
    const double u = t;
    const double v = 1.0 - u;
    const double a = v * v * v;
    const double b = 3 * v * v * u;
    const double c = 3 * v * u * u;
    const double d = u * u * u;
    emit(Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
               a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

void AppendPoint(std::vector<OutlinePoint>& points, Point p, OutlinePointType type) {
  // A point equal to the one before adds a zero-length line; the outline is the same without it.
  if (!points.empty() && points.back().x == p.x && points.back().y == p.y) return;
  points.push_back({p.x, p.y, type});
}

OutlineContourPoints FlattenContour(const OutlineContour& contour, float step) {
  OutlineContourPoints points;
  // Most segments of a font are curves: room for the finest sampling of each spares regrowing.
  points.reserve(contour.segments.size() * static_cast<std::size_t>(1.0f / step + 2.0f) + 1);
  points.push_back({contour.start.x, contour.start.y, OutlinePointType::kStart});
  auto curve = [&points](Point p) { AppendPoint(points, p, OutlinePointType::kCurve); };
  Point current = contour.start;
  for (const OutlineSegment& segment : contour.segments) {
    switch (segment.kind) {
      case OutlineSegmentKind::kLine:
        // A straight run starts where the curve before it ended, even when the curve's samples
        // stopped short of t = 1: the corner between them is part of the glyph.
        AppendPoint(points, current, OutlinePointType::kStraight);
        AppendPoint(points, segment.end, OutlinePointType::kStraight);
        break;
      case OutlineSegmentKind::kQuadratic:
        ForEachQuadraticSample(current, segment.control1, segment.end, step, curve);
        break;
      case OutlineSegmentKind::kCubic:
        ForEachCubicSample(current, segment.control1, segment.control2, segment.end, step, curve);
        break;
    }
    current = segment.end;
  }
  // The ring closes back to the start by itself; the start repeated at the end would be a
  // zero-length closing line.
  while (points.size() > 1 && points.back().x == contour.start.x &&
         points.back().y == contour.start.y)
    points.pop_back();
  return points;
}

}  // namespace

float CurveStep(int characterResolution) {
  const int resolution = std::clamp(characterResolution, 0, kMaxCharacterResolution);
  return static_cast<float>((kMaxCharacterResolution - resolution) * kResolutionStepShare +
                            kFinestCurveStep);
}

void SampleQuadratic(Point p0, Point p1, Point p2, float step, std::vector<OutlinePoint>& out) {
  ForEachQuadraticSample(p0, p1, p2, step, [&out](Point p) {
    out.push_back({p.x, p.y, OutlinePointType::kCurve});
  });
}

void SampleCubic(Point p0, Point p1, Point p2, Point p3, float step,
                 std::vector<OutlinePoint>& out) {
  ForEachCubicSample(p0, p1, p2, p3, step, [&out](Point p) {
    out.push_back({p.x, p.y, OutlinePointType::kCurve});
  });
}

GlyphPoints GetGlyphs(GlyphSource& source, int code, float step) {
  GlyphPoints glyph;
  if (code < 0 || code >= static_cast<int>(kCharacterCount)) return glyph;
  const char32_t codePoint = Windows1252ToUnicode(static_cast<unsigned char>(code));
  // The code page leaves a few codes unassigned: they have no glyph in any font.
  if (codePoint == 0) return glyph;
  GlyphRead read = source.ReadGlyph(codePoint);
  glyph.metrics = read.metrics;
  for (const OutlineContour& contour : read.contours) {
    OutlineContourPoints points = FlattenContour(contour, step);
    // A contour that collapses to a single point draws nothing.
    if (points.size() >= 2) glyph.contours.push_back(std::move(points));
  }
  return glyph;
}

EntityList OutlineToEntities(const std::vector<OutlineContourPoints>& contours, double scale) {
  EntityList entities;
  std::size_t total = 0;
  for (const OutlineContourPoints& contour : contours) total += contour.size();
  entities.reserve(total);
  std::int32_t chain = 0;
  for (const OutlineContourPoints& contour : contours) {
    if (contour.empty()) continue;
    ++chain;
    const Point first{scale * contour.front().x, scale * contour.front().y};
    Point open = first;
    for (std::size_t i = 1; i < contour.size(); ++i) {
      const Point p{scale * contour[i].x, scale * contour[i].y};
      entities.push_back(MakeLine(open, p, chain));
      entities.back().kind = EntityKind::kSegmentLine;
      open = p;
    }
    entities.push_back(MakeLine(open, first, chain));
    entities.back().kind = EntityKind::kSegmentLine;
  }
  return entities;
}

FontScale MeasureCapitalA(GlyphSource& source) {
  const GlyphRead a = source.ReadGlyph(U'A');
  if (a.contours.empty() || !a.metrics || !(a.metrics->blackBoxHeight > 0.0)) return {};
  return {kCharacterHeight / a.metrics->blackBoxHeight, true};
}

GlyphEntities GlyphToEntities(GlyphSource& source, int code, float step, double scale) {
  GlyphEntities result;
  const GlyphPoints glyph = GetGlyphs(source, code, step);
  if (glyph.contours.empty()) return result;
  result.entities = OutlineToEntities(glyph.contours, scale);
  const double advance = glyph.metrics ? glyph.metrics->advanceWidth : 0.0;
  result.width = advance * scale + 1.0;
  return result;
}

ConvertedSet ConvertGlyphs(GlyphSource& source, int characterResolution,
                           const std::function<bool(int code)>& progress) {
  ConvertedSet converted;
  const float step = CurveStep(characterResolution);
  converted.scale = MeasureCapitalA(source);
  for (int code = 0; code < static_cast<int>(kCharacterCount); ++code) {
    if (progress && progress(code)) {
      converted.cancelled = true;
      return converted;
    }
    if (code < kFirstConvertedCode) continue;
    GlyphEntities glyph = GlyphToEntities(source, code, step, converted.scale.scale);
    if (glyph.entities.empty()) continue;
    Character& slot = converted.set[static_cast<std::size_t>(code)];
    slot.entities = std::move(glyph.entities);
    slot.width = glyph.width;
    ++converted.glyphCount;
  }
  converted.set[kSpaceCode].width = converted.set[kCapitalA].width;
  converted.loadFailures = source.LoadFailures();
  return converted;
}

}  // namespace quillane
