// Break, split and break arcs.
#include "geometry/break_split.h"

#include <algorithm>

#include "geometry/arc_fitting.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// A cut this close to an end would leave a piece of no length (for a circle's start point: a
// second full circle over the first).
bool CutsNearAnEnd(const Entity& entity, Point x) {
  return Distance(entity.start, x) < kCoincidence || Distance(entity.end, x) < kCoincidence;
}

}  // namespace

std::optional<std::pair<Entity, Entity>> HalveEntity(const Entity& entity) {
  Point middle;
  if (entity.IsArc()) {
    const double r = Distance(entity.center, entity.start);
    const double sweep = ArcSweep(entity);
    if (!(sweep * r > kMinBreakLength)) return std::nullopt;
    const double half = entity.kind == EntityKind::kArcClockwise ? -sweep / 2.0 : sweep / 2.0;
    middle = PolarPoint(entity.center, r, PointAngle(entity.center, entity.start) + half);
  } else {
    if (!(Distance(entity.start, entity.end) > kMinBreakLength)) return std::nullopt;
    middle = Point{(entity.start.x + entity.end.x) / 2.0, (entity.start.y + entity.end.y) / 2.0};
  }
  std::pair<Entity, Entity> halves{entity, entity};
  halves.first.end = middle;
  halves.second.start = middle;
  return halves;
}

std::size_t BreakSelected(EntityList& list) {
  EntityList broken;
  broken.reserve(list.size());
  std::size_t halved = 0;
  for (const Entity& e : list) {
    const auto halves = e.selected ? HalveEntity(e) : std::nullopt;
    if (!halves) {
      broken.push_back(e);
      continue;
    }
    broken.push_back(halves->first);
    broken.push_back(halves->second);
    ++halved;
  }
  list = std::move(broken);
  return halved;
}

std::optional<Entity> SplitEntityAt(Entity& entity, Point p) {
  Point x;
  if (entity.IsArc()) {
    const ArcRecord arc = ToArcRecord(entity);
    const double angle = PointAngle(entity.center, p);
    if (!IsAngleInSweep(arc, angle)) return std::nullopt;
    x = PolarPoint(entity.center, arc.radius, angle);
  } else {
    x = PerpendicularFoot(ToSegment(entity), p);
    // IsOnSegment reaches a hair beyond the ends; a cut there would turn a piece round.
    const double length = Distance(entity.start, entity.end);
    if (!IsOnSegment(ToSegment(entity), x) || Distance(entity.start, x) >= length ||
        Distance(x, entity.end) >= length) {
      return std::nullopt;
    }
  }
  if (CutsNearAnEnd(entity, x)) return std::nullopt;
  Entity second = entity;
  entity.end = x;
  second.start = x;
  return second;
}

std::size_t BreakSelectedArcs(EntityList& list, double chordHeight) {
  const std::size_t count = list.size();
  std::size_t broken = 0;
  // The chords go to the end of the list while it is walked, so only the first entries are read.
  for (std::size_t i = 0; i < count; ++i) {
    if (!list[i].selected || !list[i].IsArc()) continue;
    ArcToSegments(list, ToArcRecord(list[i]), chordHeight);
    ++broken;
  }
  const auto gone = [](const Entity& e) { return e.selected && e.IsArc(); };
  list.erase(std::remove_if(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), gone),
             list.begin() + static_cast<std::ptrdiff_t>(count));
  return broken;
}

}  // namespace quillane
