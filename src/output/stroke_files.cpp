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

namespace quillane {
namespace {

constexpr double kEqualPoints = 1e-9;
// The largest sweep of one written SVG arc: a third of a turn.
constexpr double kSvgArcPiece = kFullTurn / 3.0;

std::string Number(double value) {
  if (std::fabs(value) < 5e-5) value = 0.0;  // never "-0"
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

bool IsFullCircle(const Entity& e) {
  return e.IsArc() && Distance(e.start, e.end) <= kEqualPoints;
}

Box StrokeExtents(const std::vector<Stroke>& strokes) {
  bool first = true;
  Box box{{0, 0}, {0, 0}};
  for (const Stroke& s : strokes) {
    for (const Entity& e : s.pieces) {
      const Box piece = e.IsArc() ? ArcExtents(e) : Box{e.start, e.start};
      if (first) {
        box = piece;
        first = false;
      }
      WidenBox(box, piece.min);
      WidenBox(box, piece.max);
      WidenBox(box, e.end);
    }
  }
  return box;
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
  return std::nullopt;
}

std::string WriteStrokesSvg(const std::vector<Stroke>& strokes, const SvgOptions& options) {
  Box box = StrokeExtents(strokes);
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

std::string WriteStrokesDxf(const std::vector<Stroke>& strokes, const std::string& layer) {
  std::string dxf;
  auto pair = [&dxf](int code, const std::string& value) {
    dxf += std::to_string(code) + "\n" + value + "\n";
  };
  pair(0, "SECTION");
  pair(2, "HEADER");
  pair(9, "$ACADVER");
  pair(1, "AC1009");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "TABLES");
  pair(0, "TABLE");
  pair(2, "LAYER");
  pair(70, "1");
  pair(0, "LAYER");
  pair(2, layer);
  pair(70, "0");
  pair(62, "7");
  pair(6, "CONTINUOUS");
  pair(0, "ENDTAB");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  for (const Stroke& stroke : strokes) {
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
        pair(0, "LINE");
        pair(8, layer);
        pair(10, Number(e.start.x));
        pair(20, Number(e.start.y));
        pair(30, "0");
        pair(11, Number(e.end.x));
        pair(21, Number(e.end.y));
        pair(31, "0");
        continue;
      }
      const double radius = Distance(e.center, e.start);
      if (IsFullCircle(e)) {
        pair(0, "CIRCLE");
        pair(8, layer);
        pair(10, Number(e.center.x));
        pair(20, Number(e.center.y));
        pair(30, "0");
        pair(40, Number(radius));
        continue;
      }
      // DXF arcs always run counter-clockwise: a clockwise arc is the same curve from its end.
      const bool clockwise = e.kind == EntityKind::kArcClockwise;
      const Point from = clockwise ? e.end : e.start;
      const Point to = clockwise ? e.start : e.end;
      pair(0, "ARC");
      pair(8, layer);
      pair(10, Number(e.center.x));
      pair(20, Number(e.center.y));
      pair(30, "0");
      pair(40, Number(radius));
      pair(50, Number(PointAngle(e.center, from) / kDegree));
      pair(51, Number(PointAngle(e.center, to) / kDegree));
    }
  }
  pair(0, "ENDSEC");
  pair(0, "EOF");
  return dxf;
}

std::string WriteStrokesGcode(const std::vector<Stroke>& strokes, const GcodeOptions& options) {
  std::string g;
  g += "(Quillane Editor text)\n";
  g += options.inches ? "G20\n" : "G21\n";
  g += "G90\n";
  g += options.penUp + "\n";
  bool penDown = false;
  Point at{0, 0};
  bool known = false;
  const std::string feed = " F" + Number(options.feed);
  for (const Stroke& stroke : strokes) {
    const Point start = stroke.Start();
    if (!penDown || !known || Distance(at, start) > kEqualPoints) {
      if (penDown) g += options.penUp + "\n";
      g += "G0 X" + Number(start.x) + " Y" + Number(start.y) + "\n";
      g += options.penDown + "\n";
      penDown = true;
    }
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc()) {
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
  g += "G0 X0 Y0\n";
  g += "M2\n";
  return g;
}

}  // namespace quillane
