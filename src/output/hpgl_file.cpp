// HPGL for pen plotters and vinyl cutters, and the stroke transforms machines without arcs need.
// Plotter units are whole numbers, 40 to the millimetre; an arc goes out as AA about its centre,
// the plotter finding the end from the sweep, so the next move starts where the plotter stopped.
#include <algorithm>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "output/stroke_files.h"
#include "output/written_numbers.h"

namespace quillane {
namespace {

std::string Units(double millimetres) {
  return std::to_string(std::llround(millimetres * kHpglUnitsPerMm));
}

std::string UnitPoint(Point p) {
  return Units(p.x) + "," + Units(p.y);
}

// The whole plotter units nearest a point.
Point Rounded(Point p) {
  return {std::round(p.x * kHpglUnitsPerMm) / kHpglUnitsPerMm,
          std::round(p.y * kHpglUnitsPerMm) / kHpglUnitsPerMm};
}

// The plotter draws an arc about the centre we give from where its pen is, both rounded to whole
// units, so the radius it draws is off by both roundings. Of the four unit points round the true
// centre, the one whose arc strays least from the true one is given.
Point ArcCentre(const Entity& e) {
  const Point start = Rounded(e.start);
  const double radius = Distance(e.center, e.start);
  const double unit = 1.0 / kHpglUnitsPerMm;
  const Point low{std::floor(e.center.x * kHpglUnitsPerMm) * unit,
                  std::floor(e.center.y * kHpglUnitsPerMm) * unit};
  Point best = Rounded(e.center);
  double bestStray = Distance(best, e.center) + std::fabs(Distance(start, best) - radius);
  for (const Point c : {low, Point{low.x + unit, low.y}, Point{low.x, low.y + unit},
                        Point{low.x + unit, low.y + unit}}) {
    const double stray = Distance(c, e.center) + std::fabs(Distance(start, c) - radius);
    if (stray < bestStray) best = c, bestStray = stray;
  }
  return best;
}

// The sweep in degrees, positive counter-clockwise; a whole turn for a full circle.
double SweepDegrees(const Entity& e) {
  const double sweep = e.start == e.end ? kFullTurn : ArcSweep(e);
  return (e.kind == EntityKind::kArcClockwise ? -sweep : sweep) / kDegree;
}

}  // namespace

std::string WriteStrokesHpgl(const std::vector<Stroke>& strokes, const HpglOptions& options) {
  std::string out = "IN;SP1;\n";
  for (const Stroke& stroke : strokes) {
    out += "PU" + UnitPoint(stroke.Start()) + ";PD";
    bool first = true;
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
        if (e.start == e.end) continue;  // a dot: the pen goes down and up in place
        out += (first ? "" : ",") + UnitPoint(e.end);
        first = false;
        continue;
      }
      out += ";AA" + UnitPoint(ArcCentre(e)) + "," + WrittenNumber(SweepDegrees(e)) + ";PD";
      first = true;
    }
    out += ";\n";
  }
  out += options.returnHome ? "PU0,0;SP0;\n" : "PU;SP0;\n";
  return out;
}

std::vector<Stroke> ArcsAsLines(const std::vector<Stroke>& strokes, double chordTolerance) {
  std::vector<Stroke> lines;
  lines.reserve(strokes.size());
  for (const Stroke& stroke : strokes) {
    Stroke flat;
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
        flat.pieces.push_back(e);
        continue;
      }
      const double radius = Distance(e.center, e.start);
      const double sweep = e.start == e.end ? kFullTurn : ArcSweep(e);
      // Chords of this angle bulge from the arc by exactly the tolerance.
      const double step =
          radius > chordTolerance ? 2.0 * std::acos(1.0 - chordTolerance / radius) : kHalfTurn;
      const int count = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, 100000);
      const double from = PointAngle(e.center, e.start);
      const double turn = e.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
      Point at = e.start;
      for (int k = 1; k <= count; ++k) {
        const Point to =
            k == count ? e.end : PolarPoint(e.center, radius, from + turn * sweep * k / count);
        flat.pieces.push_back(MakeLine(at, to, e.chain));
        at = to;
      }
    }
    lines.push_back(std::move(flat));
  }
  return lines;
}

std::vector<Stroke> ScaledStrokes(std::vector<Stroke> strokes, double factor) {
  for (Stroke& stroke : strokes) {
    for (Entity& e : stroke.pieces) {
      e.start = {e.start.x * factor, e.start.y * factor};
      e.end = {e.end.x * factor, e.end.y * factor};
      e.center = {e.center.x * factor, e.center.y * factor};
      e.radius *= factor;
    }
  }
  return strokes;
}

}  // namespace quillane
