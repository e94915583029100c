// Conversions between arcs and runs of straight segments: chords within a chord height of an
// arc, and as few three-point arcs as the Arc Fit Tolerance allows over a run of segments.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/entity.h"

namespace quillane {

// The two settings arc fitting reads, in the units the settings store keeps them.
struct ArcFitSettings {
  double arcFitTolerance = kDefaultArcFitSetting;      // thousandths of a drawing unit
  double colinearTolerance = kDefaultColinearSetting;  // ten-thousandths of a drawing unit
};

// The Arc Fit Tolerance in drawing units; a setting of 0 or less means the minimum.
double ArcFitTolerance(const ArcFitSettings& settings);

// Appends chords (kind 0, in one new chain) from `start` through the point of every angle a walk
// of `step` radians visits from angle `from` to angle `to` in the arc's sense (kind 2 clockwise,
// anything else counter-clockwise, passing the 0 direction when the arc does), ending exactly at
// `end`: a walk that stops within kChordEndGap of it has its last chord stretched onto it, a walk
// farther away gets a closing chord. `pointAt` turns an angle into its point, so circles and
// ellipses share the walk. Answers how many chords were appended.
std::size_t AppendChordWalk(EntityList& list, Point start, Point end, double from, double to,
                            EntityKind kind, double step,
                            const std::function<Point(double)>& pointAt);

// Appends chords of the arc (kind 2 clockwise, anything else counter-clockwise) to the end of
// the list: kind 0, not selected, centre (0, 0), all under one new chain number. The chord height
// is clamped to [kMinChordHeight, kMaxChordHeight]. Answers how many chords were appended.
std::size_t ArcToSegments(EntityList& list, const ArcRecord& record, double chordHeight);

// Replaces the run of consecutive segments first..last (1-based) in place by fitted arcs, each
// marked selected. Runs of fewer than three pieces (after merging colinear pieces) are left as
// they are. Answers the position of the last entry of the rebuilt run.
std::ptrdiff_t FitArcs(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last,
                       const ArcFitSettings& settings);

// An arc starting at the record's end, continuing it tangentially, ending at p; nothing when p
// lies straight along the tangent (or on the end itself).
std::optional<ArcRecord> ArcContinuing(Point p, const ArcRecord& record);

}  // namespace quillane
