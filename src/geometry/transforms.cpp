// Transforms of the selection, of a shared vertex and of single entities.
#include "geometry/transforms.h"

#include <cmath>

#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

template <typename PointMap>
Entity MapPoints(Entity entity, PointMap map) {
  entity.start = map(entity.start);
  entity.end = map(entity.end);
  entity.center = map(entity.center);
  return entity;
}

// Applies `transform` (Entity → Entity) to every selected entry present at the start.
template <typename EntityMap>
void TransformSelected(EntityList& list, TransformMode mode, EntityMap transform) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!list[i].selected) continue;
    Entity changed = transform(list[i]);
    if (mode == TransformMode::kAppendCopy) {
      list.push_back(changed);  // may reallocate: list[i] is not held across this
    } else {
      list[i] = changed;
    }
  }
}

// The chords of an arc, sheared and fitted again; the pieces take the arc's chain and selection.
EntityList ShearArc(const Entity& arc, double amount, const ArcFitSettings& settings) {
  EntityList pieces;
  ArcToSegments(pieces, ToArcRecord(arc), kShearChordHeight);
  for (Entity& chord : pieces) {
    chord.start.x += chord.start.y * amount;
    chord.end.x += chord.end.y * amount;
  }
  FitArcs(pieces, 1, static_cast<std::ptrdiff_t>(pieces.size()), settings);
  for (Entity& piece : pieces) {
    piece.chain = arc.chain;
    piece.selected = arc.selected;
  }
  return pieces;
}

// The signed radius that makes CenterFromRadius rebuild this arc the same way round.
double KeptRadius(const Entity& arc) {
  const double r = Distance(arc.center, arc.start);
  return ArcSweep(arc) > kHalfTurnLimit ? -r : r;
}

}  // namespace

void MoveSelected(EntityList& list, Point delta, TransformMode mode) {
  TransformSelected(list, mode, [&](const Entity& e) { return TranslateEntity(e, delta); });
}

void RotateSelected(EntityList& list, Point center, double degrees, TransformMode mode) {
  TransformSelected(list, mode, [&](const Entity& e) {
    return MapPoints(e, [&](Point p) { return RotatePoint(center, p, degrees); });
  });
}

void MirrorSelected(EntityList& list, const Segment& axis, TransformMode mode) {
  TransformSelected(list, mode, [&](const Entity& e) {
    // Half a turn about the foot of the perpendicular is the reflection across the axis.
    Entity mirrored = MapPoints(
        e, [&](Point p) { return RotatePoint(PerpendicularFoot(axis, p), p, kHalfTurnDegrees); });
    // A reflection reverses the sense of travel, so the same curve needs the other kind.
    if (mirrored.kind == EntityKind::kArcClockwise) {
      mirrored.kind = EntityKind::kArcCounterClockwise;
    } else if (mirrored.kind == EntityKind::kArcCounterClockwise) {
      mirrored.kind = EntityKind::kArcClockwise;
    }
    return mirrored;
  });
}

void ScaleSelected(EntityList& list, Point base, double fx, double fy, TransformMode mode) {
  TransformSelected(list, mode, [&](const Entity& e) {
    return MapPoints(e, [&](Point p) {
      return Point{base.x + (p.x - base.x) * fx, base.y + (p.y - base.y) * fy};
    });
  });
}

void ShearSelected(EntityList& list, double amount, TransformMode mode,
                   const ArcFitSettings& settings) {
  // Rebuilt in order because one arc may become several pieces at its own position.
  EntityList rebuilt;
  EntityList appended;
  rebuilt.reserve(list.size());
  for (const Entity& e : list) {
    if (!e.selected) {
      rebuilt.push_back(e);
      continue;
    }
    EntityList pieces;
    if (e.IsArc()) {
      pieces = ShearArc(e, amount, settings);
    } else {
      Entity line = e;
      line.start.x += line.start.y * amount;
      line.end.x += line.end.y * amount;
      pieces.push_back(line);
    }
    EntityList& target = mode == TransformMode::kAppendCopy ? appended : rebuilt;
    if (mode == TransformMode::kAppendCopy) rebuilt.push_back(e);
    target.insert(target.end(), pieces.begin(), pieces.end());
  }
  rebuilt.insert(rebuilt.end(), appended.begin(), appended.end());
  list = std::move(rebuilt);
}

void MoveVertex(EntityList& list, Point from, Point to) {
  for (Entity& e : list) {
    if (Distance(e.start, from) < kTouchTolerance && !(e.IsArc() && e.start == e.end)) {
      if (e.IsArc()) {
        const double radius = KeptRadius(e);
        e.start = to;
        CenterFromRadius(e, radius);
      } else {
        e.start = to;
      }
    }
    if (Distance(e.end, from) < kTouchTolerance) {
      if (e.IsArc() && e.start == e.end) {
        // The circle keeps its centre and now runs through the new point.
        e.start = to;
        e.end = to;
      } else if (e.IsArc()) {
        const double radius = KeptRadius(e);
        e.end = to;
        CenterFromRadius(e, radius);
      } else {
        e.end = to;
      }
    }
  }
}

Entity RotateEntity(const Entity& entity, Point center, double degrees) {
  const double a = degrees * kDegree;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return MapPoints(entity, [&](Point p) {
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    return Point{center.x + dx * c - dy * s, center.y + dx * s + dy * c};
  });
}

Entity ScaleEntity(const Entity& entity, Point base, double factor) {
  return MapPoints(entity, [&](Point p) { return ScalePoint(base, p, factor); });
}

Entity TranslateEntity(const Entity& entity, Point delta) {
  return MapPoints(entity, [&](Point p) { return Point{p.x + delta.x, p.y + delta.y}; });
}

}  // namespace quillane
