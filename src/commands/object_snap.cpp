// Object snap search: candidate entities near the pointer, their characteristic points in a fixed
// order of kinds, and the nearest of them within the snap aperture.
#include "commands/object_snap.h"

#include <cmath>

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Keeps the nearest point offered so far. Points are offered in the order of collection; a later
// one wins only when strictly nearer, so ties go to the earlier kind and the earlier entity.
class NearestPoint {
 public:
  explicit NearestPoint(Point position) : position_(position) {}

  void Offer(Point p, SnapKind kind) {
    const double d = Distance(position_, p);
    if (!best_ || d < bestDistance_) {
      best_ = SnapResult{p, kind};
      bestDistance_ = d;
    }
  }

  const std::optional<SnapResult>& Best() const { return best_; }
  double BestDistance() const { return bestDistance_; }

 private:
  Point position_;
  std::optional<SnapResult> best_;
  double bestDistance_ = 0.0;
};

bool EndPointsOnly(const SnapSituation& s) {
  return s.commandCode == snap_command::kMoveChainStart ||
         (s.commandCode == snap_command::kMovePoint && s.commandStep == 0);
}

// An arc is judged against its whole circle (near the centre or near the rim), a line by the
// ellipse around it whose foci are its ends.
bool IsCandidate(const Entity& e, Point p) {
  if (e.IsArc()) {
    const double toCenter = Distance(e.center, p);
    const double radius = Distance(e.center, e.start);
    return toCenter <= kSnapCandidateReach || std::fabs(toCenter - radius) <= kSnapCandidateReach;
  }
  return Distance(e.start, p) + Distance(e.end, p) <=
         Distance(e.start, e.end) + kSnapCandidateReach;
}

void OfferEnds(const EntityList& candidates, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    nearest.Offer(e.start, SnapKind::kEnd);
    nearest.Offer(e.end, SnapKind::kEnd);
  }
}

void OfferMids(const EntityList& candidates, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    if (!e.IsArc()) {
      nearest.Offer(Point{(e.start.x + e.end.x) / 2.0, (e.start.y + e.end.y) / 2.0},
                    SnapKind::kMid);
      continue;
    }
    // Half the sweep back from the start against the arc's own direction of travel.
    const double a = PointAngle(e.center, e.start);
    const double halfSweep = ArcSweep(e) / 2.0;
    const double angle = e.kind == EntityKind::kArcClockwise ? a - halfSweep : a + halfSweep;
    nearest.Offer(PolarPoint(e.center, Distance(e.center, e.start), angle), SnapKind::kMid);
  }
}

// The whole line or circle of the entity Extend has picked, so that the pointer can find where
// the entity would meet its neighbours once extended.
std::optional<Entity> ExtendedCopy(const SnapSituation& s) {
  if (s.commandCode != snap_command::kExtend || s.commandStep < 1 || !s.picked) return std::nullopt;
  const Entity& e = *s.picked;
  if (e.IsArc()) return CircleEntity(e.center, Distance(e.center, e.start));
  // A zero-length line has no direction; extending it along +x would invent crossings.
  if (e.start == e.end) return std::nullopt;
  const double angle = PointAngle(e.start, e.end);
  return MakeLine(PolarPoint(e.start, kExtendedLineReach, angle + kHalfTurn),
                  PolarPoint(e.start, kExtendedLineReach, angle));
}

void OfferMeeting(const Meeting& m, const auto& accepts, NearestPoint& nearest) {
  if (m.kind == MeetKind::kNone) return;
  if (accepts(m.first)) nearest.Offer(m.first, SnapKind::kIntersection);
  if (m.kind == MeetKind::kTwoPoints && accepts(m.second)) {
    nearest.Offer(m.second, SnapKind::kIntersection);
  }
}

void OfferPairIntersections(const Entity& a, const Entity& b, NearestPoint& nearest) {
  if (a.IsArc() && b.IsArc()) {
    const ArcRecord ra = ToArcRecord(a);
    const ArcRecord rb = ToArcRecord(b);
    OfferMeeting(
        IntersectCircles(ra, rb), [&](Point x) { return IsOnArc(ra, x) && IsOnArc(rb, x); },
        nearest);
    return;
  }
  if (a.IsArc() != b.IsArc()) {
    const Segment line = ToSegment(a.IsArc() ? b : a);
    const ArcRecord arc = ToArcRecord(a.IsArc() ? a : b);
    OfferMeeting(
        IntersectLineCircle(line, arc),
        [&](Point x) { return IsOnSegment(line, x) && IsOnArc(arc, x); }, nearest);
    return;
  }
  const Segment first = ToSegment(a);
  const Segment second = ToSegment(b);
  const std::optional<Point> x = IntersectLines(first, second);
  if (!x) return;
  // A crossing at an end of the earlier line is already offered as that end point.
  if (Distance(*x, first.start) <= kCoincidence || Distance(*x, first.end) <= kCoincidence) return;
  if (IsOnSegment(first, *x) && IsOnSegment(second, *x)) {
    nearest.Offer(*x, SnapKind::kIntersection);
  }
}

