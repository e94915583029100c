// Object snap: pulls a pointer position onto an end, mid, intersection, centre, quadrant or
// tangent point of the entities near it, taking into account the command that is running.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/entity.h"

namespace quillane {

// The kind of a snap point. The values are those the crosshair tag and older callers know.
enum class SnapKind {
  kEnd = 1,
  kMid = 2,
  kIntersection = 3,
  kCenter = 4,
  kQuadrant = 5,
  kTangent = 6,
};

// The tag drawn next to a snapped pointer; "" for any value outside the enumeration (such as the
// 0 a caller holds before the first snap), so a stray value draws no text.
std::string_view SnapLabel(SnapKind kind);

// Codes of the commands whose state changes what the search offers.
namespace snap_command {
inline constexpr int kNone = 0;
inline constexpr int kLine = 10;
inline constexpr int kLineTangent = 12;
inline constexpr int kCircle = 14;
inline constexpr int kArcClockwise = 17;
inline constexpr int kArcCounterClockwise = 19;
inline constexpr int kMoveChainStart = 54;
inline constexpr int kExtend = 64;
inline constexpr int kMovePoint = 68;
}  // namespace snap_command

// Candidate entities are those within this many drawing units of the position, at every zoom,
// so the pairwise intersection step only ever sees the neighbourhood of the pointer.
inline constexpr double kSnapCandidateReach = 1.0;
// A snap point is taken only when it lies closer than this many screen pixels.
inline constexpr double kSnapAperturePixels = 10.0;
// Half-length of the line that stands in for a picked line while Extend looks for intersections:
// far beyond any character, so the whole line counts.
inline constexpr double kExtendedLineReach = 10000.0;

// What the running command contributes to a search.
struct SnapSituation {
  int commandCode = snap_command::kNone;  // 0 when no command runs
  int commandStep = 0;                    // points accepted so far
  int pickStage = 0;                      // entities picked so far
  std::vector<Point> points;              // the command's collected points; points[0] is the first
  // The entity the command has picked, where a rule needs it: Line Tangent's arc (with
  // pickStage ≥ 1), Extend's entity (with commandStep ≥ 1).
  std::optional<Entity> picked;
};

struct SnapResult {
  Point point;
  SnapKind kind = SnapKind::kEnd;
};

// The snap point nearest to `position` among those offered by `entities` and the situation, when
// it lies within kSnapAperturePixels · unitsPerPixel; nothing otherwise. With object snap off only
// Move Chain Start and Move Point before its first point search (end points only). The caller
// keeps the last snap kind and sets it from a result.
std::optional<SnapResult> ObjectSnap(const EntityList& entities, Point position, bool objectSnapOn,
                                     const SnapSituation& situation, double unitsPerPixel);

}  // namespace quillane
