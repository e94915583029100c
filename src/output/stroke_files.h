// Strokes written for the software that drives a machine: SVG (a drawing in millimetres), DXF R12
// (LINE, ARC and CIRCLE entities) and G-code (pen or spindle moves with true arcs).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/text_strokes.h"

namespace quillane {

enum class StrokeFileFormat { kSvg, kDxf, kGcode };

// The format an output file name asks for (".svg", ".dxf", ".nc", ".gcode", ".ngc", ".tap"), if
// any; case does not matter.
std::optional<StrokeFileFormat> StrokeFormatForPath(const std::string& path);

struct SvgOptions {
  double strokeWidth = 0.3;  // in the drawing's units
  bool inches = false;       // units of the drawing: millimetres unless inches
};
// One path per stroke, arcs as SVG arcs, y turned to point down as SVG's does.
std::string WriteStrokesSvg(const std::vector<Stroke>& strokes, const SvgOptions& options);

// LINE, ARC and CIRCLE entities on one layer.
std::string WriteStrokesDxf(const std::vector<Stroke>& strokes, const std::string& layer = "TEXT");

struct GcodeOptions {
  std::string penUp = "G0 Z5";         // a line that lifts the pen (or "M5" to switch a laser off)
  std::string penDown = "G1 Z0 F300";  // and one that lowers it ("M3 S1000" for a laser)
  double feed = 1000.0;                // drawing feed rate, units per minute
  bool inches = false;                 // G20 instead of G21
};
// G21/G90, G0 between strokes with the pen up, G1 for lines and G2/G3 for arcs (I and J from the
// arc's start) with the pen down; the pen stays down where a stroke starts where the last ended.
std::string WriteStrokesGcode(const std::vector<Stroke>& strokes, const GcodeOptions& options);

}  // namespace quillane
