// Arc segmentation and arc fitting.
#include "geometry/arc_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/colinear_merge.h"
#include "geometry/intersections.h"
#include "geometry/list_edits.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

EntityKind Opposite(EntityKind kind) {
  return kind == EntityKind::kArcClockwise ? EntityKind::kArcCounterClockwise
                                           : EntityKind::kArcClockwise;
}

}  // namespace

std::size_t AppendChordWalk(EntityList& list, Point start, Point end, double from, double to,
                            EntityKind kind, double step,
                            const std::function<Point(double)>& pointAt) {
  const std::int32_t chain = NextChainNumber(list);
  const std::size_t before = list.size();
  Point current = start;
  auto chordTo = [&](Point next) {
    Entity chord = MakeLine(current, next, chain);
    chord.kind = EntityKind::kSegmentLine;
    list.push_back(chord);
    current = next;
  };
  if (kind == EntityKind::kArcClockwise) {
    double theta = from - step;
    if (from <= to) {  // the arc passes the 0 direction on its way down
      for (; theta >= 0.0; theta -= step) chordTo(pointAt(theta));
      theta += kFullTurn;
    }
    for (; theta >= to; theta -= step) chordTo(pointAt(theta));
  } else {
    double theta = from + step;
    if (from >= to) {  // the arc passes the 0 direction on its way up
      for (; theta <= kFullTurn; theta += step) chordTo(pointAt(theta));
      theta -= kFullTurn;
    }
    for (; theta <= to; theta += step) chordTo(pointAt(theta));
  }
  if (Distance(current, end) > kChordEndGap || list.size() == before) {
    if (!(current == end)) chordTo(end);
  } else {
    // The walk stopped just short of the end: stretch its last chord onto the end rather than
    // add a sliver, so the run ends exactly where the next entity of the stroke begins.
    list.back().end = end;
  }
  return list.size() - before;
}

std::size_t ArcToSegments(EntityList& list, const ArcRecord& record, double chordHeight) {
  const double t = std::clamp(chordHeight, kMinChordHeight, kMaxChordHeight);
  // A negative radius only means "the long way" to CenterFromRadius; chords need the size.
  double r = std::fabs(record.radius);
  if (r == 0.0) r = kZeroRadiusStandIn;
  // The angular step whose chord strays exactly t from the arc: cos(step/2) = (r − t)/r.
  double step = std::fabs(2.0 * ArcCos((r - t) / r));
  // A radius so large that (r − t)/r rounds to 1 gives no step at all; walking with it would
  // never end, so such an arc becomes its closing chord alone.
  if (!(step > 0.0)) step = std::numeric_limits<double>::infinity();

  const double a = PointAngle(record.center, record.start);
  const double b = PointAngle(record.center, record.end);
  const Point center = record.center;
  return AppendChordWalk(list, record.start, record.end, a, b, record.kind, step,
                         [center, r](double angle) { return PolarPoint(center, r, angle); });
}

std::optional<ArcRecord> ArcContinuing(Point p, const ArcRecord& record) {
  // The new centre lies on the old arc's radius through its end (tangent continuity) and on the
  // perpendicular bisector of the new chord (both ends on the circle).
  const Segment radiusLine{record.end, record.center};
  const Point h{(record.end.x + p.x) / 2.0, (record.end.y + p.y) / 2.0};
  const Segment bisector{h, Point{h.x + (record.end.y - p.y), h.y + (p.x - record.end.x)}};
  const auto center = IntersectLines(radiusLine, bisector);
  if (!center) return std::nullopt;

  ArcRecord arc;
  arc.start = record.end;
  arc.end = p;
  arc.center = *center;
  arc.radius = Distance(*center, record.end);
  // With the centre on the same side of the chord as the old one the curve keeps turning the
  // same way; across the chord it turns back.
  const bool sameSide =
      TurnsLeft(record.end, p, record.center) == TurnsLeft(record.end, p, *center);
  arc.kind = sameSide ? record.kind : Opposite(record.kind);
  if (arc.radius > kThreePointRadiusCap) {
    arc.radius = kThreePointRadiusCap;
    CenterFromRadius(arc);
  }
  return arc;
}

namespace {

// Grows arcs over a run of segments: each stretch starts at entry j0 and takes in entries while
// the arc through its first start, a middle end and its last end stays within tolerance of every
// joint.
class ArcFitter {
 public:
  ArcFitter(const EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last, double tolerance)
      : list_(list), first_(first), last_(last), tolerance_(tolerance) {}

