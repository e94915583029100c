// Offsetting: single entities, corner turns and joins, runs open and closed, the selection, loop
// removal, and the repairs for vanished arcs, zero-length pieces and unusable coordinates.
#include "processing/offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/character_file.h"

namespace quillane {
namespace {

constexpr double kNear = 1e-9;

void ExpectPoint(Point actual, Point expected, double tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

void ExpectLine(const Entity& piece, Point start, Point end, double tolerance = kNear) {
  EXPECT_EQ(piece.kind, EntityKind::kLine);
  ExpectPoint(piece.start, start, tolerance);
  ExpectPoint(piece.end, end, tolerance);
}

void ExpectArc(const Entity& piece, EntityKind kind, Point start, Point end, Point center,
               double tolerance = kNear) {
  EXPECT_EQ(piece.kind, kind);
  ExpectPoint(piece.start, start, tolerance);
  ExpectPoint(piece.end, end, tolerance);
  ExpectPoint(piece.center, center, tolerance);
}

// Every piece starts where the one before it ends (and the first where the last ends, for a ring).
void ExpectConnected(const EntityList& pieces, bool ring) {
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    SCOPED_TRACE("joint before piece " + std::to_string(k));
    ExpectPoint(pieces[k].start, pieces[k - 1].end);
  }
  if (ring && !pieces.empty()) ExpectPoint(pieces.front().start, pieces.back().end);
}

bool AllFinite(const EntityList& list) {
  for (const Entity& e : list) {
    for (const double v : {e.start.x, e.start.y, e.end.x, e.end.y, e.center.x, e.center.y}) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

EntityList Polyline(std::initializer_list<Point> points, std::int32_t chain = 1) {
  EntityList path;
  const Point* previous = nullptr;
  for (const Point& p : points) {
    if (previous != nullptr) path.push_back(MakeLine(*previous, p, chain));
    previous = &p;
  }
  return path;
}

EntityList Selected(EntityList list) {
  for (Entity& e : list) e.selected = true;
  return list;
}

// The counter-clockwise square (0,0)-(10,0)-(10,10)-(0,10).
EntityList Square() {
  return Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

// ---- Single entities and corner turns --------------------------------------------------------

TEST(OffsetEntityTest, MovesLinesSidewaysAndArcsAboutTheirCentre) {
  const Entity ccwArc = MakeArc(EntityKind::kArcCounterClockwise, {3, 0}, {0, 3}, {0, 0});
  const Entity cwArc = MakeArc(EntityKind::kArcClockwise, {0, 3}, {3, 0}, {0, 0});
  struct Case {
    const char* name;
    Entity source;
    double distance;
    Point start;
    Point end;
    double radius;
  } cases[] = {
      {"line, left", MakeLine({0, 0}, {4, 0}), 0.5, {0, 0.5}, {4, 0.5}, 0.0},
      {"line, right", MakeLine({0, 0}, {4, 0}), -0.5, {0, -0.5}, {4, -0.5}, 0.0},
      {"reversed line, left", MakeLine({4, 0}, {0, 0}), 0.5, {4, -0.5}, {0, -0.5}, 0.0},
      {"counter-clockwise arc, left is inwards", ccwArc, 1, {2, 0}, {0, 2}, 2},
      {"counter-clockwise arc, right is outwards", ccwArc, -1, {4, 0}, {0, 4}, 4},
      {"clockwise arc, left is outwards", cwArc, 1, {0, 4}, {4, 0}, 4},
      {"clockwise arc, right is inwards", cwArc, -2, {0, 1}, {1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Entity piece = OffsetEntity(c.source, c.distance);
    EXPECT_EQ(piece.kind, c.source.kind);
    ExpectPoint(piece.start, c.start);
    ExpectPoint(piece.end, c.end);
    ExpectPoint(piece.center, c.source.center);
    EXPECT_NEAR(piece.radius, c.radius, kNear);
  }
}

TEST(OffsetEntityTest, AnArcOffsetInwardsByItsRadiusOrMoreIsMarkedVanished) {
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {0, 2}, {0, 0});
  EXPECT_LE(OffsetEntity(arc, 2).radius, 0.0);
  EXPECT_LT(OffsetEntity(arc, 3).radius, 0.0);
  EXPECT_GT(OffsetEntity(arc, 1.999).radius, 0.0);
}

TEST(CornerTurnTest, StraightOnIsAHalfTurnLeftTurnsAboveRightTurnsBelow) {
  const double q = kQuarterTurn;
  struct Case {
    double incoming, outgoing, turn;
  } cases[] = {
      {0, 0, kHalfTurn},            // straight on
      {0, q, 3 * q},                // left by 90°
      {0, 3 * q, q},                // right by 90°
      {3 * q, 0, 3 * q},            // left by 90° across the 0 direction
      {q, 3 * q, 0},                // a U-turn
      {0.1, 0.3, kHalfTurn + 0.2},  // a slight left bend
      {6.2, 0.1, kHalfTurn + 0.1 + (kFullTurn - 6.2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.incoming << " -> " << c.outgoing);
    EXPECT_NEAR(CornerTurn(c.incoming, c.outgoing), c.turn, 1e-12);
  }
}

// ---- Corners ---------------------------------------------------------------------------------

TEST(JoinOffsetsTest, OutsideCornersGetARoundJoinAboutTheCornerPoint) {
  const Entity east = MakeLine({0, 0}, {10, 0});
  const Entity north = MakeLine({10, 0}, {10, 10});
  const Entity south = MakeLine({10, 0}, {10, -10});
  OffsetPair pair;
  // A left turn offset to the right: the outside, turning counter-clockwise about the corner.
  ASSERT_TRUE(JoinOffsets(east, north, -1, pair));
  ASSERT_TRUE(pair.joined);
  ExpectArc(pair.joinArc, EntityKind::kArcCounterClockwise, {10, -1}, {11, 0}, {10, 0});
  EXPECT_EQ(pair.joinArc.radius, 1.0);
  EXPECT_EQ(pair.joinArc.chain, 0);
  // A right turn offset to the left: clockwise.
  ASSERT_TRUE(JoinOffsets(east, south, 1, pair));
  ASSERT_TRUE(pair.joined);
  ExpectArc(pair.joinArc, EntityKind::kArcClockwise, {10, 1}, {11, 0}, {10, 0});
}

TEST(JoinOffsetsTest, InsideCornersAreTrimmedToTheCrossing) {
  const Entity east = MakeLine({0, 0}, {10, 0});
  const Entity north = MakeLine({10, 0}, {10, 10});
  OffsetPair pair;
  ASSERT_TRUE(JoinOffsets(east, north, 1, pair));
  EXPECT_FALSE(pair.joined);
  ExpectLine(pair.first, {0, 1}, {9, 1});
  ExpectLine(pair.second, {9, 1}, {9, 10});
}

TEST(JoinOffsetsTest, TwoCrossingsAreDecidedByTheBisectorProbe) {
  // A line running north into a counter-clockwise arc of radius 4 about the origin, turning right
  // by 60°. Offset by -1 (the inside) the line x = 3 meets the grown circle at (3, -4) and (3, 4);
  // the probe along the corner's bisector picks the one at the corner.
  const Point corner{2, -std::sqrt(12.0)};
  const Entity line = MakeLine({2, -10}, corner);
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, corner, {4, 0}, {0, 0});
  OffsetPair pair;
  ASSERT_TRUE(JoinOffsets(line, arc, -1, pair));
  EXPECT_FALSE(pair.joined);
  ExpectPoint(pair.first.end, {3, -4});
  ExpectPoint(pair.second.start, {3, -4});
  // The same corner offset the other way is the outside: a round join, clockwise (a right turn).
  ASSERT_TRUE(JoinOffsets(line, arc, 1, pair));
  ASSERT_TRUE(pair.joined);
  EXPECT_EQ(pair.joinArc.kind, EntityKind::kArcClockwise);
  ExpectPoint(pair.joinArc.center, corner);
}

TEST(JoinOffsetsTest, PiecesThatAlreadyMeetOrNeverMeetStayAsComputed) {
  OffsetPair pair;
  // Straight on within half a degree: nothing to treat.
  ASSERT_TRUE(JoinOffsets(MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, {20, 0.05}), 1, pair));
  EXPECT_FALSE(pair.joined);
  ExpectPoint(pair.first.end, {10, 1});
  // A U-turn (a turn of 0) on the inside, the right: the offset lines are parallel and never
  // meet. On the left it is the outside and gets a half-circle join.
  ASSERT_TRUE(JoinOffsets(MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, {0, 0}), -1, pair));
  EXPECT_FALSE(pair.joined);
  ExpectLine(pair.first, {0, -1}, {10, -1});
  ExpectLine(pair.second, {10, 1}, {0, 1});
  ASSERT_TRUE(JoinOffsets(MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, {0, 0}), 1, pair));
  ASSERT_TRUE(pair.joined);
  ExpectArc(pair.joinArc, EntityKind::kArcClockwise, {10, 1}, {10, -1}, {10, 0});
}

TEST(JoinOffsetsTest, AVanishedArcOnEitherSideLeavesTheCornerUntreated) {
  const Entity line = MakeLine({-5, 2}, {0, 2});
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {0, 2}, {-2, 0}, {0, 0});
  OffsetPair pair;
  EXPECT_FALSE(JoinOffsets(line, arc, 2, pair));
  EXPECT_FALSE(pair.joined);
  EXPECT_FALSE(JoinOffsets(arc, MakeLine({-2, 0}, {-2, -5}), 3, pair));
}

// ---- Runs ------------------------------------------------------------------------------------

TEST(OffsetPathTest, ASquareOffsetInwardsIsTheSmallerSquareClosedAtItsFirstCorner) {
  const EntityList pieces = OffsetPath(Square(), 1);
  ASSERT_EQ(pieces.size(), 4u);
  ExpectLine(pieces[0], {1, 1}, {9, 1});
  ExpectLine(pieces[1], {9, 1}, {9, 9});
  ExpectLine(pieces[2], {9, 9}, {1, 9});
  ExpectLine(pieces[3], {1, 9}, {1, 1});
  EXPECT_EQ(pieces[0].start, pieces[3].end);
  for (const Entity& piece : pieces) EXPECT_EQ(piece.chain, 1);
}

TEST(OffsetPathTest, ASquareOffsetOutwardsHasQuarterArcsAboutItsCorners) {
  const EntityList pieces = OffsetPath(Square(), -1);
  ASSERT_EQ(pieces.size(), 8u);
  ExpectLine(pieces[0], {0, -1}, {10, -1});
  ExpectLine(pieces[2], {11, 0}, {11, 10});
  ExpectLine(pieces[4], {10, 11}, {0, 11});
  ExpectLine(pieces[6], {-1, 10}, {-1, 0});
  const Point corners[] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("corner " + std::to_string(k));
    const Entity& arc = pieces[2 * k + 1];
    EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
    ExpectPoint(arc.center, corners[k]);
    EXPECT_NEAR(Distance(arc.center, arc.start), 1.0, kNear);
    EXPECT_NEAR(ArcSweep(arc), kQuarterTurn, 1e-9);
    EXPECT_EQ(arc.chain, 0);
  }
  ExpectConnected(pieces, true);
}

TEST(OffsetPathTest, AShallowBendIsTrimmedOnBothSides) {
  // 10° bends, left and right, offset to either side: the turn lies between 160° and 200°, so the
  // two pieces meet at the crossing of the shifted lines and no join arc is made.
  const double tenDegrees = 10 * kDegree;
  const Point bendEnd = PolarPoint({10, 0}, 10, tenDegrees);
  const Point bendEndRight = PolarPoint({10, 0}, 10, -tenDegrees);
  for (const Point end : {bendEnd, bendEndRight}) {
    for (const double d : {1.0, -1.0}) {
      SCOPED_TRACE(::testing::Message() << "end " << end.y << " distance " << d);
      const EntityList path = {MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, end)};
      const EntityList pieces = OffsetPath(path, d);
      ASSERT_EQ(pieces.size(), 2u);
      EXPECT_EQ(pieces[0].end, pieces[1].start);
      // The crossing lies on the corner's bisector, d / cos(5°) from the corner.
      EXPECT_NEAR(Distance(pieces[0].end, {10, 0}), std::fabs(d) / std::cos(5 * kDegree), 1e-9);
      EXPECT_NEAR(pieces[0].end.y, d, 1e-9);
    }
  }
}

