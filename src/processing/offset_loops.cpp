// Loop removal of offsetting: the raw offset of a run is split at all its self-crossings and only
// the parts that keep their distance from the run survive. The edge of the region within the
// distance of the run lies on the raw offsets to both sides and on circles about the run's loose
// ends, so splitting at those leaves every part wholly in or out of it, and no special case for
// where a ring starts, how short a piece is or which corner a crossing belongs to is needed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/box_index.h"
#include "processing/offset.h"

namespace quillane {
namespace {

bool IsFinite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Whether a meeting point lies on the piece. An arc's own test has no slack at its ends, where a
// touching point computed a rounding error past the end would be missed; the ends count too.
bool OnPiece(const Entity& e, Point p) {
  if (!e.IsArc()) return IsOnSegment(ToSegment(e), p);
  if (IsOnArc(ToArcRecord(e), p)) return true;
  return Distance(p, e.start) < kTouchTolerance || Distance(p, e.end) < kTouchTolerance;
}

double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// Where two line pieces cross, solved along both so that the point found lies on the first: two
// pieces that share an end and run nearly straight on would otherwise meet a long way off it.
std::optional<Point> LineCrossing(const Entity& p, const Entity& q) {
  constexpr double kSlack = 1e-9;  // of each piece's length
  const double rx = p.end.x - p.start.x, ry = p.end.y - p.start.y;
  const double sx = q.end.x - q.start.x, sy = q.end.y - q.start.y;
  const double denominator = Cross(rx, ry, sx, sy);
  if (denominator == 0.0) return std::nullopt;
  const double wx = q.start.x - p.start.x, wy = q.start.y - p.start.y;
  const double t = Cross(wx, wy, sx, sy) / denominator;
  const double u = Cross(wx, wy, rx, ry) / denominator;
  if (!(t >= -kSlack && t <= 1.0 + kSlack && u >= -kSlack && u <= 1.0 + kSlack)) {
    return std::nullopt;
  }
  return Point{p.start.x + t * rx, p.start.y + t * ry};
}

// Every point where the two pieces meet that lies on both.
void Crossings(const Entity& p, const Entity& q, std::vector<Point>& out) {
  out.clear();
  if (!p.IsArc() && !q.IsArc()) {
    const std::optional<Point> crossing = LineCrossing(p, q);
    if (crossing && IsFinite(*crossing)) out.push_back(*crossing);
    return;
  }
  Meeting meeting;
  if (!p.IsArc() || !q.IsArc()) {
    const Entity& line = p.IsArc() ? q : p;
    const Entity& arc = p.IsArc() ? p : q;
    meeting = IntersectLineCircle(ToSegment(line), ToArcRecord(arc));
  } else {
    meeting = IntersectCircles(ToArcRecord(p), ToArcRecord(q));
  }
  const auto take = [&](Point x) {
    if (IsFinite(x) && OnPiece(p, x) && OnPiece(q, x)) out.push_back(x);
  };
  if (meeting.kind == MeetKind::kNone) return;
  take(meeting.first);
  if (meeting.kind == MeetKind::kTwoPoints) take(meeting.second);
}

// The box of the arc IsOnArc measures against: the circle through the start (a carried start may
// lie off the circle the end is on), between the directions of the start and the end.
Box ArcBox(const Entity& arc) {
  const ArcRecord record = ToArcRecord(arc);
  const Point& c = arc.center;
  const double r = record.radius;
  Box box{arc.start, arc.start};
  WidenBox(box, PolarPoint(c, r, PointAngle(c, arc.end)));
  const double axes[] = {0.0, kQuarterTurn, kHalfTurn, kThreeQuarterTurn};
  for (const double axis : axes) {
    if (IsAngleInSweep(record, axis)) WidenBox(box, PolarPoint(c, r, axis));
  }
  return box;
}

// A box holding every point IsOnSegment or IsOnArc accepts for the piece, so that two pieces
// whose boxes miss each other can never have a crossing on both. IsOnSegment accepts an ellipse
// about the segment whose half-width grows with the root of its length.
Box AcceptanceBox(const Entity& piece) {
  Box box;
  double margin = kPointTolerance;
  if (piece.IsArc()) {
    box = ArcBox(piece);
  } else {
    box = Box{piece.start, piece.start};
    WidenBox(box, piece.end);
    const double length = Distance(piece.start, piece.end);
    margin += std::sqrt(kPointTolerance * (2.0 * length + kPointTolerance)) / 2.0;
  }
  // Room for the rounding of the crossing arithmetic at the box's own scale.
  const double scale = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x),
                                 std::fabs(box.max.y), 1.0});
  margin += scale * 1e-9;
  return Box{{box.min.x - margin, box.min.y - margin}, {box.max.x + margin, box.max.y + margin}};
}

