// A B-spline as lines and arcs fitted to the curve itself rather than to a flattened copy of it:
// each piece is checked against points of the curve, so the error budget is spent once, and a
// gently bending stretch becomes one arc however many chords it would have needed.
#pragma once

#include <cstddef>

#include "model/entity.h"
#include "processing/nurbs.h"

namespace quillane {

// Appends lines and arcs running joined from the curve's start to its end, each within
// `tolerance` of the curve at evenly spread parameters across it (and turning one way only).
// Pieces are found by halving the parameter range until a piece fits, then joined greedily with
// their neighbours while the joined piece still fits. Stops halving at `maxPieces` (or at a
// depth no drawing needs) and takes the chords from there on. Pieces shorter than `shortest`
// are absorbed by their neighbours. The curve must be well formed (ValidKnots, weights sized).
void AppendNurbsPieces(const NurbsCurve& curve, double tolerance, double shortest,
                       std::size_t maxPieces, EntityList& out);

}  // namespace quillane
