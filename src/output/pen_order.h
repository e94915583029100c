// The order a machine draws strokes in: the font's own order, or one that keeps the pen's travel
// in the air short. Reordering never changes what is drawn: every stroke appears once, whole,
// perhaps drawn from its other end.
#pragma once

#include <vector>

#include "output/text_strokes.h"

namespace quillane {

enum class StrokeOrder {
  kFont,       // as laid out
  kGreedy,     // always the nearest stroke next
  kOptimized,  // nearest first, then improved by exchanging pairs of moves (2-opt)
};

struct PenOrderOptions {
  StrokeOrder order = StrokeOrder::kOptimized;
  // Strokes may be drawn from either end (pens and lasers do not care; some engraving does).
  bool allowReverse = true;
  Point home{0.0, 0.0};
  // The improvement stops when this is used up; the greedy order is always finished.
  double timeBudgetSeconds = 0.15;
};

std::vector<Stroke> OrderStrokes(std::vector<Stroke> strokes, const PenOrderOptions& options);

}  // namespace quillane
