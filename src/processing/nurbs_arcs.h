// A B-spline as lines and arcs fitted to the curve itself rather than to a flattened copy of it:
// each piece is checked against points of the curve, so the error budget is spent once, and a
// gently bending stretch becomes one arc however many chords it would have needed.
#pragma once

#include <cstddef>

#include "model/entity.h"
#include "processing/nurbs.h"

namespace quillane {

// Appends lines and arcs running joined from the curve's start to its end, each within
// `tolerance` of the curve at evenly spread parameters across it (and going round one way only).
// From each start the piece is made about as long as it can be (doubling and halving the
// stretch); no piece spans a corner (a knot repeated `degree` times). Once `maxPieces` are made,
// each rest between corners is one chord. Pieces shorter than `shortest` are absorbed by their
// neighbours. The curve must be well formed (ValidKnots, weights sized).
void AppendNurbsPieces(const NurbsCurve& curve, double tolerance, double shortest,
                       std::size_t maxPieces, EntityList& out);

}  // namespace quillane
