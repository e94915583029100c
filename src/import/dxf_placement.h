// Where DXF geometry lands in the drawing's plane: the object coordinate system an extrusion
// direction defines (the format's arbitrary-axis algorithm), block inserts with their base point,
// scales, rotation and array, and lines and arcs carried through such maps.
#pragma once

#include <cstddef>
#include <vector>

#include "model/entity.h"

namespace quillane {

// The affine map (x, y) -> (a·x + b·y + e, c·x + d·y + f).
struct DXFMap {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

  Point operator()(Point p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
  // This map applied first, then `outer`.
  DXFMap Then(const DXFMap& outer) const;
  double Determinant() const { return a * d - b * c; }
  // Turns, moves, mirrors and uniform scales keep circles circles.
  bool KeepsCircles() const;
};

struct Vector3 {
  double x = 0.0, y = 0.0, z = 1.0;
};

// From an entity's object coordinates at height `elevation` along the extrusion direction to the
// drawing's x and y (the z of the result is dropped). (0, 0, 1) gives the identity, (0, 0, -1)
// mirrors x; a tilted direction projects, so circles become ellipses. A direction of length 0
// counts as (0, 0, 1).
DXFMap ObjectToDrawing(Vector3 extrusion, double elevation = 0.0);

// An INSERT (or one cell of a MINSERT): the block's base point goes to `at`, after the x and y
// scales and then the rotation in degrees; `cell` is the cell's offset in the insert's own turned
// axes (column spacing · column, row spacing · row). `at` is in the insert's object coordinates.
struct DXFInsertPlacement {
  Point base;
  Point at;
  double xScale = 1.0, yScale = 1.0;
  double rotationDegrees = 0.0;
  Point cell;
  Vector3 extrusion;
  double elevation = 0.0;
};
DXFMap InsertMap(const DXFInsertPlacement& placement);

// Appends the entity carried through the map. Lines map exactly; arcs map exactly under maps that
// keep circles (a mirror reverses their sense), otherwise their elliptic image is fitted with lines
// and arcs against the exact curve (an arc of radius 0 from chords). Answers false when nothing
// could be made (a map that flattens the plane, an arc too large to walk), true otherwise.
bool AppendMapped(const Entity& entity, const DXFMap& map, EntityList& out);

}  // namespace quillane
