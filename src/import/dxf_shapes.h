// The geometry of DXF entities as lines and arcs: bulge segments, ellipses and splines flattened
// into lines, mirrored arcs. Shared by the reader and its tests.
#pragma once

#include <optional>
#include <vector>

#include "model/entity.h"
#include "processing/nurbs.h"

namespace quillane {

// The segment from a to b with bulge b (the tangent of a quarter of the included angle): a line
// for 0, otherwise an arc, counter-clockwise for a positive bulge.
Entity BulgeSegment(Point a, Point b, double bulge);

// Appends an ELLIPSE as lines 3 degrees of parameter apart: the point for parameter t is
// centre + cos t · majorAxis + sin t · minorAxis (the two half axes, at right angles in the
// ellipse's own plane; a tilted plane seen from above makes them oblique, which this allows).
// Start and end parameter in radians. Nothing for non-finite input; the sweep is at most one turn.
void AppendEllipseLines(Point center, Point majorAxis, Point minorAxis, double startParameter,
                        double endParameter, EntityList& out);

// A SPLINE as stored: its degree (71), flags (70: 1 closed), knots (40), weights (41), control
// points (10/20), fit points (11/21) and end tangents (12/22, 13/23) when both were given.
struct DXFSpline {
  int degree = 3;
  long long flags = 0;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<Point> controls;
  std::vector<Point> fits;
  bool hasStartTangent = false, hasEndTangent = false;
  Point startTangent, endTangent;
};

// Appends the spline's curve as lines and arcs within the import tolerance: the control points with
// the stored knots when they are valid (the clamped uniform ones otherwise; a closed spline without
// usable knots is wrapped round), weights when there is one per point; without control points the
// cubic through the fit points. Empty for a spline with nothing to draw.
void AppendSpline(const DXFSpline& spline, std::vector<Entity>& out);

// The same curve before flattening, for blocks: B-splines are carried exactly through affine maps
// by their control points, so a block's spline is flattened once, at its inserted shape.
std::optional<NurbsCurve> SplineCurve(const DXFSpline& spline);

// Appends the curve as lines and arcs within the import tolerance.
void AppendCurve(const NurbsCurve& curve, std::vector<Entity>& out);

// An ARC in its own plane from its centre, radius and angles in degrees: counter-clockwise.
Entity DXFArc(Point center, double radius, double startDegrees, double endDegrees);

}  // namespace quillane