std::vector<Box> AcceptanceBoxes(const EntityList& pieces) {
  std::vector<Box> boxes;
  boxes.reserve(pieces.size());
  for (const Entity& piece : pieces) boxes.push_back(AcceptanceBox(piece));
  return boxes;
}

// Where along the piece a point on it lies: the share of a line from its start, or the angle
// travelled round an arc. A point just before an arc's start counts as its start.
double Position(const Entity& piece, Point x) {
  if (!piece.IsArc()) {
    const double dx = piece.end.x - piece.start.x;
    const double dy = piece.end.y - piece.start.y;
    const double t =
        ((x.x - piece.start.x) * dx + (x.y - piece.start.y) * dy) / (dx * dx + dy * dy);
    return std::clamp(t, 0.0, 1.0);
  }
  const double sweep = ArcSweep(piece);
  const double at = SweepTo(ToArcRecord(piece), x);
  if (at <= sweep) return at;
  return kFullTurn - at < at - sweep ? 0.0 : sweep;
}

// A point where a piece is to be split, and how far along it lies.
struct Cut {
  std::size_t piece = 0;
  double position = 0.0;
  Point point;

  friend bool operator<(const Cut& a, const Cut& b) {
    return a.piece != b.piece ? a.piece < b.piece : a.position < b.position;
  }
};

