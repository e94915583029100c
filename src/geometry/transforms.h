// Transforms of the selected entities of a list (move, rotate, mirror, scale, shear), the move of
// a shared vertex, and transforms of single entities.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

// kReplace changes each selected entity in place. kAppendCopy leaves it and appends its
// transformed copy (selected too) to the end of the list; only the entries present at the start
// are visited, so copies are never transformed again.
enum class TransformMode { kReplace, kAppendCopy };

// The selection transforms change start, end and centre only (Mirror also swaps the arc kind);
// the selected flag and the chain number are carried over.
void MoveSelected(EntityList& list, Point delta, TransformMode mode);
// Positive degrees turn counter-clockwise.
void RotateSelected(EntityList& list, Point center, double degrees, TransformMode mode);
// Reflects across the infinite line of the axis; clockwise arcs become counter-clockwise and back.
void MirrorSelected(EntityList& list, const Segment& axis, TransformMode mode);
// What a transform that rebuilds arcs from chords (Shear, a non-uniform Scale) reports.
struct ShearResult {
  // Selected arcs too large to be walked in at most kMaxChordsPerArc chords; each was left as it
  // was, and in kAppendCopy got no copy.
  std::size_t arcsKept = 0;
};

// x becomes x + y·amount. Lines shear exactly; arcs are broken into chords, sheared and fitted
// again, and their pieces take the arc's place (or are appended in kAppendCopy). Every fitted
// arc and kept chord lies within the Arc Fit Tolerance of the sheared curve, and the pieces of
// one arc run joined from its sheared start to its sheared end.
ShearResult ShearSelected(EntityList& list, double amount, TransformMode mode,
                          const ArcFitSettings& settings = {});

// What the user is told about arcs a transform had to leave as they were ("1 arc was too large to
// shear and was left as it was."); empty when there were none.
std::string KeptArcsWarning(const ShearResult& result, std::string_view verb);

// x' = base.x + (x − base.x)·fx, y' likewise with fy. Factors of equal size map an arc's three
// points exactly (a reflection, fx·fy < 0, turns its kind round); otherwise an arc becomes part of
// an ellipse and is rebuilt from chords as Shear does, within the Arc Fit Tolerance, at its place.
ShearResult ScaleSelected(EntityList& list, Point base, double fx, double fy, TransformMode mode,
                          const ArcFitSettings& settings = {});

// The image of one arc under the linear map (x, y) -> (a·x + b·y, c·x + d·y), rebuilt from chords
// and fitted again as ScaleSelected does; the pieces take the arc's chain and selection. Nothing
// when the arc is too large to walk in kMaxChordsPerArc chords or the map flattens the plane.
std::optional<EntityList> MapArcLinear(const Entity& arc, double a, double b, double c, double d,
                                       const ArcFitSettings& settings);

// Every entity end within kTouchTolerance of `from` moves to `to`. Arcs keep their radius and
// their short or long way round; a full circle whose end is moved then runs through `to`.
void MoveVertex(EntityList& list, Point from, Point to);

// Single-entity transforms of all three points; the kind is never changed.
Entity RotateEntity(const Entity& entity, Point center, double degrees);
Entity ScaleEntity(const Entity& entity, Point base, double factor);
Entity TranslateEntity(const Entity& entity, Point delta);

}  // namespace quillane