  std::vector<Entity> Fit() {
    std::ptrdiff_t j0 = first_;
    std::optional<Entity> current;
    for (std::ptrdiff_t i = first_ + 1;; ++i) {
      // At the first try of a stretch the remembered candidate belongs to the stretch before.
      const bool firstTry = i == j0 + 1;
      const std::optional<Entity> previous = current;
      current = Candidate(j0, i, firstTry ? std::nullopt : current);
      const bool fits = current && Deviation(*current, j0, i) < tolerance_;
      if (fits) {
        if (i == last_) {
          Emit(*current, j0);
          break;
        }
        continue;
      }
      // The stretch j0..i−1 ends here. A fresh candidate that failed at its first try covers
      // nothing that fitted, so that stretch's entry is kept as it was.
      if (firstTry) {
        KeepEntry(j0);
      } else {
        Emit(*previous, j0);
      }
      j0 = i;
      if (i == last_) {
        const std::optional<ArcRecord> tail =
            firstTry ? std::nullopt : ArcContinuing(End(last_), ToArcRecord(*previous));
        // No continuing arc (the last segment runs straight along the tangent), or no fitted arc
        // to continue: the last segment stays.
        if (tail) {
          Emit(ToEntity(*tail), last_);
        } else {
          KeepEntry(last_);
        }
        break;
      }
    }
    return out_;
  }

 private:
  const Entity& At(std::ptrdiff_t position) const { return list_[position - 1]; }
  Point End(std::ptrdiff_t position) const { return At(position).end; }

  // The arc through the stretch's start, the end of its middle entry and the end of entry i.
  // When the run has come back to its start, the arc found so far is closed into a full circle
  // keeping its direction; a stretch with no arc yet has nothing to close.
  std::optional<Entity> Candidate(std::ptrdiff_t j0, std::ptrdiff_t i,
                                  const std::optional<Entity>& soFar) const {
    const Point a = At(j0).start;
    const Point m = End((i + j0) / 2);
    const Point b = End(i);
    if (a == b) {
      if (!soFar) return std::nullopt;
      Entity circle = *soFar;
      circle.end = circle.start;
      return circle;
    }
    Entity arc = ToEntity(ArcThroughPoints(a, m, b));
    arc.kind = TurnsLeft(a, m, b) ? EntityKind::kArcCounterClockwise : EntityKind::kArcClockwise;
    return arc;
  }

  double Deviation(const Entity& arc, std::ptrdiff_t j0, std::ptrdiff_t i) const {
    double worst = 0.0;
    for (std::ptrdiff_t j = j0; j <= i; ++j) worst = std::max(worst, DistanceToArc(arc, End(j)));
    return worst;
  }

  // Fitted arcs carry the chain number of the stroke they replace, so the stroke stays one chain.
  void Emit(Entity arc, std::ptrdiff_t stretchStart) {
    arc.chain = At(stretchStart).chain;
    arc.selected = true;
    out_.push_back(arc);
  }

  void KeepEntry(std::ptrdiff_t position) {
    Entity kept = At(position);
    kept.selected = true;
    out_.push_back(kept);
  }

  const EntityList& list_;
  std::ptrdiff_t first_;
  std::ptrdiff_t last_;
  double tolerance_;
  std::vector<Entity> out_;
};

}  // namespace

double ArcFitTolerance(const ArcFitSettings& settings) {
  const double tolerance = settings.arcFitTolerance / kArcFitSettingScale;
  // 0 means "as tight as possible"; a negative setting would let no arc pass at all.
  return tolerance > 0.0 ? tolerance : kMinArcFitTolerance;
}

std::ptrdiff_t FitArcs(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last,
                       const ArcFitSettings& settings) {
  const double tolerance = ArcFitTolerance(settings);
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  if (last < first) return last;

  // The detour test alone would straighten a pair of long, gently turning chords whose joint lies
  // well off the merged line, so no joint may end up farther from its merged line than the
  // colinear tolerance, and never farther than the fit itself may stray.
  const double colinear = std::fabs(settings.colinearTolerance) / kColinearSettingScale;
  last = MergeColinearRun(list, first, last, colinear, std::min(colinear, tolerance));
  if (last - first < 2) return last;

  const std::vector<Entity> fitted = ArcFitter(list, first, last, tolerance).Fit();
  const auto count = static_cast<std::ptrdiff_t>(fitted.size());
  std::copy(fitted.begin(), fitted.end(), list.begin() + (first - 1));
  DeleteRange(list, first + count, last);
  return first + count - 1;
}

}  // namespace quillane