TEST(OffsetPathTest, AnOpenRunKeepsItsOuterEndsUntrimmed) {
  const EntityList pieces = OffsetPath(Polyline({{0, 0}, {10, 0}, {10, 10}}), 1);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectLine(pieces[0], {0, 1}, {9, 1});
  ExpectLine(pieces[1], {9, 1}, {9, 10});
}

TEST(OffsetPathTest, MixedLinesAndArcsFollowTheRunSmoothly) {
  // A line into a tangent clockwise half circle and out along another line: tangent joints need
  // no treatment, the arc grows by the distance.
  const EntityList path = {
      MakeLine({0, 0}, {10, 0}),
      MakeArc(EntityKind::kArcClockwise, {10, 0}, {10, -4}, {10, -2}),
      MakeLine({10, -4}, {0, -4}),
  };
  const EntityList pieces = OffsetPath(path, 1);
  ASSERT_EQ(pieces.size(), 3u);
  ExpectLine(pieces[0], {0, 1}, {10, 1});
  ExpectArc(pieces[1], EntityKind::kArcClockwise, {10, 1}, {10, -5}, {10, -2});
  ExpectLine(pieces[2], {10, -5}, {0, -5});
}

TEST(OffsetPathTest, AnArcOffsetByItsRadiusVanishes) {
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {0, 2}, {0, 0});
  EXPECT_TRUE(OffsetPath({arc}, 2).empty());
  const Entity circle = CircleEntity({0, 0}, 2);  // clockwise: right is inwards
  EXPECT_TRUE(OffsetPath({circle}, -2.5).empty());
  const EntityList grown = OffsetPath({circle}, 1);
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_EQ(grown[0].start, grown[0].end) << "a whole circle stays whole";
  EXPECT_NEAR(Distance(grown[0].center, grown[0].start), 3.0, kNear);
}

