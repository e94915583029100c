// Text laid out with the set for a machine: lines of text at a chosen height, aligned, broken into
// strokes (runs the pen draws without lifting) in output units (millimetres or inches, y up).
#pragma once

#include <string_view>
#include <vector>

#include "geometry/primitives.h"
#include "model/character_set.h"

namespace quillane {

enum class TextAlign { kLeft, kCenter, kRight };

// Where (0,0) of the output lies: on the first line's base line at the alignment point, or at a
// corner of the box round everything drawn (the corner a laser or engraver job is set up from).
enum class TextOrigin { kBaseline, kTopLeft, kBottomLeft };

struct TextOptions {
  double height = 10.0;        // the 21-unit character box, in output units
  double letterSpacing = 0.0;  // added after every character, in output units
  double lineSpacing = 1.5;    // baseline to baseline, in character heights
  TextAlign align = TextAlign::kLeft;
  TextOrigin origin = TextOrigin::kBaseline;
};

// A tab moves on to the next stop; stops are this many spaces apart from the line's start.
inline constexpr int kTabStopSpaces = 4;

// Pieces joined end to start; the pen goes down at the first start and up at the last end.
struct Stroke {
  EntityList pieces;

  Point Start() const { return pieces.front().start; }
  Point End() const { return pieces.back().end; }
};

struct TextLayoutResult {
  std::vector<Stroke> strokes;  // in the font's order: line by line, character by character
  int skippedCharacters = 0;    // codes with neither strokes nor width in the set
};

// Lays out text (single-byte codes, lines split at LF; a CR is ignored; a tab moves to the next
// tab stop) starting with the first baseline at y = 0, the left edge of left-aligned lines at
// x = 0 (centred lines centre on 0, right-aligned ones end there); later lines go down. Then the
// whole is moved to the chosen origin. A zero-length line of the set that is a stroke of its own
// (a hand-made font's dot) stays, as a stroke of one zero-length piece: the pen dabs there.
TextLayoutResult LayoutTextStrokes(const CharacterSet& set, std::string_view text,
                                   const TextOptions& options);

// The box round everything the strokes draw (arcs by their true extents); all zero for none.
Box StrokesExtents(const std::vector<Stroke>& strokes);

// The same stroke drawn the other way.
Stroke ReverseStroke(const Stroke& stroke);

// Total length of the pieces.
double DrawingLength(const std::vector<Stroke>& strokes);
// The pen's travel in the air: from `home` to the first start, then from each end to the next
// start, and back home at the end when the file sends it there.
double PenUpTravel(const std::vector<Stroke>& strokes, Point home, bool returnHome = false);

}  // namespace quillane
