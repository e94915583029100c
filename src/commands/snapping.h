// Grid snap and the ortho constraint: the two adjustments a mouse point gets when no object snap
// claims it.
#pragma once

#include "commands/command.h"
#include "model/settings.h"

namespace quillane {

// One coordinate to the nearest multiple of `interval` counted from 0, an exact half going
// towards zero (2.5 gives 2, −2.6 gives −3). An interval that is not a positive number leaves the
// value alone: the rounding has no meaning for it.
double SnapToInterval(double value, double interval);

// Both coordinates to the grid when "Snap On" is set; otherwise unchanged.
void GridSnap(const GeneralSettings& general, double& x, double& y);
Point GridSnap(const GeneralSettings& general, Point p);

// Turns the direction from `base` to `p` to the nearest multiple of `orthoAngle` degrees (an
// exact half goes down), keeping the distance. An angle of 0 or less leaves `p` alone.
void OrthoSnap(Point base, Point& p, double orthoAngle);

// The point an ortho step uses: the snapped point, turned by OrthoSnap from `base` when it came
// from the mouse without an object snap while Shift is held.
Point WithOrtho(const PointInput& input, Point base, double orthoAngle);

}  // namespace quillane