void OfferIntersections(const EntityList& candidates, NearestPoint& nearest) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    for (std::size_t j = i + 1; j < candidates.size(); ++j) {
      OfferPairIntersections(candidates[i], candidates[j], nearest);
    }
  }
}

void OfferCenters(const EntityList& candidates, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    if (e.IsArc()) nearest.Offer(e.center, SnapKind::kCenter);
  }
}

void OfferQuadrants(const EntityList& candidates, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    if (!e.IsArc()) continue;
    const ArcRecord arc = ToArcRecord(e);
    const Point c = e.center;
    const double r = arc.radius;
    for (const Point q :
         {Point{c.x + r, c.y}, Point{c.x, c.y + r}, Point{c.x - r, c.y}, Point{c.x, c.y - r}}) {
      if (IsOnArc(arc, q)) nearest.Offer(q, SnapKind::kQuadrant);
    }
  }
}

// Line: where a line from its first point would touch the circle, anywhere on the whole circle.
void OfferTangentsFromPoint(const EntityList& candidates, Point from, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    if (!e.IsArc()) continue;
    if (const auto touch = TangentPointsFrom(ToArcRecord(e), from)) {
      nearest.Offer(touch->first, SnapKind::kTangent);
      nearest.Offer(touch->second, SnapKind::kTangent);
    }
  }
}

// Line Tangent: where a line touching the picked arc's circle would also touch the candidate.
void OfferCommonTangents(const EntityList& candidates, const Entity& picked,
                         NearestPoint& nearest) {
  const ArcRecord from = ToArcRecord(picked);
  for (const Entity& e : candidates) {
    if (!e.IsArc()) continue;
    const ArcRecord arc = ToArcRecord(e);
    for (const auto& pair : {OuterTangents(from, arc), InnerTangents(from, arc)}) {
      if (!pair) continue;
      for (const Point p :
           {pair->first.start, pair->first.end, pair->second.start, pair->second.end}) {
        if (IsOnArc(arc, p)) nearest.Offer(p, SnapKind::kTangent);
      }
    }
  }
}

// Circle and arcs: the circle about the first point through the offered point touches the
// candidate there. A first point at the candidate's centre gives no direction, hence no point.
void OfferTangentsAbout(const EntityList& candidates, Point center, NearestPoint& nearest) {
  for (const Entity& e : candidates) {
    if (!e.IsArc() || e.center == center) continue;
    nearest.Offer(PointTowards(e.center, center, Distance(e.center, e.start)), SnapKind::kTangent);
  }
}

void OfferTangents(const EntityList& candidates, const SnapSituation& s, NearestPoint& nearest) {
  const bool hasFirstPoint = s.commandStep >= 1 && !s.points.empty();
  switch (s.commandCode) {
    case snap_command::kLine:
      if (hasFirstPoint) OfferTangentsFromPoint(candidates, s.points.front(), nearest);
      break;
    case snap_command::kLineTangent:
      if (s.pickStage >= 1 && s.picked && s.picked->IsArc()) {
        OfferCommonTangents(candidates, *s.picked, nearest);
      }
      break;
    case snap_command::kCircle:
    case snap_command::kArcClockwise:
    case snap_command::kArcCounterClockwise:
      if (hasFirstPoint) OfferTangentsAbout(candidates, s.points.front(), nearest);
      break;
    default:
      break;
  }
}

}  // namespace

std::string_view SnapLabel(SnapKind kind) {
  switch (kind) {
    case SnapKind::kEnd:
      return "End";
    case SnapKind::kMid:
      return "Mid";
    case SnapKind::kIntersection:
      return "Int";
    case SnapKind::kCenter:
      return "Ctr";
    case SnapKind::kQuadrant:
      return "Quad";
    case SnapKind::kTangent:
      return "Tan";
  }
  return {};
}

std::optional<SnapResult> ObjectSnap(const EntityList& entities, Point position, bool objectSnapOn,
                                     const SnapSituation& situation, double unitsPerPixel) {
  const bool endsOnly = EndPointsOnly(situation);
  if (!objectSnapOn && !endsOnly) return std::nullopt;

  EntityList candidates;
  for (const Entity& e : entities) {
    if (IsCandidate(e, position)) candidates.push_back(e);
  }
  if (candidates.empty()) return std::nullopt;

  NearestPoint nearest(position);
  OfferEnds(candidates, nearest);
  if (!endsOnly) {
    OfferMids(candidates, nearest);
    if (const auto copy = ExtendedCopy(situation)) candidates.push_back(*copy);
    OfferIntersections(candidates, nearest);
    OfferCenters(candidates, nearest);
    OfferQuadrants(candidates, nearest);
    OfferTangents(candidates, situation, nearest);
  }

  if (!nearest.Best() || !(nearest.BestDistance() < kSnapAperturePixels * unitsPerPixel)) {
    return std::nullopt;
  }
  return nearest.Best();
}

}  // namespace quillane