// ---- The selection ---------------------------------------------------------------------------

TEST(OffsetSelectedTest, ASingleLineIsCopiedToItsLeftSelectedAndTheSourceDeselected) {
  EntityList list = {MakeLine({0, 0}, {4, 0}, 3)};
  list[0].selected = true;
  OffsetSelected(list, 0.5);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].selected);
  EXPECT_EQ(list[0], MakeLine({0, 0}, {4, 0}, 3));
  ExpectLine(list[1], {0, 0.5}, {4, 0.5});
  EXPECT_TRUE(list[1].selected);
  EXPECT_EQ(list[1].chain, 3);
}

TEST(OffsetSelectedTest, JointsWithinOneHundredthFormOneRun) {
  struct Case {
    double gap;
    Point firstEnd;  // where the first piece ends
    Point secondStart;
  } cases[] = {
      {0.005, {9, 1}, {9, 1}},     // one run: the corner is trimmed
      {0.02, {10, 1}, {9, 0.02}},  // two runs: each offset alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap);
    EntityList list = Selected({MakeLine({0, 0}, {10, 0}), MakeLine({10, c.gap}, {10, 10})});
    OffsetSelected(list, 1);
    ASSERT_EQ(list.size(), 4u);
    ExpectPoint(list[2].end, c.firstEnd);
    ExpectPoint(list[3].start, c.secondStart);
  }
}

