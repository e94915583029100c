// Text laid out with the set for a machine: lines of text at a chosen height, aligned, broken into
// strokes (runs the pen draws without lifting) in output units (millimetres or inches, y up).
#pragma once

#include <string_view>
#include <vector>

#include "model/character_set.h"

namespace quillane {

enum class TextAlign { kLeft, kCenter, kRight };

struct TextOptions {
  double height = 10.0;        // the 21-unit character box, in output units
  double letterSpacing = 0.0;  // added after every character, in output units
  double lineSpacing = 1.5;    // baseline to baseline, in character heights
  TextAlign align = TextAlign::kLeft;
};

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

// Lays out text (single-byte codes, lines split at LF; a CR is ignored) starting with the first
// baseline at y = 0, the left edge of left-aligned lines at x = 0 (centred lines centre on 0,
// right-aligned ones end there); later lines go down.
TextLayoutResult LayoutTextStrokes(const CharacterSet& set, std::string_view text,
                                   const TextOptions& options);

// The same stroke drawn the other way.
Stroke ReverseStroke(const Stroke& stroke);

// Total length of the pieces.
double DrawingLength(const std::vector<Stroke>& strokes);
// The pen's travel in the air: from `home` to the first start, then from each end to the next
// start.
double PenUpTravel(const std::vector<Stroke>& strokes, Point home);

}  // namespace quillane