// The points where a piece crosses another piece or a cutter, sorted by piece and then along it.
// Pieces that merely touch end to start add a cut at that end, which splits nothing.
std::vector<Cut> CutsOf(const EntityList& pieces, const EntityList& cutters) {
  const std::size_t m = pieces.size();
  std::vector<Box> boxes = AcceptanceBoxes(pieces);
  for (const Entity& cutter : cutters) boxes.push_back(AcceptanceBox(cutter));
  const BoxIndex index(boxes);
  const auto at = [&](std::size_t k) -> const Entity& {
    return k < m ? pieces[k] : cutters[k - m];
  };
  std::vector<Cut> cuts;
  std::vector<Point> points;
  for (std::size_t i = 0; i < m; ++i) {
    index.ForEachOverlapping(boxes[i], i, [&](std::size_t b) {
      Crossings(pieces[i], at(b), points);
      for (const Point x : points) {
        cuts.push_back({i, Position(pieces[i], x), x});
        if (b < m) cuts.push_back({b, Position(pieces[b], x), x});
      }
    });
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

// The point halfway along the part of `piece` from `from` to `to`.
Point Midway(const Entity& piece, Point from, Point to) {
  if (!piece.IsArc()) return {(from.x + to.x) / 2.0, (from.y + to.y) / 2.0};
  Entity part = piece;
  part.start = from;
  part.end = to;
  const double half = (from == to ? kFullTurn : ArcSweep(part)) / 2.0;
  const double radius = (Distance(piece.center, from) + Distance(piece.center, to)) / 2.0;
  const double way = piece.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
  return PolarPoint(piece.center, radius, PointAngle(piece.center, from) + way * half);
}

// The distance from p to the segment itself, without the tolerance IsOnSegment gives its ends:
// the clearance test measures to a ten-thousandth, and a segment's end is where it ends.
double DistanceToLinePiece(const Entity& e, Point p) {
  const double dx = e.end.x - e.start.x;
  const double dy = e.end.y - e.start.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0.0 ? ((p.x - e.start.x) * dx + (p.y - e.start.y) * dy) / squared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Distance(p, {e.start.x + t * dx, e.start.y + t * dy});
}

// Answers whether a point comes nearer than a reach to any entity of the run, over a box tree of
// the run so that each question costs a logarithm.
class Clearance {
 public:
  Clearance(const EntityList& path, double reach)
      : path_(path), boxes_(Boxes(path)), index_(boxes_), reach_(reach) {}

  bool Keeps(Point p) const {
    bool near = false;
    const Box around{{p.x - reach_, p.y - reach_}, {p.x + reach_, p.y + reach_}};
    index_.ForEachOverlapping(around, [&](std::size_t k) {
      if (near) return;
      const Entity& e = path_[k];
      const double d = e.IsArc() ? DistanceToArc(e, p) : DistanceToLinePiece(e, p);
      near = d < reach_;
    });
    return !near;
  }

 private:
  static std::vector<Box> Boxes(const EntityList& path) {
    std::vector<Box> boxes;
    boxes.reserve(path.size());
    for (const Entity& e : path) {
      if (e.IsArc()) {
        boxes.push_back(ArcExtents(e));
      } else {
        Box box{e.start, e.start};
        WidenBox(box, e.end);
        boxes.push_back(box);
      }
    }
    return boxes;
  }

  const EntityList& path_;
  std::vector<Box> boxes_;
  BoxIndex index_;
  double reach_;
};

// Collects the kept parts in order. Consecutive kept parts of one piece become one piece again,
// and a part that starts within kCoincidence of where the last kept one ended starts exactly
// there, so rings stay closed across the cuts.
class KeptParts {
 public:
  explicit KeptParts(std::size_t reserve) { pieces_.reserve(reserve); }

  void Add(const Entity& piece, std::size_t from, Point start, Point end) {
    if (!pieces_.empty() && from_ == from && pieces_.back().end == start) {
      pieces_.back().end = end;
      return;
    }
    Entity part = piece;
    part.start = start;
    part.end = end;
    if (!pieces_.empty() && Distance(pieces_.back().end, start) < kCoincidence) {
      part.start = pieces_.back().end;
    }
    pieces_.push_back(part);
    from_ = from;
  }

  // Drops what came out shorter than kCoincidence (whole circles aside) and closes the ring where
  // the last part ends close to the first one's start.
  EntityList Take() {
    EntityList kept;
    kept.reserve(pieces_.size());
    for (const Entity& e : pieces_) {
      const bool whole = e.IsArc() && e.start == e.end;
      if (whole || Distance(e.start, e.end) >= kCoincidence) kept.push_back(e);
    }
    if (kept.size() > 1 && Distance(kept.back().end, kept.front().start) < kCoincidence) {
      kept.front().start = kept.back().end;
    }
    return kept;
  }

 private:
  EntityList pieces_;
  std::size_t from_ = 0;
};

// What else bounds the region within |d| of the run, beside the raw offset itself: the raw offset
// to the other side (where a run folds back or crosses itself, the offset of one part runs into
// the other side of another part), and circles of radius |d| about the points where the offset
// has an end of its own (the two ends of an open run, the ends of every arc whose offset vanished
// to either side) or goes past the corner's own circle (the corners it closes by extension). The
// raw offset enters and leaves that region only across these, so cutting at them leaves no part
// partly inside it.
EntityList Cutters(const EntityList& path, double distance) {
  EntityList cutters = OffsetPath(path, -distance);
  const double r = std::fabs(distance);
  if (!path.empty() && Distance(path.back().end, path.front().start) >= kOffsetClosedGap) {
    cutters.push_back(CircleEntity(path.front().start, r));
    cutters.push_back(CircleEntity(path.back().end, r));
  }
  for (const Entity& e : path) {
    if (!e.IsArc()) continue;
    if (OffsetEntity(e, distance).radius > 0.0 && OffsetEntity(e, -distance).radius > 0.0) continue;
    cutters.push_back(CircleEntity(e.start, r));
    cutters.push_back(CircleEntity(e.end, r));
  }
  // Shallow outside corners are closed by extending the pieces, which leaves the corner's own
  // circle out of the raw offset; where another part of the offset passes close by at a slant,
  // that circle is where it leaves the region.
  const std::size_t n = path.size();
  const bool closed = n > 1 && Distance(path.back().end, path.front().start) < kOffsetClosedGap;
  // Offsetting keeps the directions of travel, so the run's own turns tell which corners those
  // are on either side: between the round joins and straight on.
  for (std::size_t k = 1; k < n + (closed ? 1 : 0); ++k) {
    const Entity& first = path[k - 1];
    const Entity& second = path[k % n];
    const double incoming =
        first.IsArc() ? EndTangentAngle(first) : PointAngle(first.start, first.end);
    const double outgoing =
        second.IsArc() ? StartTangentAngle(second) : PointAngle(second.start, second.end);
    if (std::fabs(incoming - outgoing) < kOffsetStraightOn) continue;
    const double turn = CornerTurn(incoming, outgoing);
    if (turn >= kOffsetJoinTurnBelow && turn <= kOffsetJoinTurnAbove) {
      cutters.push_back(CircleEntity(first.end, r));
    }
  }
  return cutters;
}

}  // namespace

void RemoveOffsetLoops(EntityList& pieces, const EntityList& path, double distance) {
  const double size = std::fabs(distance);
  const double reach = size - kOffsetClearance - size * (1.0 - std::cos(kOffsetStraightOn));
  if (pieces.empty() || !(reach > 0.0)) return;
  const std::size_t m = pieces.size();
  const std::vector<Cut> cuts = CutsOf(pieces, Cutters(path, distance));
  const Clearance clearance(path, reach);
  KeptParts kept(m);
  auto next = cuts.begin();
  for (std::size_t i = 0; i < m; ++i) {
    const Entity& piece = pieces[i];
    Point from = piece.start;
    const auto part = [&](Point to) {
      if (clearance.Keeps(Midway(piece, from, to))) kept.Add(piece, i, from, to);
      from = to;
    };
    // Cuts closer together than kTouchTolerance are one: a shorter part could have its ends in
    // one direction from an arc's centre and pass for a whole circle.
    for (; next != cuts.end() && next->piece == i; ++next) {
      if (Distance(next->point, from) < kTouchTolerance) continue;
      if (Distance(next->point, piece.end) < kTouchTolerance) continue;
      part(next->point);
    }
    part(piece.end);
  }
  pieces = kept.Take();
}

}  // namespace quillane
