// Offsetting on seeded random input: outward offsets of convex runs keep their distance and stay
// one closed ring; offsets of tight zig-zags keep exactly the raw offset's parts that keep their
// distance; no offset ever yields an unusable piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/offset.h"

namespace quillane {
namespace {

class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(engine_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(engine_); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

 private:
  std::mt19937 engine_;
};

// ---- Convex runs -----------------------------------------------------------------------------

// Corners of a counter-clockwise convex polygon whose every corner turns left by at least
// kMinTurnDegrees: points on an ellipse at angles at least that far apart.
constexpr double kMinTurnDegrees = 50.0;

double TurnDegreesAt(Point a, Point b, Point c) {
  const double turn = PointAngle(b, c) - PointAngle(a, b);
  const double wrapped = turn < 0.0 ? turn + kFullTurn : turn;
  return wrapped / kDegree;
}

std::vector<Point> ConvexPolygon(Random& random) {
  while (true) {
    const int count = random.Between(3, 7);
    std::vector<double> gaps(count, kMinTurnDegrees);
    std::vector<double> weights(count);
    double total = 0.0;
    for (double& w : weights) total += (w = random.Uniform(0.01, 1.0));
    const double spare = 360.0 - kMinTurnDegrees * count;
    for (int k = 0; k < count; ++k) gaps[k] += spare * weights[k] / total;
    const Point center{random.Uniform(-20, 20), random.Uniform(-20, 20)};
    const double radius = random.Uniform(1.0, 12.0);
    const double stretch = random.Uniform(0.7, 1.4);
    double angle = random.Uniform(0.0, 360.0);
    std::vector<Point> corners;
    for (int k = 0; k < count; ++k) {
      corners.push_back({center.x + stretch * radius * std::cos(angle * kDegree),
                         center.y + radius * std::sin(angle * kDegree)});
      angle += gaps[k];
    }
    // The stretch bends the corners; keep only polygons that still turn enough everywhere.
    bool sharpEnough = true;
    for (int k = 0; k < count; ++k) {
      const Point a = corners[(k + count - 1) % count];
      const Point b = corners[k];
      const Point c = corners[(k + 1) % count];
      sharpEnough = sharpEnough && TurnDegreesAt(a, b, c) >= kMinTurnDegrees;
    }
    if (sharpEnough) return corners;
  }
}

// The polygon as a closed run, some sides replaced by counter-clockwise arcs bulging outwards. A
// side's arc sweeps at most half the smaller turn at its ends, so each corner still turns left by
// at least 25°: every corner of an outward offset gets a round join.
EntityList ConvexRun(Random& random) {
  const std::vector<Point> corners = ConvexPolygon(random);
  const std::size_t count = corners.size();
  EntityList run;
  for (std::size_t k = 0; k < count; ++k) {
    const Point a = corners[k];
    const Point b = corners[(k + 1) % count];
    if (!random.Chance(0.5)) {
      run.push_back(MakeLine(a, b, 1));
      continue;
    }
    const double turnAtA = TurnDegreesAt(corners[(k + count - 1) % count], a, b);
    const double turnAtB = TurnDegreesAt(a, b, corners[(k + 2) % count]);
    const double sweep = random.Uniform(5.0, std::min(turnAtA, turnAtB) / 2.0) * kDegree;
    // The centre sits inside, on the chord's left, so the counter-clockwise arc bulges out.
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const double half = Distance(a, b) / 2;
    const double h = half / std::tan(sweep / 2);
    const Point left{-(b.y - a.y) / (2 * half), (b.x - a.x) / (2 * half)};
    run.push_back(MakeArc(EntityKind::kArcCounterClockwise, a, b,
                          {mid.x + h * left.x, mid.y + h * left.y}, 1));
  }
  return run;
}

double DistanceToRun(const EntityList& run, Point p) {
  double best = std::numeric_limits<double>::infinity();
  for (const Entity& e : run) {
    best = std::min(best, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment(ToSegment(e), p));
  }
  return best;
}

// Points along the piece, its ends included.
std::vector<Point> Samples(const Entity& piece) {
  constexpr int kSteps = 8;
  std::vector<Point> points;
  const double sweep = ArcSweep(piece);
  const double radius = Distance(piece.center, piece.start);
  const double from = PointAngle(piece.center, piece.start);
  const double way = piece.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
  for (int s = 0; s <= kSteps; ++s) {
    const double t = static_cast<double>(s) / kSteps;
    if (piece.IsArc()) {
      points.push_back(PolarPoint(piece.center, radius, from + way * sweep * t));
    } else {
      points.push_back({piece.start.x + (piece.end.x - piece.start.x) * t,
                        piece.start.y + (piece.end.y - piece.start.y) * t});
    }
  }
  return points;
}

TEST(OffsetPropertyTest, OutwardOffsetsOfConvexRunsKeepTheirDistanceAndCloseTheRing) {
  Random random(20240917);
  for (int trial = 0; trial < 400; ++trial) {
    const EntityList run = ConvexRun(random);
    const double d = random.Uniform(0.05, 3.0);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", distance " + std::to_string(d));
    EntityList list = run;
    for (Entity& e : list) e.selected = true;
    // Counter-clockwise runs have their inside on the left: outwards is the negative side.
    OffsetSelected(list, -d);
    const EntityList pieces(list.begin() + static_cast<std::ptrdiff_t>(run.size()), list.end());
    ASSERT_GE(pieces.size(), run.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const Entity& previous = pieces[(k + pieces.size() - 1) % pieces.size()];
      EXPECT_LT(Distance(previous.end, pieces[k].start), 1e-9) << "gap before piece " << k;
      for (const Point p : Samples(pieces[k])) {
        EXPECT_NEAR(DistanceToRun(run, p), d, 0.001) << "piece " << k;
      }
    }
  }
}

// ---- Zig-zags ----------------------------------------------------------------

// A run of 2 to 80 lines and arcs turning sharply back and forth inside a small area, so that
// offsets of it cross themselves often.
EntityList ZigZag(Random& random) {
  EntityList run;
  Point at{random.Uniform(-2, 2), random.Uniform(-2, 2)};
  double heading = random.Uniform(0, kFullTurn);
  const int count = random.Between(2, 80);
  for (int k = 0; k < count; ++k) {
    heading += random.Uniform(-2.8, 2.8);
    if (random.Chance(0.7)) {
      const Point to = PolarPoint(at, random.Uniform(0.05, 4.0), heading);
      run.push_back(MakeLine(at, to, 1));
      at = to;
      continue;
    }
    const bool clockwise = random.Chance(0.5);
    const double radius = random.Uniform(0.1, 3.0);
    const double toCenter = heading + (clockwise ? -kRightAngle : kRightAngle);
    const Point center = PolarPoint(at, radius, toCenter);
    const double sweep = random.Uniform(0.2, 5.5);
    const double startAngle = toCenter + kHalfTurn;
    const double endAngle = startAngle + (clockwise ? -sweep : sweep);
    const Point to = PolarPoint(center, radius, endAngle);
    run.push_back(MakeArc(clockwise ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise,
                          at, to, center, 1));
    at = to;
    heading = endAngle + (clockwise ? -kRightAngle : kRightAngle);
  }
  return run;
}

void ExpectUsable(const EntityList& pieces) {
  for (const Entity& e : pieces) {
    for (const double v : {e.start.x, e.start.y, e.end.x, e.end.y, e.center.x, e.center.y}) {
      ASSERT_TRUE(std::isfinite(v));
    }
    const bool whole = e.IsArc() && e.start == e.end;
    if (!whole) {
      EXPECT_GE(Distance(e.start, e.end), kCoincidence);
    }
    if (e.IsArc()) {
      EXPECT_GT(Distance(e.center, e.start), 0.0);
    }
  }
}

// The distance from p to the nearest point of the piece itself (no tolerance at the ends).
double DistanceToPiece(const Entity& e, Point p) {
  if (e.IsArc()) return DistanceToArc(e, p);
  const double dx = e.end.x - e.start.x;
  const double dy = e.end.y - e.start.y;
  const double t =
      std::clamp(((p.x - e.start.x) * dx + (p.y - e.start.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {e.start.x + t * dx, e.start.y + t * dy});
}

double ExactDistanceToRun(const EntityList& run, Point p) {
  double best = std::numeric_limits<double>::infinity();
  for (const Entity& e : run) best = std::min(best, DistanceToPiece(e, p));
  return best;
}

// The offset is exactly the part of the raw offset that keeps its distance from the run: every
// point of it lies at least |d| (less the allowance) from the run, and every point of the raw
// offset clearly further than |d| from the run is part of it (up to the joints kept parts are
// closed across).
TEST(OffsetFuzzTest, ZigZagOffsetsKeepTheirDistanceAndLoseNothingThatDoes) {
  Random random(7031);
  int cut = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const EntityList run = ZigZag(random);
    const double d = random.Uniform(-3.0, 3.0);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", distance " + std::to_string(d));
    const EntityList raw = OffsetPath(run, d);
    EntityList list = run;
    for (Entity& e : list) e.selected = true;
    OffsetSelected(list, d);
    const EntityList pieces(list.begin() + static_cast<std::ptrdiff_t>(run.size()), list.end());
    ExpectUsable(pieces);
    double nearest = std::numeric_limits<double>::infinity();
    for (const Entity& piece : pieces) {
      for (const Point p : Samples(piece)) nearest = std::min(nearest, ExactDistanceToRun(run, p));
    }
    if (!pieces.empty()) {
      EXPECT_GE(nearest, std::fabs(d) - 0.005);
    }
    bool lost = false;
    for (const Entity& piece : raw) {
      for (const Point p : Samples(piece)) {
        if (ExactDistanceToRun(run, p) < std::fabs(d) + 0.002) {
          ++cut;
          continue;
        }
        double covered = std::numeric_limits<double>::infinity();
        for (const Entity& kept : pieces) covered = std::min(covered, DistanceToPiece(kept, p));
        // Kept parts may start up to kCoincidence from where they were cut, to close a joint.
        lost = lost || covered > kCoincidence;
      }
    }
    EXPECT_FALSE(lost);
  }
  // The zig-zags are tight enough that most offsets really have loops to cut.
  EXPECT_GT(cut, 3000);
}

TEST(OffsetFuzzTest, OffsettingTheSelectionNeverYieldsAnUnusablePiece) {
  Random random(99);
  for (int trial = 0; trial < 500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    EntityList list = ZigZag(random);
    const std::size_t sources = list.size();
    for (Entity& e : list) e.selected = random.Chance(0.9);
    OffsetSelected(list, random.Uniform(-4.0, 4.0));
    ExpectUsable(EntityList(list.begin() + static_cast<std::ptrdiff_t>(sources), list.end()));
    for (std::size_t k = 0; k < sources; ++k) EXPECT_FALSE(list[k].selected);
  }
}

}  // namespace
}  // namespace quillane
