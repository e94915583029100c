// Laying text out into strokes.
#include "output/text_strokes.h"

#include <algorithm>
#include <cmath>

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

// The x of each character of a line from the line's start, and the line's width: advances plus
// the letter spacing between characters, a tab running on to the next stop.
struct LineSpacing {
  std::vector<double> x;
  double width = 0.0;
};

LineSpacing SpaceLine(const CharacterSet& set, std::string_view line, const TextOptions& options) {
  const double scale = options.height / kCharacterHeight;
  const double tabStop = kTabStopSpaces * (set[' '].width * scale + options.letterSpacing);
  LineSpacing spaced;
  double x = 0.0;
  for (unsigned char c : line) {
    spaced.x.push_back(x);
    if (c == '\t') {
      if (tabStop > 0.0) x = (std::floor(x / tabStop + 1e-9) + 1.0) * tabStop;
      continue;
    }
    x += set[c].width * scale + options.letterSpacing;
  }
  // The spacing after the last character is not part of the line.
  if (!line.empty() && line.back() != '\t') x -= options.letterSpacing;
  spaced.width = std::max(x, 0.0);
  return spaced;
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
    // A zero-length line draws nothing inside a stroke, but on its own it is a dot; a full circle
    // has equal ends and is kept.
    const bool zero = !e.IsArc() && e.start == e.end;
    const bool joinsNext = &e != &entities.back() && (&e + 1)->chain == e.chain &&
                           Distance(e.end, (&e + 1)->start) <= kCoincidence;
    const bool empty = zero && (joins || joinsNext);
    if (zero && !empty) {
      out.push_back({{placed}});
      previous = nullptr;
      continue;
    }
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

void MovePoint(Point& p, Point by) {
  p.x += by.x;
  p.y += by.y;
}

void MoveToOrigin(std::vector<Stroke>& strokes, TextOrigin origin) {
  if (origin == TextOrigin::kBaseline || strokes.empty()) return;
  const Box box = StrokesExtents(strokes);
  const Point by{-box.min.x, origin == TextOrigin::kTopLeft ? -box.max.y : -box.min.y};
  for (Stroke& stroke : strokes) {
    for (Entity& e : stroke.pieces) {
      MovePoint(e.start, by);
      MovePoint(e.end, by);
      MovePoint(e.center, by);
    }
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
    const LineSpacing spaced = SpaceLine(set, line, options);
    const double left = options.align == TextAlign::kLeft     ? 0.0
                        : options.align == TextAlign::kCenter ? -spaced.width / 2.0
                                                              : -spaced.width;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c == '\t') continue;
      const Character& character = set[c];
      if (character.IsEmpty()) ++result.skippedCharacters;
      AppendCharacterStrokes(character.entities, {scale, left + spaced.x[i], baseline},
                             result.strokes);
    }
    baseline -= options.lineSpacing * options.height;
    from = to + 1;
  }
  MoveToOrigin(result.strokes, options.origin);
  return result;
}

Box StrokesExtents(const std::vector<Stroke>& strokes) {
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

double PenUpTravel(const std::vector<Stroke>& strokes, Point home, bool returnHome) {
  double travel = 0.0;
  Point at = home;
  for (const Stroke& stroke : strokes) {
    travel += Distance(at, stroke.Start());
    at = stroke.End();
  }
  if (returnHome) travel += Distance(at, home);
  return travel;
}

}  // namespace quillane
