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

// A linear map of the plane about a fixed point: p' = origin + M·(p − origin), M = [[a, b], [c,
// d]]. Shear and non-uniform scale both rebuild arcs through it.
struct PlaneMap {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0;
  Point origin;

  Point operator()(Point p) const {
    const double x = p.x - origin.x;
    const double y = p.y - origin.y;
    return {origin.x + a * x + b * y, origin.y + c * x + d * y};
  }
  // The most and the least the map stretches a length: M's singular values.
  double LargestStretch() const { return Stretches().first; }
  double SmallestStretch() const { return Stretches().second; }
  bool Mirrors() const { return a * d - b * c < 0.0; }

 private:
  std::pair<double, double> Stretches() const {
    const double p = a * a + b * b + c * c + d * d;
    const double det = std::fabs(a * d - b * c);
    const double root = std::sqrt(std::max(0.0, p * p - 4.0 * det * det));
    const double largest = std::sqrt((p + root) / 2.0);
    return {largest, largest > 0.0 ? det / largest : 0.0};
  }
};

PlaneMap ShearMap(double amount) {
  PlaneMap map;
  map.b = amount;
  return map;
}

// The angle step of the chord walk over an arc of radius r that is about to be mapped.
double MappedChordStep(double r, const PlaneMap& map, double tolerance) {
  const double stretch = map.LargestStretch();
  // The chords must follow the mapped curve, not the arc, and the map stretches the gap between
  // a chord and its arc by up to `stretch`.
  const double height = std::min(kShearChordHeight, tolerance * kShearChordShare) / stretch;
  // Near the tips of a small circle mapped hard the curve turns faster than a chord height can
  // follow: the map speeds up the turning by up to largest / smallest stretch, so each mapped
  // chord's turn is held below kShearMaxChordTurn as well.
  return std::min(std::fabs(2.0 * ArcCos((r - height) / r)),
                  kShearMaxChordTurn * map.SmallestStretch() / stretch);
}

