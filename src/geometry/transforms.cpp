// Transforms of the selection, of a shared vertex and of single entities.
#include "geometry/transforms.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// How much the shear x += y·amount can stretch a length: the larger singular value of
// [[1, amount], [0, 1]]. Its determinant is 1, so the smaller one is the reciprocal.
double LargestStretch(double amount) {
  const double a = std::fabs(amount);
  return (a + std::sqrt(a * a + 4.0)) / 2.0;
}

// The angle step of the chord walk over an arc of radius r that is about to be sheared.
double ShearChordStep(double r, double amount, double tolerance) {
  const double stretch = LargestStretch(amount);
  // The chords must follow the sheared curve, not the arc, and the shear stretches the gap
  // between a chord and its arc by up to `stretch`.
  const double height = std::min(kShearChordHeight, tolerance * kShearChordShare) / stretch;
  // Near the tips of a small circle sheared hard the curve turns faster than a chord height can
  // follow: the shear speeds up the turning by up to stretch², so each sheared chord's turn is
  // held below kShearMaxChordTurn as well.
  return std::min(std::fabs(2.0 * ArcCos((r - height) / r)),
                  kShearMaxChordTurn / (stretch * stretch));
}

// The settings the sheared chords are fitted again with: shares of the tolerance, so that chords,
// merged runs and fitted arcs together stay within it of the sheared curve. The sharpest bend of
// the sheared curve (radius of curvature r / stretch³ at its tips) caps the fit too, or an arc
// could wander round the tip of a circle much smaller than the tolerance.
ArcFitSettings ShearRefitSettings(double r, double amount, const ArcFitSettings& settings) {
  const double tolerance = ArcFitTolerance(settings);
  const double stretch = LargestStretch(amount);
  const double sharpest = r / (stretch * stretch * stretch);
  ArcFitSettings refit;
  refit.arcFitTolerance =
      std::min(tolerance * kShearFitShare, sharpest * kShearBendShare) * kArcFitSettingScale;
  refit.colinearTolerance = std::min(std::fabs(settings.colinearTolerance),
                                     tolerance * kShearMergeShare * kColinearSettingScale);
  return refit;
}

Point ShearPoint(Point p, double amount) {
  return Point{p.x + p.y * amount, p.y};
}

// The colinear merge before fitting removes lines shorter than kCoincidence, which would leave a
// gap in the stroke, and near the tips of a small circle sheared hard the chords get that short.
// So a chord point too close to the last one kept is skipped, and the end takes the place of a
// last kept point too close to it. Answers the points kept, the start and the end included.
std::vector<Point> ThinnedChordPoints(const EntityList& chords) {
  std::vector<Point> kept = {chords.front().start};
  for (std::size_t k = 0; k + 1 < chords.size(); ++k) {
    if (!(Distance(kept.back(), chords[k].end) < kCoincidence)) kept.push_back(chords[k].end);
  }
  const Point end = chords.back().end;
  while (kept.size() > 1 && Distance(kept.back(), end) < kCoincidence) kept.pop_back();
  kept.push_back(end);
  return kept;
}

// The chords of an arc's sheared image, fitted again; the pieces take the arc's chain and
// selection. Nothing when the arc would need more than kMaxChordsPerArc chords.
std::optional<EntityList> ShearArc(const Entity& arc, double amount,
                                   const ArcFitSettings& settings) {
  double r = Distance(arc.center, arc.start);
  if (r == 0.0) r = kZeroRadiusStandIn;
  const double step = ShearChordStep(r, amount, ArcFitTolerance(settings));
  // A step that rounds to nothing (or worse) belongs to a radius beyond any chord count.
  if (!(step > 0.0) || !(ArcSweep(arc) / step <= kMaxChordsPerArc)) return std::nullopt;

  EntityList chords;
  const Point center = arc.center;
  AppendChordWalk(chords, arc.start, arc.end, PointAngle(center, arc.start),
                  PointAngle(center, arc.end), arc.kind, step,
                  [center, r](double angle) { return PolarPoint(center, r, angle); });
  for (Entity& chord : chords) {
    chord.start = ShearPoint(chord.start, amount);
    chord.end = ShearPoint(chord.end, amount);
  }
  EntityList pieces;
  const std::vector<Point> points =
      chords.empty() ? std::vector<Point>{arc.start, arc.end} : ThinnedChordPoints(chords);
  if (points.size() < 3 && points.front() == points.back()) {
    // A circle whose sheared image lies within kCoincidence of its start: a circle about the
    // sheared centre through the sheared start is as near to it as any chord could be.
    Entity circle = arc;
    circle.start = ShearPoint(arc.start, amount);
    circle.end = ShearPoint(arc.end, amount);
    circle.center = ShearPoint(arc.center, amount);
    pieces.push_back(circle);
  } else {
    for (std::size_t k = 1; k < points.size(); ++k) {
      Entity chord = MakeLine(points[k - 1], points[k]);
      chord.kind = EntityKind::kSegmentLine;
      pieces.push_back(chord);
    }
    FitArcs(pieces, 1, static_cast<std::ptrdiff_t>(pieces.size()),
            ShearRefitSettings(r, amount, settings));
  }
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

ShearResult ShearSelected(EntityList& list, double amount, TransformMode mode,
                          const ArcFitSettings& settings) {
  ShearResult result;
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
      std::optional<EntityList> sheared = ShearArc(e, amount, settings);
      if (sheared) {
        pieces = std::move(*sheared);
      } else {
        // Too large to walk in chords: keeping it as it was beats deleting it or running out of
        // memory, and the caller says so. A copy of it would only lie on top of it.
        ++result.arcsKept;
        if (mode == TransformMode::kReplace) pieces.push_back(e);
      }
    } else {
      Entity line = e;
      line.start = ShearPoint(line.start, amount);
      line.end = ShearPoint(line.end, amount);
      pieces.push_back(line);
    }
    EntityList& target = mode == TransformMode::kAppendCopy ? appended : rebuilt;
    if (mode == TransformMode::kAppendCopy) rebuilt.push_back(e);
    target.insert(target.end(), pieces.begin(), pieces.end());
  }
  rebuilt.insert(rebuilt.end(), appended.begin(), appended.end());
  list = std::move(rebuilt);
  return result;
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
