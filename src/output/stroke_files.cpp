// The three writers. Numbers are written with a point and at most four decimals whatever the
// user's locale: every one of these formats is read by machines that expect exactly that.
#include "output/stroke_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "output/written_numbers.h"

namespace quillane {
namespace {

constexpr double kEqualPoints = 1e-9;
// The largest sweep of one written SVG arc: a third of a turn.
constexpr double kSvgArcPiece = kFullTurn / 3.0;

std::string Number(double value) {
  return WrittenNumber(value);
}

bool IsFullCircle(const Entity& e) {
  return e.IsArc() && Distance(e.start, e.end) <= kEqualPoints;
}

// An SVG arc names only its ends and radius; the renderer finds the centre again, and near a half
// turn that search magnifies the rounding of the written numbers (a half circle of radius 2.4
// written to four decimals moved its centre by 0.015). So arcs go out in pieces of at most
// kSvgArcPiece, whose centres the written numbers pin down; a whole circle needs them anyway.
void SvgArc(std::string& d, const Entity& e) {
  const double radius = Distance(e.center, e.start);
  const double sweep = IsFullCircle(e) ? kFullTurn : ArcSweep(e);
  const bool clockwise = e.kind == EntityKind::kArcClockwise;
  const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / kSvgArcPiece - 1e-9)));
  const double from = PointAngle(e.center, e.start);
  for (int k = 1; k <= pieces; ++k) {
    const double angle = from + (clockwise ? -sweep : sweep) * k / pieces;
    const Point to = k == pieces ? e.end : PolarPoint(e.center, radius, angle);
    // SVG's sweep flag 1 is the direction of increasing angle in its own y-down frame, which is
    // clockwise as the drawing's y-up frame sees it: only a clockwise arc of the set sweeps so.
    d += " A" + Number(radius) + " " + Number(radius) + " 0 0 " + (clockwise ? "1" : "0") + " " +
         Number(to.x) + " " + Number(-to.y);
  }
}

}  // namespace

std::optional<StrokeFileFormat> StrokeFormatForPath(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "svg") return StrokeFileFormat::kSvg;
  if (extension == "dxf") return StrokeFileFormat::kDxf;
  if (extension == "nc" || extension == "gcode" || extension == "ngc" || extension == "tap" ||
      extension == "gc")
    return StrokeFileFormat::kGcode;
  if (extension == "plt" || extension == "hpgl" || extension == "hpg")
    return StrokeFileFormat::kHpgl;
  return std::nullopt;
}

std::string WriteStrokesSvg(const std::vector<Stroke>& strokes, const SvgOptions& options) {
  Box box = StrokesExtents(strokes);
  // Room for half the pen on every side.
  const double margin = options.strokeWidth;
  box.min.x -= margin;
  box.min.y -= margin;
  box.max.x += margin;
  box.max.y += margin;
  const double width = box.max.x - box.min.x;
  const double height = box.max.y - box.min.y;
  const char* unit = options.inches ? "in" : "mm";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(width) +
         unit + "\" height=\"" + Number(height) + unit + "\" viewBox=\"" + Number(box.min.x) + " " +
         Number(-box.max.y) + " " + Number(width) + " " + Number(height) + "\">\n";
  svg += "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + Number(options.strokeWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (const Stroke& stroke : strokes) {
    std::string d = "M" + Number(stroke.Start().x) + " " + Number(-stroke.Start().y);
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
        d += " L" + Number(e.end.x) + " " + Number(-e.end.y);
      } else {
        SvgArc(d, e);
      }
    }
    svg += "<path d=\"" + d + "\"/>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

namespace {

// The pen-down line with the plunge feed in its F word (replacing one it has).
std::string PenDownLine(const GcodeOptions& options) {
  if (!(options.plungeFeed > 0.0)) return options.penDown;
  std::string line = options.penDown;
  const std::size_t f = line.find(" F");
  if (f != std::string::npos) line.erase(f, line.find(' ', f + 1) - f);
  return line + " F" + Number(options.plungeFeed);
}

}  // namespace

std::string WriteStrokesGcode(const std::vector<Stroke>& strokes, const GcodeOptions& options) {
  std::string g;
  g += "(Quillane Editor text)\n";
  g += options.inches ? "G20\n" : "G21\n";
  g += "G90\n";
  g += options.penUp + "\n";
  std::string penDownLines = PenDownLine(options) + "\n";
  // G4 P counts seconds in GRBL and LinuxCNC, the controllers of most pen and engraving machines.
  if (options.dwellMs > 0.0) penDownLines += "G4 P" + Number(options.dwellMs / 1000.0) + "\n";
  bool penDown = false;
  Point at{0, 0};
  bool known = false;
  const std::string feed = " F" + Number(options.feed);
  for (const Stroke& stroke : strokes) {
    const Point start = stroke.Start();
    if (!penDown || !known || Distance(at, start) > kEqualPoints) {
      if (penDown) g += options.penUp + "\n";
      g += "G0 X" + Number(start.x) + " Y" + Number(start.y) + "\n";
      g += penDownLines;
      penDown = true;
    }
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
        // A dot's zero-length line is the dab itself: the pen went down and comes up in place.
        if (e.start == e.end) continue;
        g += "G1 X" + Number(e.end.x) + " Y" + Number(e.end.y) + feed + "\n";
      } else {
        g += (e.kind == EntityKind::kArcClockwise ? "G2 X" : "G3 X") + Number(e.end.x) + " Y" +
             Number(e.end.y) + " I" + Number(e.center.x - e.start.x) + " J" +
             Number(e.center.y - e.start.y) + feed + "\n";
      }
    }
    at = stroke.End();
    known = true;
  }
  if (penDown) g += options.penUp + "\n";
  if (options.returnHome) g += "G0 X0 Y0\n";
  g += "M2\n";
  return g;
}

}  // namespace quillane
