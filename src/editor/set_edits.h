// The edits that change many characters at once: Scale All, Shear All, Auto Shift and Auto Size.
// Plain functions on the set and on one entity list; the editor adds history, redraw and messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "geometry/transforms.h"
#include "model/character_set.h"

namespace quillane {

struct ScaleFactors {
  double x = 1.0;
  double y = 1.0;
};

// The text of the scale box: "X2" scales x only, "Y2" y only, "2" both. Nothing (nullopt) for an
// empty text, factors of 1 in both directions, or a factor of 0 ("X" alone, "0").
std::optional<ScaleFactors> ParseScaleText(std::string_view text);

// Scales every character about the origin; widths follow the x factor.
// Arcs under unequal factors become parts of ellipses, rebuilt within the fitting tolerance; the
// result counts the arcs too large for that, left as they were.
ShearResult ScaleAll(CharacterSet& set, ScaleFactors factors, const ArcFitSettings& fitting = {});

// Shears every character by `amount`; widths stay. Arcs are rebuilt within the fitting tolerance;
// the result counts the arcs of the whole set too large for that, left as they were.
ShearResult ShearAll(CharacterSet& set, double amount, const ArcFitSettings& fitting);

// What the user is told about arcs a shear had to leave as they were; empty when there were none.
std::string ShearKeptWarning(const ShearResult& result);

// Moves the strokes horizontally so their leftmost extent lies at the left padding rounded to a
// whole number (halves to the even neighbour). Returns the extents before the move.
Box AutoShiftCharacter(EntityList& entities, double leftPadding);

// The width the character gets from Auto Size: the right edge of its extents + the right padding.
double AutoSizeWidth(const EntityList& entities, double rightPadding);

// Auto Shift and Auto Size of every character (the space keeps its width in Auto Size).
void AutoShiftAll(CharacterSet& set, double leftPadding);
void AutoSizeAll(CharacterSet& set, double rightPadding);

}  // namespace quillane
