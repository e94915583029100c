// The fast cleanup, chain sorting, colinear merge and chain selection against the pair-by-pair
// reference on many seeded random lists crowded with near misses around every tolerance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "geometry/colinear_merge.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/chains.h"
#include "processing/cleanup.h"
#include "reference_cleanup.h"

namespace quillane {
namespace {

// Offsets around both tolerances (and their grid cells, four tolerances wide), so that matches
// and misses sit on every side of every border.
constexpr std::array kJitter = {0.0,     0.0005,  -0.0005, 0.00099, -0.00099, 0.001, -0.001,
                                0.00101, 0.0075,  -0.0075, 0.0149,  -0.0149,  0.015, -0.015,
                                0.0151,  -0.0151, 0.004,   -0.004,  0.06,     -0.06, 0.03};

// Builds seeded entity lists whose points sit on a small lattice, with optional offsets from
// kJitter. Every helper draws from the one rng_, so the order of the Pick calls fixes which list a
// seed yields, and reordering them changes every seeded list.
class RandomList {
 public:
  explicit RandomList(std::uint64_t seed) : rng_(seed) {
    constexpr std::array kSpacing = {0.015, 0.03, 0.06, 0.5};
    // The spacing is drawn once and kept for the whole list. With 0.015 the lattice steps of -6 to
    // 6 span only -0.09 to 0.09, so points crowd together.
    spacing_ = kSpacing[Pick(kSpacing.size())];
  }

  EntityList Make(std::size_t count) {
    EntityList list;
    // Runs add two to five pieces in one pass, so the loop can overshoot count; the resize below
    // trims back to exactly count. Of ten draws, three give plain lines, one an arc, one a
    // straight run, one an arc run, two copies, one a tiny piece and one a continuation. Copies
    // and continuations add nothing while the list is empty, and the loop simply draws again.
    while (list.size() < count) {
      switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
          list.push_back(MakeLine(LatticePoint(), LatticePoint()));
          break;
        case 3:
          list.push_back(RandomArc());
          break;
        case 4:
          AddColinearRun(list);
          break;
        case 5:
          AddArcRun(list);
          break;
        case 6:
        case 7:
          if (!list.empty()) list.push_back(Copy(list[Pick(list.size())]));
          break;
        case 8:
          list.push_back(Tiny());
          break;
        default:
          if (!list.empty()) list.push_back(Continue(list.back()));
          break;
      }
    }
    list.resize(count);
    // Chain numbers are random from 0 to 3, so the cleanup cannot lean on the numbers it is given.
    for (Entity& e : list) e.chain = static_cast<std::int32_t>(Pick(4));
    return list;
  }

