// Laying text out into strokes.
#include "output/text_strokes.h"

#include <algorithm>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/chains.h"

namespace quillane {
namespace {

struct Placement {
  double scale = 1.0;
  double x = 0.0;
  double y = 0.0;
  Point Map(Point p) const { return {x + p.x * scale, y + p.y * scale}; }
};

double LineWidth(const CharacterSet& set, std::string_view line, const TextOptions& options) {
  const double scale = options.height / kCharacterHeight;
  double width = 0.0;
  for (unsigned char c : line) width += set[c].width * scale + options.letterSpacing;
  // The spacing after the last character is not part of the line.
  if (!line.empty()) width -= options.letterSpacing;
  return std::max(width, 0.0);
}

// A character's entities as strokes: a new stroke wherever the chain number changes or a piece
// does not start where the one before ended.
void AppendCharacterStrokes(const EntityList& entities, const Placement& at,
                            std::vector<Stroke>& out) {
  const Entity* previous = nullptr;
  for (const Entity& e : entities) {
    Entity placed = e;
    placed.start = at.Map(e.start);
    placed.end = at.Map(e.end);
    placed.center = at.Map(e.center);
    placed.radius = e.radius * at.scale;
    placed.selected = false;
    const bool joins =
        previous && previous->chain == e.chain && Distance(previous->end, e.start) <= kCoincidence;
    // A zero-length line draws nothing; a full circle has equal ends and is kept.
    const bool empty = !e.IsArc() && e.start == e.end;
    if (!empty) {
      if (!joins || out.empty()) {
        out.push_back({});
      } else {
        // Close the tiny gap a file's rounding may leave, so the pen never lifts inside a stroke.
        placed.start = out.back().End();
      }
      out.back().pieces.push_back(placed);
    }
    if (!empty) previous = &e;
  }
}

}  // namespace

TextLayoutResult LayoutTextStrokes(const CharacterSet& set, std::string_view text,
                                   const TextOptions& options) {
  TextLayoutResult result;
  const double scale = options.height / kCharacterHeight;
  double baseline = 0.0;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t to = text.find('\n', from);
    if (to == std::string_view::npos) to = text.size();
    std::string line(text.substr(from, to - from));
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    const double width = LineWidth(set, line, options);
    double x = options.align == TextAlign::kLeft     ? 0.0
               : options.align == TextAlign::kCenter ? -width / 2.0
                                                     : -width;
    for (unsigned char c : line) {
      const Character& character = set[c];
      if (character.IsEmpty()) ++result.skippedCharacters;
      AppendCharacterStrokes(character.entities, {scale, x, baseline}, result.strokes);
      x += character.width * scale + options.letterSpacing;
    }
    baseline -= options.lineSpacing * options.height;
    from = to + 1;
  }
  return result;
}

Stroke ReverseStroke(const Stroke& stroke) {
  Stroke reversed;
  reversed.pieces.reserve(stroke.pieces.size());
  for (auto it = stroke.pieces.rbegin(); it != stroke.pieces.rend(); ++it)
    reversed.pieces.push_back(ReverseEntity(*it));
  return reversed;
}

double DrawingLength(const std::vector<Stroke>& strokes) {
  double length = 0.0;
  for (const Stroke& stroke : strokes)
    for (const Entity& e : stroke.pieces)
      length += e.IsArc() ? Distance(e.center, e.start) * ArcSweep(e) : Distance(e.start, e.end);
  return length;
}

double PenUpTravel(const std::vector<Stroke>& strokes, Point home) {
  double travel = 0.0;
  Point at = home;
  for (const Stroke& stroke : strokes) {
    travel += Distance(at, stroke.Start());
    at = stroke.End();
  }
  return travel;
}

}  // namespace quillane
