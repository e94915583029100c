// The geometry of DXF entities as lines and arcs: bulge segments, ellipses and splines flattened
// into lines, mirrored arcs. Shared by the reader and its tests.
#pragma once

#include <vector>

#include "model/entity.h"

namespace quillane {

// The segment from a to b with bulge b (the tangent of a quarter of the included angle): a line
// for 0, otherwise an arc, counter-clockwise for a positive bulge.
Entity BulgeSegment(Point a, Point b, double bulge);

// An ELLIPSE as lines 3 degrees of parameter apart: centre, major-axis end relative to the
// centre, minor/major ratio, start and end parameter in radians. Nothing for non-finite input;
// the sweep is at most one turn.
std::vector<Entity> EllipseLines(Point center, Point majorAxis, double ratio, double startParameter,
                                 double endParameter);

// A SPLINE as the lines between 5 samples per control point. `degree` is the stored value used
// as the order (3 outside 1..4), lowered to the number of points when there are fewer.
std::vector<Entity> SplineLines(const std::vector<Point>& points, int degree);

// An ARC from its centre, radius and angles in degrees, mirrored about the y axis when its
// extrusion points down.
Entity DXFArc(Point center, double radius, double startDegrees, double endDegrees,
              double extrusionZ);

}  // namespace quillane