  std::size_t Pick(std::size_t n) {
    // The range is 0 to n - 1 inclusive; every call here passes an n of at least 1.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool Coin() { return Pick(2) == 0; }

 private:
  // Two draws in three give no offset at all, so exact joints stay common beside the near misses.
  double Jitter() { return Pick(3) == 0 ? kJitter[Pick(kJitter.size())] : 0.0; }
  Point LatticePoint() {
    // Pick(13) - 6 gives a step from -6 to 6; x and y are stepped and jittered independently.
    const auto step = [&] { return static_cast<double>(static_cast<int>(Pick(13)) - 6); };
    return {step() * spacing_ + Jitter(), step() * spacing_ + Jitter()};
  }
  EntityKind ArcKind() {
    return Coin() ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise;
  }
  // One of 16 evenly spaced directions, sometimes offset by a jitter value.
  double Angle() { return static_cast<double>(Pick(16)) * kFullTurn / 16.0 + Jitter(); }
  double Radius() {
    // Radii of zero and 0.0005 give arcs that collapse to a point or nearly so.
    constexpr std::array kRadii = {0.0, 0.0005, 0.03, 0.06, 0.5, 1.0};
    return kRadii[Pick(kRadii.size())];
  }

  Entity RandomArc() {
    const Point center = LatticePoint();
    const double r = Radius();
    const double a = Angle();
    // One draw in five reuses the start angle, giving an arc whose end equals its start, which the
    // cleanup tests treat as a full circle.
    const double b = Pick(5) == 0 ? a : Angle();
    return MakeArc(ArcKind(), PolarPoint(center, r, a), PolarPoint(center, r, b), center);
  }

  // A straight run cut into pieces, sometimes axis-parallel, sometimes with a bent joint.
  void AddColinearRun(EntityList& list) {
    const Point a = LatticePoint();
    Point b = LatticePoint();
    if (Coin()) b.y = a.y;
    // Two to five pieces. Interior joints get a y nudge one time in four, while the last point is
    // left exactly on b.
    const std::size_t pieces = 2 + Pick(4);
    Point from = a;
    for (std::size_t k = 1; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(pieces);
      Point to{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      if (k < pieces && Pick(4) == 0) to.y += Jitter();
      list.push_back(MakeLine(from, to));
      from = to;
    }
  }

  // An arc cut into consecutive pieces about one centre, sometimes with the centre nudged.
  void AddArcRun(EntityList& list) {
    const Point center = LatticePoint();
    // Adding 0.5 keeps the radius at 0.5 or more, so every piece has a real radius.
    const double r = Radius() + 0.5;
    const EntityKind kind = ArcKind();
    // Clockwise pieces step the angle down and counter-clockwise pieces step it up, each step from
    // 0.5 to 4 in steps of 0.5.
    const double sign = kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
    double angle = Angle();
    const std::size_t pieces = 2 + Pick(4);
    Point from = PolarPoint(center, r, angle);
    for (std::size_t k = 0; k < pieces; ++k) {
      angle += sign * (0.5 + static_cast<double>(Pick(8)) * 0.5);
      const Point to = PolarPoint(center, r, angle);
      Point c = center;
      // The nudge is a tenth of a jitter value, at most 0.006 from the run's centre.
      if (Pick(4) == 0) c.x += Jitter() * 0.1;
      list.push_back(MakeArc(kind, from, to, c));
      from = to;
    }
  }

  Entity Copy(const Entity& e) {
    // One copy in three is reversed. Half the copies have start, end and centre nudged by at most
    // 0.006, and one arc copy in four swaps its sense, so same-way, backward and wrong-sense
    // repeats all occur.
    Entity copy = Pick(3) == 0 ? ReverseEntity(e) : e;
    if (Coin()) {
      copy.start.x += Jitter() * 0.1;
      copy.end.y += Jitter() * 0.1;
      copy.center.x += Jitter() * 0.1;
    }
    if (Pick(4) == 0 && copy.IsArc()) {
      copy.kind = copy.kind == EntityKind::kArcClockwise ? EntityKind::kArcCounterClockwise
                                                         : EntityKind::kArcClockwise;
    }
    return copy;
  }

  Entity Tiny() {
    const Point p = LatticePoint();
    // Half the time this is a line at most a tenth of a jitter value long on each axis. Otherwise
    // it is an arc of radius 0.5 whose end angle lies at most half a jitter value past its start.
    if (Coin()) return MakeLine(p, {p.x + Jitter() * 0.1, p.y + Jitter() * 0.1});
    const double a = Angle();
    return MakeArc(ArcKind(), PolarPoint(p, 0.5, a), PolarPoint(p, 0.5, a + Jitter() * 0.5), p);
  }

  // A piece that starts near where the previous one ended, reversed now and then.
  Entity Continue(const Entity& previous) {
    const Point start{previous.end.x + Jitter(), previous.end.y + Jitter()};
    Entity next = MakeLine(start, LatticePoint());
    // Reversing half the time puts the near joint at the new piece's end instead of its start.
    return Coin() ? ReverseEntity(next) : next;
  }

  std::mt19937_64 rng_;
  double spacing_ = 0.03;
};

// Each comparison test below runs this many seeds.
constexpr int kLists = 300;

CleanupOptions OptionsFor(int mask) {
  // Bit 1 selects zero-length removal, bit 2 duplicates, bit 4 re-chaining and bit 8 the colinear
  // merge; 15 turns all four on.
  CleanupOptions options;
  options.removeZeroLengthObjects = (mask & 1) != 0;
  options.removeDuplicateObjects = (mask & 2) != 0;
  options.reChainGeometry = (mask & 4) != 0;
  options.removeColinearObjects = (mask & 8) != 0;
  return options;
}

TEST(CleanupAgainstReferenceTest, SameEntitiesOrderAndChainsOnRandomLists) {
  for (int seed = 1; seed <= kLists; ++seed) {
    RandomList random(static_cast<std::uint64_t>(seed));
    const EntityList input = random.Make(100 + random.Pick(300));
    // All switches on for most lists; every combination appears across the seeds.
    CleanupOptions options = OptionsFor(seed % 3 == 0 ? seed / 3 % 16 : 15);
    // Every fifth seed uses the wider 0.015 tolerance.
    options.colinearTolerance = seed % 5 == 0 ? 0.015 : 0.0015;
    EntityList fast = input, slow = input;
    const CleanupResult fastResult = CleanupCharacter(fast, options);
    const CleanupResult slowResult = reference::Cleanup(slow, options);
    // ASSERT stops the loop at the first mismatch and names the seed, so the failing list can be
    // rebuilt.
    ASSERT_EQ(fast, slow) << "seed " << seed;
    ASSERT_EQ(fastResult.removed, slowResult.removed) << "seed " << seed;
    ASSERT_EQ(fastResult.message, slowResult.message) << "seed " << seed;
  }
}

TEST(CleanupAgainstReferenceTest, ReChainOfARangeMatches) {
  for (int seed = 1; seed <= kLists; ++seed) {
    // Multiplying the seed keeps this test's lists apart from the lists the other tests build for
    // the same loop index.
    RandomList random(static_cast<std::uint64_t>(seed) * 7919);
    const EntityList input = random.Make(100 + random.Pick(200));
    // lo falls in the first quarter and hi in the last quarter, both 0-based. ReChainGeometry
    // takes 1-based positions, hence the + 1, while the reference takes them as they are.
    const std::size_t lo = random.Pick(input.size() / 4);
    const std::size_t hi = input.size() - 1 - random.Pick(input.size() / 4);
    EntityList fast = input, slow = input;
    ReChainGeometry(fast, static_cast<std::ptrdiff_t>(lo + 1), static_cast<std::ptrdiff_t>(hi + 1));
    reference::ReChain(slow, lo, hi);
    ASSERT_EQ(fast, slow) << "seed " << seed;
  }
}

// The merge against the rules written out pair by pair.
TEST(CleanupAgainstReferenceTest, ColinearMergeOfARangeMatches) {
  for (int seed = 1; seed <= kLists; ++seed) {
    RandomList random(static_cast<std::uint64_t>(seed) * 104729);
    EntityList input = random.Make(50 + random.Pick(200));
    // Half the lists are re-chained first, so the range holds pieces in chain order to merge.
    if (random.Coin()) ReChainGeometry(input, 1, static_cast<std::ptrdiff_t>(input.size()));
    // One entity in five arrives selected, so both merges must treat the flag alike.
    for (Entity& e : input) e.selected = random.Pick(5) == 0;
    const std::size_t lo = random.Pick(input.size() / 4);
    const std::size_t hi = input.size() - 1 - random.Pick(input.size() / 4);
    const double d = random.Coin() ? 0.0015 : 0.02;
    EntityList fast = input, slow = input;
    // RemoveColinearObjects moves last to the range's new end. The reference returns its 0-based
    // end, which is compared after adding 1.
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(hi + 1);
    RemoveColinearObjects(fast, static_cast<std::ptrdiff_t>(lo + 1), last, d);
    const std::size_t slowLast = reference::Colinear(slow, lo, hi, d);
    ASSERT_EQ(fast, slow) << "seed " << seed;
    ASSERT_EQ(last, static_cast<std::ptrdiff_t>(slowLast + 1)) << "seed " << seed;
    // On finite drawings the kernel's merge used by arc fitting gives the same result.
    EntityList kernel = input;
    // This runs on a copy of the unmerged input, not on fast.
    const std::ptrdiff_t kernelLast = MergeColinearRun(kernel, static_cast<std::ptrdiff_t>(lo + 1),
                                                       static_cast<std::ptrdiff_t>(hi + 1), d);
    ASSERT_EQ(kernel, fast) << "seed " << seed;
    ASSERT_EQ(kernelLast, last) << "seed " << seed;
  }
}

TEST(CleanupAgainstReferenceTest, SelectChainMatches) {
  for (int seed = 1; seed <= kLists; ++seed) {
    RandomList random(static_cast<std::uint64_t>(seed) * 15485863);
    EntityList input = random.Make(50 + random.Pick(250));
    // A third of the entities start selected, so deselecting has chains to walk through.
    for (Entity& e : input) e.selected = random.Pick(3) == 0;
    const std::size_t picked = random.Pick(input.size());
    const bool select = random.Coin();
    EntityList fast = input, slow = input;
    // The fast version takes a 1-based position and the reference a 0-based one.
    SelectChain(fast, static_cast<std::ptrdiff_t>(picked + 1), select);
    reference::SelectChain(slow, picked, select);
    ASSERT_EQ(fast, slow) << "seed " << seed;
  }
}

// Coordinates no tolerance test can pass (infinite, NaN, far beyond any drawing) must neither
// confuse the grid nor change the outcome.
TEST(CleanupAgainstReferenceTest, HostileCoordinatesMatch) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int seed = 1; seed <= 40; ++seed) {
    RandomList random(static_cast<std::uint64_t>(seed) * 31);
    EntityList input = random.Make(120);
    for (int k = 0; k < 6; ++k) {
      // The same entity can be picked more than once.
      Entity& e = input[random.Pick(input.size())];
      // Each wild value goes into either start.x or end.y of the picked entity.
      const double wild = std::array{inf, -inf, 1e300, -1e300, 1e17, 4.0e15 * 0.06}[random.Pick(6)];
      (random.Coin() ? e.start.x : e.end.y) = wild;
    }
    // Two identical zero-length lines far out put the duplicate and zero-length steps to work at
    // huge coordinates.
    input.push_back(MakeLine({1e300, 1e300}, {1e300, 1e300}));
    input.push_back(MakeLine({1e300, 1e300}, {1e300, 1e300}));
    EntityList fast = input, slow = input;
    CleanupCharacter(fast, OptionsFor(15));
    reference::Cleanup(slow, OptionsFor(15));
    ASSERT_EQ(fast, slow) << "seed " << seed;
    EXPECT_EQ(fast.size(), slow.size());
  }
  // NaN compares unequal to itself, so those lists are compared by size and by their finite part.
  EntityList fast = {MakeLine({nan, 0}, {1, 1}), MakeLine({1, 1}, {2, 2}),
                     MakeLine({nan, 0}, {1, 1})};
  // Both lists start identical. The NaN entities make whole-list equality fail even when both
  // results agree.
  EntityList slow = fast;
  CleanupCharacter(fast, OptionsFor(15));
  reference::Cleanup(slow, OptionsFor(15));
  ASSERT_EQ(fast.size(), slow.size());
  // Only the ends are compared, because each NaN sits in a start.
  for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(fast[i].end, slow[i].end);
}

}  // namespace
}  // namespace quillane