// The settings the sheared chords are fitted again with: shares of the tolerance, so that chords,
// merged runs and fitted arcs together stay within it of the sheared curve. The sharpest bend of
// the sheared curve (radius of curvature r / stretch³ at its tips) caps the fit too, or an arc
// could wander round the tip of a circle much smaller than the tolerance.
ArcFitSettings MappedRefitSettings(double r, const PlaneMap& map, const ArcFitSettings& settings) {
  const double tolerance = ArcFitTolerance(settings);
  const double smallest = map.SmallestStretch();
  const double sharpest = r * smallest * smallest / map.LargestStretch();
  ArcFitSettings refit;
  refit.arcFitTolerance =
      std::min(tolerance * kShearFitShare, sharpest * kShearBendShare) * kArcFitSettingScale;
  refit.colinearTolerance = std::min(std::fabs(settings.colinearTolerance),
                                     tolerance * kShearMergeShare * kColinearSettingScale);
  return refit;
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

// The other way round: a reflection reverses an arc's sense of travel.
EntityKind ReversedKind(EntityKind kind) {
  if (kind == EntityKind::kArcClockwise) return EntityKind::kArcCounterClockwise;
  if (kind == EntityKind::kArcCounterClockwise) return EntityKind::kArcClockwise;
  return kind;
}

// The chords of an arc's image under the map, fitted again; the pieces take the arc's chain and
// selection. Nothing when the arc would need more than kMaxChordsPerArc chords.
std::optional<EntityList> MapArc(const Entity& arc, const PlaneMap& map,
                                 const ArcFitSettings& settings) {
  double r = Distance(arc.center, arc.start);
  if (r == 0.0) r = kZeroRadiusStandIn;
  const double step = MappedChordStep(r, map, ArcFitTolerance(settings));
  // A step that rounds to nothing (or worse) belongs to a radius beyond any chord count.
  if (!(step > 0.0) || !(ArcSweep(arc) / step <= kMaxChordsPerArc)) return std::nullopt;

  EntityList chords;
  const Point center = arc.center;
  AppendChordWalk(chords, arc.start, arc.end, PointAngle(center, arc.start),
                  PointAngle(center, arc.end), arc.kind, step,
                  [center, r](double angle) { return PolarPoint(center, r, angle); });
  for (Entity& chord : chords) {
    chord.start = map(chord.start);
    chord.end = map(chord.end);
  }
  EntityList pieces;
  const std::vector<Point> points =
      chords.empty() ? std::vector<Point>{arc.start, arc.end} : ThinnedChordPoints(chords);
  if (points.size() < 3 && points.front() == points.back()) {
    // A circle whose image lies within kCoincidence of its start: a circle about the mapped
    // centre through the mapped start is as near to it as any chord could be.
    Entity circle = arc;
    circle.start = map(arc.start);
    circle.end = map(arc.end);
    circle.center = map(arc.center);
    if (map.Mirrors()) circle.kind = ReversedKind(arc.kind);
    pieces.push_back(circle);
  } else {
    for (std::size_t k = 1; k < points.size(); ++k) {
      Entity chord = MakeLine(points[k - 1], points[k]);
      chord.kind = EntityKind::kSegmentLine;
      pieces.push_back(chord);
    }
    FitArcs(pieces, 1, static_cast<std::ptrdiff_t>(pieces.size()),
            MappedRefitSettings(r, map, settings));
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

// Lines map exactly; arcs are rebuilt from chords of their image. The list is rebuilt in order,
// because one arc may become several pieces at its own position.
ShearResult MapSelected(EntityList& list, const PlaneMap& map, TransformMode mode,
                        const ArcFitSettings& settings) {
  ShearResult result;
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
      std::optional<EntityList> mapped = MapArc(e, map, settings);
      if (mapped) {
        pieces = std::move(*mapped);
      } else {
        // Too large to walk in chords: keeping it as it was beats deleting it or running out of
        // memory, and the caller says so. A copy of it would only lie on top of it.
        ++result.arcsKept;
        if (mode == TransformMode::kReplace) pieces.push_back(e);
      }
    } else {
      Entity line = e;
      line.start = map(line.start);
      line.end = map(line.end);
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

}  // namespace

std::optional<EntityList> MapArcLinear(const Entity& arc, double a, double b, double c, double d,
                                       const ArcFitSettings& settings) {
  PlaneMap map;
  map.a = a;
  map.b = b;
  map.c = c;
  map.d = d;
  if (!(map.SmallestStretch() > 0.0) || !std::isfinite(map.LargestStretch())) return std::nullopt;
  return MapArc(arc, map, settings);
}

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
    mirrored.kind = ReversedKind(mirrored.kind);
    return mirrored;
  });
}

ShearResult ScaleSelected(EntityList& list, Point base, double fx, double fy, TransformMode mode,
                          const ArcFitSettings& settings) {
  PlaneMap map;
  map.a = fx;
  map.d = fy;
  map.origin = base;
  // Equal sizes of the two factors keep a circle a circle: its three points map exactly (a
  // reflection turns its sense round). Anything else makes ellipses, rebuilt from chords.
  if (std::fabs(fx) != std::fabs(fy)) return MapSelected(list, map, mode, settings);
  TransformSelected(list, mode, [&](const Entity& e) {
    Entity scaled = MapPoints(e, map);
    if (map.Mirrors()) scaled.kind = ReversedKind(scaled.kind);
    return scaled;
  });
  return {};
}

std::string KeptArcsWarning(const ShearResult& result, std::string_view verb) {
  if (result.arcsKept == 0) return {};
  const std::string what(verb);
  if (result.arcsKept == 1) return "1 arc was too large to " + what + " and was left as it was.";
  return std::to_string(result.arcsKept) + " arcs were too large to " + what +
         " and were left as they were.";
}

ShearResult ShearSelected(EntityList& list, double amount, TransformMode mode,
                          const ArcFitSettings& settings) {
  return MapSelected(list, ShearMap(amount), mode, settings);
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