TEST(OffsetSelectedTest, OnlySelectedRunsTakePartAndUnselectedEntitiesSplitRuns) {
  EntityList list = {MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, {10, 10}),
                     MakeLine({10, 10}, {0, 10}), MakeLine({0, 10}, {0, 0})};
  list[0].selected = true;
  list[2].selected = true;
  OffsetSelected(list, 1);
  ASSERT_EQ(list.size(), 6u);
  ExpectLine(list[4], {0, 1}, {10, 1});
  ExpectLine(list[5], {10, 9}, {0, 9});
  for (std::size_t k = 0; k < 4; ++k) EXPECT_FALSE(list[k].selected);
}

TEST(OffsetSelectedTest, ADistanceOfZeroCopiesTheRunsSelected) {
  EntityList list = Selected(Square());
  OffsetSelected(list, 0);
  ASSERT_EQ(list.size(), 8u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(list[4 + k].start, list[k].start);
    EXPECT_EQ(list[4 + k].end, list[k].end);
    EXPECT_TRUE(list[4 + k].selected);
  }
}

TEST(OffsetSelectedTest, AnArcOfRadiusTwoOffsetByTwoLeavesNothing) {
  EntityList list = Selected({MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {0, 2}, {0, 0})});
  OffsetSelected(list, 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].selected);
}

