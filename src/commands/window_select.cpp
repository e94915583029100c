// Window selection: which entities a dragged rectangle catches, arcs walked chord by chord.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "commands/entity_info.h"
#include "commands/pointer_events.h"
#include "commands/selection.h"
#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/tolerances.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// The chord height arcs are walked with; the stand-in radius keeps the step formula defined.
constexpr double kWindowChordSagitta = 0.002;
constexpr double kZeroRadiusChordRadius = 0.0021;
// A radius so large that the step formula rounds to nothing would otherwise never finish.
constexpr double kMaxArcChords = 1 << 20;

bool StrictlyInside(const Box& box, Point p) {
  return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y;
}

// At how many points the segment meets the box's border (within the point tolerance). A corner
// lies on two sides, so a segment through it meets both there; that is still one point, or a
// segment that only touches a corner from outside would count as crossing the window.
int BorderMeetings(const Box& box, const Segment& segment) {
  const Point a = box.min;
  const Point b{box.max.x, box.min.y};
  const Point c = box.max;
  const Point d{box.min.x, box.max.y};
  // Arcs are tested chord by chord, so this runs often: no allocation.
  std::array<Point, 4> meetings;
  int count = 0;
  for (const Segment& side : {Segment{a, b}, Segment{b, c}, Segment{c, d}, Segment{d, a}}) {
    const auto meet = IntersectLines(segment, side);
    if (!meet || !IsOnSegment(side, *meet) || !IsOnSegment(segment, *meet)) continue;
    const bool seen = std::any_of(meetings.begin(), meetings.begin() + count,
                                  [&](Point p) { return Distance(p, *meet) < kPointTolerance; });
    if (!seen) meetings[static_cast<std::size_t>(count++)] = *meet;
  }
  return count;
}

bool CatchesSegment(const Box& box, const Segment& s, bool crossing) {
  const bool startIn = StrictlyInside(box, s.start);
  const bool endIn = StrictlyInside(box, s.end);
  if (!crossing) return startIn && endIn;
  return startIn || endIn || BorderMeetings(box, s) >= 2;
}

bool CatchesArc(const Box& box, const Entity& arc, bool crossing) {
  const std::vector<Point> points = ArcChordPoints(arc);
  for (std::size_t k = 1; k < points.size(); ++k) {
    const bool caught = CatchesSegment(box, {points[k - 1], points[k]}, crossing);
    if (crossing && caught) return true;
    if (!crossing && !caught) return false;
  }
  return !crossing;
}

void ReportWindow(CommandHost& host, std::size_t before, std::size_t after,
                  const Entity* lastCaught) {
  if (after == before + 1) {
    host.SetStatusMessage("1 Entity selected");
    if (lastCaught != nullptr) ShowEntityInfo(host, *lastCaught);
  } else if (after >= before) {
    host.SetStatusMessage(std::to_string(after - before) + " entities added to selection");
  } else if (before - after == 1) {
    host.SetStatusMessage("1 Entity deselected");
    if (lastCaught != nullptr) ShowEntityInfo(host, *lastCaught);
  } else {
    host.SetStatusMessage(std::to_string(before - after) + " entities removed from selection");
  }
}

std::size_t CountSelectedIn(const EntityList& list) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; }));
}

}  // namespace

std::vector<Point> ArcChordPoints(const Entity& arc) {
  double r = Distance(arc.center, arc.start);
  if (r == 0.0) r = kZeroRadiusChordRadius;
  // The kernel's ArcCos clamps, so a radius below the sagitta gives one half-turn step.
  double step = 2.0 * ArcCos((r - kWindowChordSagitta) / r);
  const double sweep = ArcSweep(arc);
  double chords = std::max(std::ceil(sweep / step), 1.0);
  if (!(chords <= kMaxArcChords)) {
    chords = kMaxArcChords;
    step = sweep / chords;
  }
  const double direction = arc.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
  const double walkStep = step * direction;
  const double startAngle = PointAngle(arc.center, arc.start);
  std::vector<Point> points{arc.start};
  const auto count = static_cast<int>(chords);
  for (int k = 1; k < count; ++k)
    points.push_back(PolarPoint(arc.center, r, startAngle + k * walkStep));
  points.push_back(arc.end);
  return points;
}

bool WindowCatches(const Entity& entity, const Box& box, bool crossing) {
  if (entity.IsArc()) return CatchesArc(box, entity, crossing);
  if (entity.kind != EntityKind::kLine && entity.kind != EntityKind::kSegmentLine) return false;
  return CatchesSegment(box, ToSegment(entity), crossing);
}

void WindowSelect(CommandHost& host, Point q1, Point q2, int shift) {
  EntityList& list = host.ActiveEntities();
  if (shift == 0) DeselectAll(list);
  const std::size_t before = CountSelectedIn(list);
  const bool state = (shift & kShiftKey) == 0;
  const Box box{{std::min(q1.x, q2.x), std::min(q1.y, q2.y)},
                {std::max(q1.x, q2.x), std::max(q1.y, q2.y)}};
  const bool crossing = q1.x > q2.x;
  const Entity* lastCaught = nullptr;
  for (Entity& e : list) {
    if (!WindowCatches(e, box, crossing)) continue;
    e.selected = state;
    lastCaught = &e;
  }
  ReportWindow(host, before, CountSelectedIn(list), lastCaught);
  host.Redraw();
}

}  // namespace quillane
