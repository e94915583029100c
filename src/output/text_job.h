// One text written for one machine: the layout, the order, the arcs and the file, in a single
// routine that the batch tool and the Export Text window both call, so the window's picture and
// figures are always those of the file it writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/character_set.h"
#include "output/pen_order.h"
#include "output/stroke_files.h"

namespace quillane {

enum class ArcOutput { kNative, kLines };

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kDefaultChordTolerance = 0.01;  // mm

struct TextJob {
  TextOptions layout;  // in millimetres
  StrokeFileFormat format = StrokeFileFormat::kSvg;
  PenOrderOptions order;
  ArcOutput arcs = ArcOutput::kNative;
  double chordTolerance = kDefaultChordTolerance;  // mm, for arcs as lines
  SvgOptions svg;
  GcodeOptions gcode;  // gcode.inches writes inches (G20): the strokes are converted
  HpglOptions hpgl;
};

struct TextJobResult {
  std::vector<Stroke> strokes;  // as drawn, in millimetres, in the order written
  std::string bytes;
  int skippedCharacters = 0;
  double drawingLength = 0.0;  // mm
  double penUpTravel = 0.0;    // mm, with the move home when the file makes it
};

// `codes` are the set's single-byte codes.
TextJobResult RunTextJob(const CharacterSet& set, std::string_view codes, const TextJob& job);

// Whether the file ends with a move back to (0,0).
bool ReturnsHome(const TextJob& job);

}  // namespace quillane