TEST(OffsetSelectedTest, AZigZagOffsetPastItselfHasItsLoopCutOut) {
  // A V with a small peak in its floor, offset into the V: the offsets of the two long sides
  // cross above the peak, and what lies between them (the peak's sides and its round join) is
  // the loop. The two crossing pieces are trimmed to the crossing.
  const EntityList w = Polyline({{0, 3}, {1, 0}, {1.1, 0.2}, {1.2, 0}, {2.2, 3}});
  EntityList list = Selected(w);
  const EntityList raw = OffsetPath(list, 0.5);
  ASSERT_EQ(raw.size(), 5u);
  ASSERT_TRUE(raw[2].IsArc());
  OffsetSelected(list, 0.5);
  const EntityList pieces(list.begin() + 4, list.end());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].end, pieces[1].start);
  EXPECT_TRUE(IsOnSegment(ToSegment(raw[0]), pieces[0].end));
  EXPECT_TRUE(IsOnSegment(ToSegment(raw[4]), pieces[0].end));
  EXPECT_EQ(pieces[0].start, raw[0].start);
  EXPECT_EQ(pieces[1].end, raw[4].end);
  EXPECT_TRUE(pieces[0].selected && pieces[1].selected);
}

TEST(OffsetSelectedTest, AValleyNarrowerThanTheOffsetLeavesOnlyWhatKeepsItsDistance) {
  // The W's valleys are too narrow for 1.2 on either side: all that keeps its distance from the
  // whole run is the top of the round join about the middle peak.
  EntityList list = Selected(Polyline({{0, 3}, {1, 0}, {2, 3}, {3, 0}, {4, 3}}));
  const OffsetOutcome outcome = OffsetSelected(list, 1.2);
  EXPECT_EQ(outcome.runs, 1u);
  EXPECT_EQ(outcome.vanished, 0u);
  ASSERT_EQ(list.size(), 5u);
  const Entity& top = list[4];
  ASSERT_TRUE(top.IsArc());
  ExpectPoint(top.center, {2, 3});
  EXPECT_NEAR(Distance(top.start, {2, 3}), 1.2, 1e-9);
  // It starts and ends where the neighbouring sides come within 1.2.
  for (const Point end : {top.start, top.end}) {
    EXPECT_NEAR(std::min(DistanceToSegment({{0, 3}, {1, 0}}, end),
                         DistanceToSegment({{3, 0}, {4, 3}}, end)),
                1.2, 1e-6);
  }
}

// ---- Corners met by arcs and short pieces ------------------------------------------------------

// Every piece starts where the one before it ends and lies at least |d| (less the allowance) from
// the source path.
void ExpectSoundOffset(const EntityList& pieces, const EntityList& path, double d) {
  for (const Entity& piece : pieces) {
    for (int s = 0; s <= 16; ++s) {
      const double t = s / 16.0;
      Point p{piece.start.x + (piece.end.x - piece.start.x) * t,
              piece.start.y + (piece.end.y - piece.start.y) * t};
      if (piece.IsArc()) {
        const double from = PointAngle(piece.center, piece.start);
        const double way = piece.kind == EntityKind::kArcClockwise ? -1.0 : 1.0;
        p = PolarPoint(piece.center, Distance(piece.center, piece.start),
                       from + way * ArcSweep(piece) * t);
      }
      double nearest = 1e300;
      for (const Entity& e : path) {
        nearest =
            std::min(nearest, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment(ToSegment(e), p));
      }
      EXPECT_GE(nearest, std::fabs(d) - 0.005) << "at " << p.x << ", " << p.y;
    }
  }
}

EntityList OffsetOf(const EntityList& path, double d) {
  EntityList list = Selected(path);
  OffsetSelected(list, d);
  return EntityList(list.begin() + static_cast<std::ptrdiff_t>(path.size()), list.end());
}

