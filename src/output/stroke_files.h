// Strokes written for the software that drives a machine: SVG (a drawing in millimetres), DXF
// (LINE, ARC, CIRCLE and POINT entities in millimetres), G-code (pen or spindle moves with true
// arcs) and HPGL (pen plotters and vinyl cutters).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/text_strokes.h"

namespace quillane {

enum class StrokeFileFormat { kSvg, kDxf, kGcode, kHpgl };

// The format an output file name asks for (".svg", ".dxf", ".nc", ".gcode", ".ngc", ".tap", ".plt",
// ".hpgl"), if any; case does not matter.
std::optional<StrokeFileFormat> StrokeFormatForPath(const std::string& path);

struct SvgOptions {
  double strokeWidth = 0.3;  // in the drawing's units
  bool inches = false;       // units of the drawing: millimetres unless inches
};
// One path per stroke, arcs as SVG arcs, y turned to point down as SVG's does.
std::string WriteStrokesSvg(const std::vector<Stroke>& strokes, const SvgOptions& options);

// LINE, ARC and CIRCLE entities on one layer, a dot as a POINT; the drawing declares millimetres
// ($INSUNITS 4), so it is written as DXF 2000, the first version that carries the units.
std::string WriteStrokesDxf(const std::vector<Stroke>& strokes, const std::string& layer = "TEXT");

struct GcodeOptions {
  std::string penUp = "G0 Z5";         // a line that lifts the pen (or "M5" to switch a laser off)
  std::string penDown = "G1 Z0 F300";  // and one that lowers it ("M3 S1000" for a laser)
  double feed = 1000.0;                // drawing feed rate, units per minute
  bool inches = false;                 // G20 instead of G21 (the strokes are in inches then)
  double dwellMs = 0.0;                // a pause after the pen goes down (G4 P, in seconds)
  // The feed of the pen-down move itself, put in (or in place of) its F word; 0 keeps the line.
  double plungeFeed = 0.0;
  bool returnHome = true;  // end with a move to (0,0)
};
// G21/G90, G0 between strokes with the pen up, G1 for lines and G2/G3 for arcs (I and J from the
// arc's start) with the pen down; the pen stays down where a stroke starts where the last ended.
std::string WriteStrokesGcode(const std::vector<Stroke>& strokes, const GcodeOptions& options);

struct HpglOptions {
  bool returnHome = true;  // end with the pen up at (0,0)
};
// HPGL in plotter units (40 to the millimetre, the strokes in millimetres): IN and SP1, PU to each
// stroke's start, PD along its lines and AA for its arcs, then PU and SP0.
std::string WriteStrokesHpgl(const std::vector<Stroke>& strokes, const HpglOptions& options);
inline constexpr double kHpglUnitsPerMm = 40.0;

// The strokes with every arc replaced by chords that stay within `chordTolerance` of it, for
// firmware and cutters that take no arcs.
std::vector<Stroke> ArcsAsLines(const std::vector<Stroke>& strokes, double chordTolerance);

// The strokes scaled about (0,0), e.g. from millimetres to inches.
std::vector<Stroke> ScaledStrokes(std::vector<Stroke> strokes, double factor);

}  // namespace quillane
