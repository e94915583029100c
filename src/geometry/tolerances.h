// Every fixed number the geometry kernel decides with: the turn constants, the tolerances in
// drawing units and the clamps of segmentation and fitting, each named once.
#pragma once

namespace quillane {

// --- Turns ---------------------------------------------------------------------------------
// The kernel's full turn is deliberately 6.28318530717959, a hair above the double nearest 2π;
// the quarter, half and three-quarter turns below are quarters of that value and are what
// DirectionAngle answers for the axis directions, so stored angles compare equal everywhere.
inline constexpr double kFullTurn = 6.28318530717959;
inline constexpr double kQuarterTurn = 1.5707963267948974;
inline constexpr double kHalfTurn = 3.141592653589795;
inline constexpr double kThreeQuarterTurn = 4.712388980384692;
// The right angle of tangent directions, ArcCos and segment offsets: a shorter literal than
// kQuarterTurn; the two are kept apart because results differ in the last digits.
inline constexpr double kRightAngle = 1.5707963267949;
// "More than a half turn" tests (the long way round of an arc) compare with this value.
inline constexpr double kHalfTurnLimit = 3.14159265358979;
// Radians per degree; degrees only appear where users or files see an angle.
inline constexpr double kDegree = 0.0174532925199433;
inline constexpr double kFullTurnDegrees = 360.0;
inline constexpr double kHalfTurnDegrees = 180.0;

// --- Tolerances in drawing units -----------------------------------------------------------
// A point this close to a segment or an arc lies on it (picks, trims, snaps).
inline constexpr double kPointTolerance = 0.005;
// Below this two figures touch (intersections) or two points are the same vertex (Move Point).
inline constexpr double kTouchTolerance = 0.0001;
// Side-length slack below which a triangle counts as flat.
inline constexpr double kTriangleDegeneracy = 0.0001;
// Two points closer than this coincide for the zero-length, duplicate and colinear tests.
inline constexpr double kCoincidence = 0.001;
// End points closer than this join into one chain.
inline constexpr double kChainTolerance = 0.015;
// Break leaves entities this long or shorter whole: halves of a hair are no use to anyone.
inline constexpr double kMinBreakLength = 0.1;

// TurnsLeft still says "left" for a right bend smaller than a thousandth of a degree, so a
// path that runs straight on through rounding noise is treated as going straight.
inline constexpr double kTurnThresholdDegrees = 179.999;
// Three nearly collinear points would give an arc of enormous radius; it is capped here.
inline constexpr double kThreePointRadiusCap = 500.0;

// --- Arc segmentation and fitting ----------------------------------------------------------
// Chord-height limits of ArcToSegments: finer would explode the chord count, coarser would be
// visibly polygonal at character size.
inline constexpr double kMinChordHeight = 0.001;
inline constexpr double kMaxChordHeight = 0.1;
// A zero radius would divide by zero in the chord-step formula.
inline constexpr double kZeroRadiusStandIn = 0.0001;
// A chord walk that stops closer than this to the arc's end moves its last point onto the end
// instead of adding a closing chord of next to no length.
inline constexpr double kChordEndGap = 0.005;
// A sheared arc is rebuilt from chords of its sheared image, fitted again with arcs. The Arc Fit
// Tolerance is shared out so that every piece stays within it of the true sheared curve: the
// chords' own gap to the curve, the fit at the joints, and the merge of nearly straight runs
// (fitted arcs are tested only at the joints that are left).
// The chords' gap to the sheared curve: this, or its share of a finer tolerance.
inline constexpr double kShearChordHeight = 0.005;
inline constexpr double kShearChordShare = 0.1;
// The most a sheared chord may turn from the one before, in radians.
inline constexpr double kShearMaxChordTurn = 0.2;
// How far the refit may stray at the joints, and a merged run from the joints it drops.
inline constexpr double kShearFitShare = 0.5;
inline constexpr double kShearMergeShare = 0.1;
// The refit's cap as a share of the sheared curve's smallest radius of curvature.
inline constexpr double kShearBendShare = 0.25;
// More chords than this per arc would cost memory without bound (a circle of radius 1e12 would
// take tens of millions); such an arc is left unsheared.
inline constexpr double kMaxChordsPerArc = 100000.0;
// The Arc Fit Tolerance setting is in thousandths of a drawing unit; 0 means the minimum.
inline constexpr double kArcFitSettingScale = 1000.0;
inline constexpr double kMinArcFitTolerance = 0.001;
inline constexpr double kDefaultArcFitSetting = 10.0;
// The Colinear Tolerance setting is in ten-thousandths of a drawing unit.
inline constexpr double kColinearSettingScale = 10000.0;
inline constexpr double kDefaultColinearSetting = 15.0;

// --- Centre lines ---------------------------------------------------------------------------
// Centre lines are for pens far wider than this: their curves are fitted with arcs that stay
// this close to the traced centre line, so a smooth bowl becomes a few tangent arcs and a
// straight run one line, and the pen moves through them smoothly.
inline constexpr double kPlotterArcFitTolerance = 0.04;
// The traced line is first thinned to this share of that tolerance, before the arcs are fitted.
inline constexpr double kPlotterSimplifyShare = 0.25;

// --- Curves of imported drawings ------------------------------------------------------------
// Elliptic images of arcs (blocks under non-uniform scales) are fitted with arcs this close to
// their chords.
inline constexpr double kImportArcFitTolerance = 0.0015;
inline constexpr double kImportColinearTolerance = 0.0005;
// Splines are fitted with lines and arcs checked against points of the curve itself, so no
// chords stand between: the budget goes to the fit, with room left inside kPointTolerance for a
// reader that evaluates the curve a little differently.
inline constexpr double kImportCurveTolerance = 0.0035;
// Arcs flatter than this radius are taken as the lines they nearly are.
inline constexpr double kImportMaxArcRadius = 1e6;
// One curve never makes more pieces than this, whatever its tolerance would ask.
inline constexpr int kMaxImportCurvePoints = 1000000;
// Nor more than this many per control point: a drawn curve needs a few, while a curve thrown out
// to 1e80 by a damaged number would otherwise be fitted piece by piece up to the bound above, for
// minutes (the rest past the bound is a chord).
inline constexpr int kMaxImportPiecesPerControlPoint = 256;

}  // namespace quillane