TEST(OffsetCornerTest, AnArcIntoAShortLineMeetsItBesideTheCorner) {
  // A user's stroke: a counter-clockwise arc bending left into a short line that runs into its
  // circle, offset 0.1 to the left, into the bend. Of the two crossings of the offset line with
  // the shrunk circle, the bisector probe must pick the one beside the corner; the far one ran
  // the arc past the line and turned the line round.
  const CharacterRead read =
      DefinitionToGeometry("21.000; S72.26,-0.263 AW73.125,-0.298 72.738,0.855 L73.479,0.218");
  ASSERT_FALSE(read.error);
  const EntityList& path = read.character.entities;
  ASSERT_EQ(path.size(), 2u);
  ASSERT_TRUE(path[0].IsArc());
  OffsetPair pair;
  ASSERT_TRUE(JoinOffsets(path[0], path[1], 0.1, pair));
  EXPECT_TRUE(pair.meets);
  EXPECT_LT(Distance(pair.first.end, path[0].end), 0.2);
  const EntityList pieces = OffsetOf(path, 0.1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(pieces[1].kind, EntityKind::kLine);
  EXPECT_EQ(pieces[0].end, pieces[1].start);
  EXPECT_LT(Distance(pieces[0].end, path[0].end), 0.2) << "the corner stays at the corner";
  // The line keeps its direction of travel.
  const Point along{path[1].end.x - path[1].start.x, path[1].end.y - path[1].start.y};
  EXPECT_GT((pieces[1].end.x - pieces[1].start.x) * along.x +
                (pieces[1].end.y - pieces[1].start.y) * along.y,
            0.0);
  EXPECT_LT(ArcSweep(pieces[0]), ArcSweep(path[0]));
  ExpectSoundOffset(pieces, path, 0.1);
}

TEST(OffsetCornerTest, AnInsideCornerWhoseCrossingLiesBeyondAShortPieceIsLeftWhole) {
  // A short piece between two long ones at an inside corner: the crossing of its offset with the
  // first's lies beyond its far end, and trimming to it would turn the short piece round.
  const EntityList path = Polyline({{0, 0}, {10, 0}, {10.05, 0.05}, {10.05, 10}});
  OffsetPair pair;
  ASSERT_TRUE(JoinOffsets(path[0], path[1], 0.5, pair));
  EXPECT_FALSE(pair.meets);
  ExpectLine(pair.first, {0, 0.5}, {10, 0.5});
  // The offset itself meets at the crossing of the two long pieces' offsets.
  const EntityList pieces = OffsetOf(path, 0.5);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectLine(pieces[0], {0, 0.5}, {9.55, 0.5}, 1e-9);
  ExpectLine(pieces[1], {9.55, 0.5}, {9.55, 10}, 1e-9);
  ExpectSoundOffset(pieces, path, 0.5);
}

TEST(OffsetCornerTest, FlatArcsAreOffsetLikeAnyOther) {
  // A 0.4-long arc of radius 500 sweeps 0.0008 radians, less than the zero-length test of
  // cleanup allows for arcs, and is still a real piece of the stroke: alone or inside a run.
  const Point c{0, -500};
  const Entity flat = MakeArc(EntityKind::kArcClockwise, PolarPoint(c, 500, kQuarterTurn + 0.0004),
                              PolarPoint(c, 500, kQuarterTurn - 0.0004), c, 1);
  ASSERT_LT(ArcSweep(flat), 0.001);
  const EntityList alone = OffsetOf({flat}, 0.1);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].kind, EntityKind::kArcClockwise);
  EXPECT_NEAR(Distance(alone[0].center, alone[0].start), 500.1, 1e-9);
  const EntityList run = {MakeLine({flat.start.x - 1, flat.start.y}, flat.start, 1), flat,
                          MakeLine(flat.end, {flat.end.x + 1, flat.end.y}, 1)};
  const EntityList pieces = OffsetOf(run, 0.1);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(pieces[1].IsArc());
  ExpectConnected(pieces, false);
}

// ---- Loops -------------------------------------------------------------------------------------

TEST(OffsetLoopTest, WhereTheRunComesBackAcrossItselfItsBandIsCutOut) {
  // Along, up, back over the start and down through it: the offset of the first side is cut where
  // it comes within 0.5 of the side that crosses it, from x = 4.5 to 5.5.
  const EntityList loop = Polyline({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {0, -5}});
  const EntityList pieces = OffsetOf(loop, 0.5);
  ASSERT_GE(pieces.size(), 2u);
  ExpectLine(pieces[0], {0, 0.5}, {4.5, 0.5});
  ExpectLine(pieces[1], {5.5, 0.5}, {9.5, 0.5});
  ExpectSoundOffset(pieces, loop, 0.5);
}

