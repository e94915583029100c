// Offsetting on seeded random input: outward offsets of convex runs keep their distance and stay
// one closed ring; loop removal ends on any zig-zag and agrees with the plain scan; no offset ever
// yields an unusable piece.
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

// ---- Zig-zags and piece soups ----------------------------------------------------------------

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

// Unrelated lines and arcs scattered over a small area: long, short, nearly parallel.
EntityList PieceSoup(Random& random) {
  EntityList pieces;
  const int count = random.Between(3, 120);
  for (int k = 0; k < count; ++k) {
    const Point a{random.Uniform(-5, 5), random.Uniform(-5, 5)};
    if (random.Chance(0.6)) {
      const Point b = random.Chance(0.2) ? Point{a.x + random.Uniform(-1e-3, 1e-3), -a.y}
                                         : Point{random.Uniform(-5, 5), random.Uniform(-5, 5)};
      pieces.push_back(MakeLine(a, b));
    } else {
      const Point c{random.Uniform(-5, 5), random.Uniform(-5, 5)};
      const double r = Distance(a, c);
      const Point b = random.Chance(0.1) ? a : PolarPoint(c, r, random.Uniform(0, kFullTurn));
      pieces.push_back(
          MakeArc(random.Chance(0.5) ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise,
                  a, b, c));
    }
  }
  return pieces;
}

// The loop removal written as the plain scan over every later piece.
EntityList PlainLoopRemoval(const EntityList& pieces) {
  const std::size_t m = pieces.size();
  if (m < 3) return pieces;
  const auto keeps = [](const Entity& trimmed, const Entity& original) {
    const bool whole = original.IsArc() && original.start == original.end;
    return whole || Distance(trimmed.start, trimmed.end) >= kCoincidence;
  };
  EntityList kept;
  std::size_t i = 0;
  while (i < m) {
    const std::optional<std::size_t> c = FindOffsetCrossing(i, pieces);
    if (c && *c + 1 < m) {
      Entity p = pieces[i];
      Entity q = pieces[*c];
      TrimOffsetPair(p, q);
      if (keeps(p, pieces[i])) kept.push_back(p);
      if (keeps(q, pieces[*c])) kept.push_back(q);
      i = *c + 1;
    } else {
      kept.push_back(pieces[i++]);
    }
  }
  return kept;
}

// The traced loop removal written as the plain scan.
EntityList PlainTracedLoopRemoval(const TracedOffset& offset, const EntityList& path) {
  const EntityList& pieces = offset.pieces;
  const std::size_t m = pieces.size();
  if (m < 3) return pieces;
  EntityList kept;
  std::size_t i = 0;
  while (i < m) {
    const std::optional<std::size_t> c = FindOffsetCrossing(i, offset, path);
    if (c && *c + 1 < m) {
      Entity p = pieces[i];
      Entity q = pieces[*c];
      TrimOffsetPair(p, q);
      for (const auto& [trimmed, original] : {std::pair{p, pieces[i]}, std::pair{q, pieces[*c]}}) {
        const bool whole = original.IsArc() && original.start == original.end;
        if (whole || Distance(trimmed.start, trimmed.end) >= kCoincidence) kept.push_back(trimmed);
      }
      i = *c + 1;
    } else {
      kept.push_back(pieces[i++]);
    }
  }
  return kept;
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

TEST(OffsetFuzzTest, LoopRemovalEndsOnEveryZigZagAndAgreesWithThePlainScan) {
  Random random(7031);
  int cut = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const EntityList run = ZigZag(random);
    const double d = random.Uniform(-3.0, 3.0);
    EntityList pieces = OffsetPath(run, d);
    const EntityList expected = PlainLoopRemoval(pieces);
    if (expected.size() < pieces.size()) ++cut;
    RemoveOffsetLoops(pieces);
    ASSERT_EQ(pieces, expected);
    ExpectUsable(pieces);
  }
  // The zig-zags are tight enough that most offsets really have loops to cut.
  EXPECT_GT(cut, 750);
}

TEST(OffsetFuzzTest, TracedLoopRemovalEndsOnEveryZigZagAndAgreesWithThePlainScan) {
  Random random(3301);
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const EntityList run = ZigZag(random);
    TracedOffset offset = TraceOffsetPath(run, random.Uniform(-3.0, 3.0));
    const EntityList expected = PlainTracedLoopRemoval(offset, run);
    RemoveOffsetLoops(offset, run);
    ASSERT_EQ(offset.pieces, expected);
    ASSERT_EQ(offset.origins.size(), offset.pieces.size());
    ExpectUsable(offset.pieces);
  }
}

TEST(OffsetFuzzTest, LoopRemovalOfArbitraryPiecesAgreesWithThePlainScan) {
  Random random(4417);
  for (int trial = 0; trial < 800; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    EntityList pieces = PieceSoup(random);
    const EntityList expected = PlainLoopRemoval(pieces);
    RemoveOffsetLoops(pieces);
    ASSERT_EQ(pieces, expected);
  }
}

TEST(OffsetFuzzTest, OffsettingTheSelectionNeverYieldsAnUnusablePiece) {
  Random random(99);
  for (int trial = 0; trial < 800; ++trial) {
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
