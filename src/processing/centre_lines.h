// Centre lines of filled outlines: the single strokes a pen would draw to make a glyph, found on
// the medial axis of the shape the closed contours enclose (even-odd fill).
#pragma once

#include <vector>

#include "geometry/arc_fitting.h"
#include "model/entity.h"

namespace quillane {

// --- Fixed numbers of centre-line finding (ratios of the local stroke half-width) ----------
// A branch of the medial axis that ends free is a corner's or a bump's, not a stroke's, when it
// is shorter than this many half-widths of the junction it leaves (unless it ends round, as a
// stroke of its own: see kCentreStubLength).
inline constexpr double kCentrePruneRatio = 1.2;
// A free branch whose end comes nearer the outline than this share of its junction's half-width
// runs into a corner of the outline (a stroke's own end stays a pen radius inside); it goes when
// shorter than kCentreTipLength half-widths.
inline constexpr double kCentreOnEdge = 0.1;
// At a sharp corner (sides opening less than kCentreSharpOpening radians, 100°) a free branch
// shorter than kCentreTipLength half-widths of its junction, aimed within kCentreTipAim (30°) of
// the corner's tip, is the tip's and not a stroke's.
inline constexpr double kCentreSharpOpening = 1.75;
inline constexpr double kCentreTipLength = 4.0;
inline constexpr double kCentreTipAim = 0.52;
// A tip branch whose end keeps this share of its junction's half-width is not a corner of the
// outline but the round end of a pen that went out and came back (a spike or cusp): it is drawn
// by both sides. A mitred corner's branch ends on the outline.
inline constexpr double kCentreRoundTip = 0.5;
// Both sides of such a tip run on within this share of the round end's radius of its centre,
// and are drawn straight to it.
inline constexpr double kCentreTipLine = 0.5;
// ... or one of them does and the round end's centre lies within this many half-widths of the
// fork (the pen turned there into a curve; farther on, the round end is that side's own stroke
// running on, as the foot of a k's stem).
inline constexpr double kCentreTurnTip = 1.5;
// Such a round-ended branch at least this many half-widths of its junction long is a stroke's
// own stub (the top of an n's stem drawn with a wide pen) and is kept however wide the junction.
inline constexpr double kCentreStubLength = 0.6;
// Junctions closer than this many half-widths are one crossing (the two forks of an X).
inline constexpr double kCentreJunctionMerge = 2.0;
// A stroke runs straight across a junction from this many half-widths before it to as many
// after it.
inline constexpr double kCentreJunctionReach = 1.5;
// A stroke keeps along its unbroken side across a junction where that side's edge runs at most
// this many times the straight way across.
inline constexpr double kCentreSideWalk = 1.5;
// A branch that leaves a stroke at a slant (the cosine of its angle with the stroke at least
// this, i.e. within 72° of it: judged a little way out, an arch's direction has already turned
// away from where it left) is followed down its open edge to the stroke's centre line; a squarer
// branch is drawn on straight, both its edges telling the same.
inline constexpr double kCentreSlantJoin = 0.3;
// Followed down, that edge has reached the stroke where it turns by kCentreNotchTurn (radians,
// 30°) or more at one corner of the outline to run along it: the sine of its angle with the
// stroke below kCentreEdgeAlong (20°).
inline constexpr double kCentreNotchTurn = 0.52;
inline constexpr double kCentreEdgeAlong = 0.34;
// A stroke ending at a junction that turned by this much (radians, 10°) over the two junction
// reaches before its end is drawn on round that curve to the stroke it meets.
inline constexpr double kCentreCurveOn = 0.17;
// A stroke running through a junction is drawn straight across it unless its ways in and out
// turn by this much (radians, 20°): then they meet at a corner, as the arm and stem of a Y.
inline constexpr double kCentreThroughTurn = 0.35;
// Branches meeting at a junction continue into each other when they bend less than this
// (radians, 55°) from straight on.
inline constexpr double kCentreStraightThrough = 0.96;
// A free end is cut square (and the stroke is drawn out to the glyph's edge) when the outline
// 45° off the stroke's direction lies farther than this many half-widths; a round end is the
// pen's own footprint and the stroke ends at its centre.
inline constexpr double kCentreCutEnd = 1.2;
// Towards a free end in a round terminal the clearance falls by at least kCentreTerminalSlope
// for every unit the axis goes on, over at most kCentreTerminalReach of the pen's half-width.
inline constexpr double kCentreTerminalSlope = 0.6;
inline constexpr double kCentreTerminalReach = 1.2;
// Corners: the stroke turns by at least kCentreCornerTurn (40°) between two runs, each
// kCentreCornerRun half-widths long and straight within kCentreCornerStraight half-widths, that
// stand kCentreCornerGap half-widths either side of the bend; turns from kCentreSplitTurn (80°)
// on split the stroke.
inline constexpr double kCentreCornerTurn = 0.7;
inline constexpr double kCentreCornerRun = 2.0;
inline constexpr double kCentreCornerStraight = 0.15;
inline constexpr double kCentreCornerGap = 2.0;
// Corners are also looked for with gap and runs this share as long.
inline constexpr double kCentreShortCorner = 0.5;
inline constexpr double kCentreSplitTurn = 1.4;
// A corner splits the stroke only where the pen's centre reaches within this many half-widths of
// where the runs cross; short of that the pen went round a curve.
inline constexpr double kCentreSharpReach = 0.25;
// A put-back corner keeps at least this share of the runs' half-width from the outline: the pen
// centre of a round join is exactly one half-width from it, and a little slack takes the
// flattening of the outline's arcs.
inline constexpr double kCentreCornerPen = 0.95;
// A flat cut a corner is drawn out to ends within kCentreCutWidth half-widths of its middle on
// both sides at outline corners that turn by kCentreCutCorner or more at once.
inline constexpr double kCentreCutWidth = 2.0;
inline constexpr double kCentreCutCorner = 0.7;
// A fitted arc that strays farther than this (drawing units) from the stroke anywhere is put back
// as the lines it replaced (a little inside the plotter's 0.05, as arcs are checked at eighths
// of their sweep); the fit is also tried at half and a quarter of the tolerance
// (kCentreFitTries in all), and the one with the fewest pieces kept.
inline constexpr double kCentreFitCheck = 0.045;
inline constexpr int kCentreFitTries = 3;
// A piece of ink whose every axis point, with its clearance, lies within kCentreDotRound times
// the piece's greatest half-width of the widest point is a dot: a disc gives 1, a square 1.41,
// a round-ended dash as long as it is wide 1.5; a stroke of any length gives more. A dot at least
// kCentreDotWidth times as wide as the glyph's pen (the middle half-width of its other ink) was
// filled by the pen going round inside its edge, a ring of 0.3 pen radii or more, traced along
// kCentreDotRays rays; a narrower one (a square dot as wide as the stem gives 1) is a touch of
// the pen at its middle.
inline constexpr double kCentreDotRound = 1.5;
inline constexpr double kCentreDotWidth = 1.3;
inline constexpr int kCentreDotRays = 48;
// Spacing of the points of a stroke before smoothing, in drawing units.
inline constexpr double kCentreSampleStep = 0.2;

struct CentreLineOptions {
  bool fitArcs = true;
  ArcFitSettings arcFit{kPlotterArcFitTolerance * kArcFitSettingScale, kDefaultColinearSetting};
};

// One closed ring of points per contour (the closing point need not repeat the first).
using PointRing = std::vector<Point>;

// The centre lines of the shape the rings enclose: one chain per stroke (chains numbered 1, 2,
// ... in no particular order), lines of kind 1 and fitted arcs, nothing selected. Overlapping
// and self-crossing rings are fine; rings of fewer than three distinct points add nothing.
EntityList CentreLines(const std::vector<PointRing>& rings, const CentreLineOptions& options = {});

// The same for contours given as an entity list, each chain a closed contour (as the TrueType
// conversion leaves them); arcs are taken as their chords' rings.
EntityList CentreLinesOfContours(const EntityList& contours, const CentreLineOptions& options = {});

}  // namespace quillane