TEST(OffsetLoopTest, ABDrawnInOneRunKeepsItsBowlsOutlined) {
  // Up the stem, round the upper bowl, back along the middle bar to the stem, out along it again,
  // round the lower bowl and home, offset by 1 to the left. The outline is the stem, the top, the
  // two bowls meeting where their offsets cross, the bottom and the corner; the bar's two sides
  // keep their distance inside the counters up to where the stem and the bowls come within 1.
  // The turn at the bar's end lies within 1 of the stem and goes.
  const EntityList b = {
      MakeLine({0, 0}, {0, 21}),
      MakeLine({0, 21}, {6, 21}),
      MakeArc(EntityKind::kArcClockwise, {6, 21}, {6, 11}, {6, 16}),
      MakeLine({6, 11}, {0, 11}),
      MakeLine({0, 11}, {7, 11}),
      MakeArc(EntityKind::kArcClockwise, {7, 11}, {7, 0}, {7, 5.5}),
      MakeLine({7, 0}, {0, 0}),
  };
  const EntityList pieces = OffsetOf(b, 1);
  ASSERT_EQ(pieces.size(), 9u);
  ExpectLine(pieces[0], {-1, 0}, {-1, 21});
  ExpectArc(pieces[1], EntityKind::kArcClockwise, {-1, 21}, {0, 22}, {0, 21});
  ExpectLine(pieces[2], {0, 22}, {6, 22});
  EXPECT_EQ(pieces[3].center, (Point{6, 16}));
  EXPECT_NEAR(Distance(pieces[3].end, {6, 16}), 6.0, 1e-9);
  EXPECT_NEAR(Distance(pieces[3].end, {7, 5.5}), 6.5, 1e-9);
  ExpectLine(pieces[4], {6, 10}, {1, 10});
  ExpectLine(pieces[5], {1, 12}, {6, 12});  // the upper bowl comes within 1 beyond x = 6
  EXPECT_EQ(pieces[6].center, (Point{7, 5.5}));
  EXPECT_EQ(pieces[6].start, pieces[3].end);
  ExpectLine(pieces[7], {7, -1}, {0, -1});
  ExpectArc(pieces[8], EntityKind::kArcClockwise, {0, -1}, {-1, 0}, {0, 0});
  EXPECT_EQ(pieces[8].end, pieces[0].start);
  ExpectSoundOffset(pieces, b, 1);
}

TEST(OffsetLoopTest, NeighboursOfAnArcThatVanishesMeetWhereTheyCross) {
  // A V whose tip is rounded by an arc of radius 0.2, offset 0.5 into the V: the arc vanishes
  // and the offsets of the two sides, which cross as an X, are joined at their crossing.
  const double h = 0.2 / std::sqrt(2.0);
  const EntityList v = {
      MakeLine({-3, 3}, {-h, h}),
      MakeArc(EntityKind::kArcCounterClockwise, {-h, h}, {h, h}, {0, 0.2 * std::sqrt(2.0)}),
      MakeLine({h, h}, {3, 3}),
  };
  const EntityList pieces = OffsetOf(v, 0.5);
  ASSERT_EQ(pieces.size(), 2u);
  const Point x{0, 0.5 * std::sqrt(2.0)};
  ExpectPoint(pieces[0].end, x, 1e-9);
  ExpectPoint(pieces[1].start, x, 1e-9);
  ExpectSoundOffset(pieces, v, 0.5);
}

TEST(OffsetLoopTest, AnOffsetThatVanishesEntirelyIsReported) {
  // A U of width 2 offset 1.5 into its bend: every part of the raw offset lies within 1.5 of
  // the other side. A square beside it, a run of its own, still gets its offset.
  EntityList list = Selected({
      MakeLine({-5, 1}, {0, 1}),
      MakeArc(EntityKind::kArcClockwise, {0, 1}, {0, -1}, {0, 0}),
      MakeLine({0, -1}, {-5, -1}),
  });
  const EntityList square = Selected(Polyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}}));
  list.insert(list.end(), square.begin(), square.end());
  const OffsetOutcome outcome = OffsetSelected(list, -1.5);
  EXPECT_EQ(outcome.runs, 2u);
  EXPECT_EQ(outcome.vanished, 1u);
  ASSERT_EQ(list.size(), 7u + 8u);
  for (std::size_t k = 7; k < list.size(); ++k) EXPECT_GE(list[k].start.x, 18.0);
}

