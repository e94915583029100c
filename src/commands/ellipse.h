// Ellipses for a model that has none: the ellipse of the two ellipse commands, and its
// approximation by a closed stroke of short lines.
#pragma once

#include <cstddef>
#include <optional>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

class CommandEngine;

// An elliptical arc: the arc's radius is the y semi-axis; ratio (signed) turns it into the x one.
struct EllipseShape {
  ArcRecord arc;
  double ratio = 0.0;
};

// The whole ellipse centred on `center` touching the box that has `corner` as a corner, starting
// at its top; none when the box is flat.
std::optional<EllipseShape> EllipseFromCenter(Point center, Point corner);
// The whole ellipse inscribed in the box c1–c2; none when the box is flat.
std::optional<EllipseShape> EllipseFromCorners(Point c1, Point c2);

// The largest distance allowed between a chord and the curve for an "Arc Resolution" of 0 to 100.
double EllipseChordHeight(int arcResolution);

// Appends the chords of the elliptical arc (kind 2 clockwise, others counter-clockwise) to the
// list: kind 0, one new chain, unselected, ending exactly at the arc's end. Answers how many.
std::size_t AppendEllipseChords(EntityList& list, const EllipseShape& shape, double chordHeight);

// The chords at the editor's arc resolution, appended to the working list, and the centre mark
// when "Mark Center Points" is set.
void EllipseToLines(CommandEngine& engine, const EllipseShape& shape);

}  // namespace quillane