// ---- Repairs ---------------------------------------------------------------------------------

TEST(OffsetRepairTest, AVanishedArcLeavesAGapItsNeighboursDoNotCross) {
  // Line east, clockwise half circle of radius 1, line back west; offset 1.5 to the right (into
  // the bend) the arc vanishes. Its neighbours keep their own ends at the gap instead of one being
  // pulled across to the other.
  const EntityList path = {
      MakeLine({-5, 1}, {0, 1}),
      MakeArc(EntityKind::kArcClockwise, {0, 1}, {0, -1}, {0, 0}),
      MakeLine({0, -1}, {-5, -1}),
  };
  const EntityList pieces = OffsetPath(path, -1.5);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectLine(pieces[0], {-5, -0.5}, {0, -0.5});
  ExpectLine(pieces[1], {0, 0.5}, {-5, 0.5});
}

TEST(OffsetRepairTest, AVanishedFirstArcDoesNotSwallowTheRestOfTheRun) {
  // The arc at the head of the run vanishes; every later entity still gives its piece and the
  // corner between them still gets its round join.
  const EntityList path = {
      MakeArc(EntityKind::kArcCounterClockwise, {1, 0}, {0, 1}, {0, 0}),
      MakeLine({0, 1}, {-5, 1}),
      MakeLine({-5, 1}, {-5, 6}),
  };
  const EntityList pieces = OffsetPath(path, 1.5);
  ASSERT_EQ(pieces.size(), 3u);
  ExpectLine(pieces[0], {0, -0.5}, {-5, -0.5});
  ExpectArc(pieces[1], EntityKind::kArcClockwise, {-5, -0.5}, {-6.5, 1}, {-5, 1});
  ExpectLine(pieces[2], {-6.5, 1}, {-6.5, 6});
}

TEST(OffsetRepairTest, NoZeroLengthPieceEntersTheResult) {
  // The 3-4-5 triangle has an inscribed circle of radius 1 about (3, 1): offset inwards by 1,
  // every side shrinks to that point. Open, the middle side does and its neighbours meet there.
  EntityList closed = Selected(Polyline({{0, 0}, {4, 0}, {4, 3}, {0, 0}}));
  OffsetSelected(closed, 1);
  EXPECT_EQ(closed.size(), 3u);

  const EntityList open = OffsetPath(Polyline({{-2, 0}, {4, 0}, {4, 3}, {-4, -3}}), 1);
  ASSERT_EQ(open.size(), 2u);
  ExpectLine(open[0], {-2, 1}, {3, 1});
  EXPECT_EQ(open[1].start, open[0].end);

  // A zero-length piece in the source neither gives a piece nor a false corner.
  EntityList withDot =
      Selected({MakeLine({0, 0}, {10, 0}), MakeLine({10, 0}, {10, 0}), MakeLine({10, 0}, {20, 0})});
  OffsetSelected(withDot, 1);
  ASSERT_EQ(withDot.size(), 5u);
  ExpectLine(withDot[3], {0, 1}, {10, 1});
  ExpectLine(withDot[4], {10, 1}, {20, 1});
  EXPECT_FALSE(withDot[1].selected);

  for (const Entity& e : EntityList(withDot.begin() + 3, withDot.end())) {
    EXPECT_GE(Distance(e.start, e.end), kCoincidence);
  }
}

TEST(OffsetRepairTest, NoNonFiniteCoordinateEntersTheResult) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = 1.5e308;
  EntityList list = Selected({
      MakeLine({0, 0}, {inf, 0}),                                                // unusable
      MakeLine({nan, 1}, {2, 2}),                                                // unusable
      MakeArc(EntityKind::kArcClockwise, {huge, 0}, {0, huge}, {-huge, -huge}),  // radius overflows
      MakeLine({-huge, -huge}, {huge, -huge}),  // the crossings of these overflow
      MakeLine({huge, -huge}, {huge, huge}),
      MakeLine({huge, huge}, {-huge, 0}),
  });
  OffsetSelected(list, 1);
  EXPECT_TRUE(AllFinite(EntityList(list.begin() + 6, list.end())));
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FALSE(list[k].selected);
}

}  // namespace
}  // namespace quillane
