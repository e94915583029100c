// Chain operations: sorting into chains, reversing, moving the start of a closed chain and
// selecting what is connected.
#include "processing/chains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillane {
namespace {

Entity L(double x1, double y1, double x2, double y2, std::int32_t chain = 0) {
  return MakeLine({x1, y1}, {x2, y2}, chain);
}

std::vector<bool> Flags(const EntityList& list) {
  std::vector<bool> flags;
  for (const Entity& e : list) flags.push_back(e.selected);
  return flags;
}

TEST(ReverseEntityTest, SwapsEndsAndArcSenseKeepingTheRest) {
  Entity line = L(1, 2, 3, 4, 7);
  line.selected = true;
  line.radius = 2.5;
  const Entity reversedLine = ReverseEntity(line);
  EXPECT_EQ(reversedLine.start, (Point{3, 4}));
  EXPECT_EQ(reversedLine.end, (Point{1, 2}));
  EXPECT_EQ(reversedLine.kind, EntityKind::kLine);
  EXPECT_TRUE(reversedLine.selected);
  EXPECT_EQ(reversedLine.chain, 7);
  EXPECT_EQ(reversedLine.radius, 2.5);

  const Entity cw = MakeArc(EntityKind::kArcClockwise, {1, 0}, {0, 1}, {0, 0}, 3);
  const Entity ccw = ReverseEntity(cw);
  EXPECT_EQ(ccw.kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(ccw.start, (Point{0, 1}));
  EXPECT_EQ(ccw.center, (Point{0, 0}));
  EXPECT_EQ(ReverseEntity(ccw), cw);
  Entity segment = L(0, 0, 1, 0);
  segment.kind = EntityKind::kSegmentLine;
  EXPECT_EQ(ReverseEntity(segment).kind, EntityKind::kSegmentLine);
}

TEST(ReverseChainTest, ReversesOrderAndDirectionOfOneChain) {
  EntityList list = {L(9, 9, 8, 8, 1), L(0, 0, 1, 0, 2), L(1, 0, 1, 1, 2), L(1, 1, 0, 1, 2),
                     L(5, 5, 6, 6, 3)};
  list[2].selected = true;
  EXPECT_TRUE(ReverseChain(list, 2));
  EXPECT_EQ(list, (EntityList{L(9, 9, 8, 8, 1), L(0, 1, 1, 1, 2), L(1, 1, 1, 0, 2),
                              L(1, 0, 0, 0, 2), L(5, 5, 6, 6, 3)}));
  EntityList before = list;
  EXPECT_FALSE(ReverseChain(list, 42));
  EXPECT_EQ(list, before);
}

// A stroke of another chain sitting between the chain's entities is neither moved nor turned.
TEST(ReverseChainTest, LeavesOtherChainsInsideTheBlockAlone) {
  EntityList list = {L(0, 0, 1, 0, 1), L(7, 7, 8, 8, 2), L(1, 0, 2, 0, 1)};
  EXPECT_TRUE(ReverseChain(list, 1));
  EXPECT_EQ(list, (EntityList{L(2, 0, 1, 0, 1), L(7, 7, 8, 8, 2), L(1, 0, 0, 0, 1)}));
}

EntityList Square() {
  return {L(9, 9, 9, 8, 1), L(0, 0, 1, 0, 2),    L(1, 0, 1, 1, 2),
          L(1, 1, 0, 1, 2), L(0, 1, 0, 0.01, 2), L(5, 5, 6, 6, 3)};
}

struct MoveStartCase {
  std::string name;
  EntityList input;
  Point pick;
  bool moved;
  EntityList expected;
};

void PrintTo(const MoveStartCase& c, std::ostream* os) {
  *os << c.name;
}

class MoveChainStartTest : public testing::TestWithParam<MoveStartCase> {};

TEST_P(MoveChainStartTest, RotatesOnlyClosedChains) {
  const MoveStartCase& c = GetParam();
  EntityList list = c.input;
  EXPECT_EQ(MoveChainStart(list, c.pick), c.moved);
  EXPECT_EQ(list, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveChainStartTest,
    testing::Values(
        // The square closes within the chain tolerance (its last end is 0.01 off its start).
        MoveStartCase{"SquareThirdLine",
                      Square(),
                      {1.0005, 1},
                      true,
                      {L(9, 9, 9, 8, 1), L(1, 1, 0, 1, 2), L(0, 1, 0, 0.01, 2), L(0, 0, 1, 0, 2),
                       L(1, 0, 1, 1, 2), L(5, 5, 6, 6, 3)}},
        MoveStartCase{"SquareFirstLineAlreadyFirst", Square(), {0, 0}, true, Square()},
        MoveStartCase{"PickMissesEveryStart", Square(), {1.0012, 1}, false, Square()},
        MoveStartCase{"OpenChain",
                      {L(0, 0, 1, 0, 1), L(1, 0, 1, 1, 1), L(1, 1, 0, 1, 1), L(0, 1, 0, 0.02, 1)},
                      {1, 1},
                      false,
                      {L(0, 0, 1, 0, 1), L(1, 0, 1, 1, 1), L(1, 1, 0, 1, 1), L(0, 1, 0, 0.02, 1)}},
        MoveStartCase{"ChainNumberZero",
                      {L(0, 0, 1, 0), L(1, 0, 0, 0)},
                      {1, 0},
                      false,
                      {L(0, 0, 1, 0), L(1, 0, 0, 0)}}),
    [](const auto& info) { return info.param.name; });

TEST(MoveChainStartTest, ClearsTheChainsSelection) {
  EntityList list = Square();
  for (Entity& e : list) e.selected = true;
  ASSERT_TRUE(MoveChainStart(list, {1, 0}));
  EXPECT_EQ(Flags(list), (std::vector<bool>{true, false, false, false, false, true}));
}

// A stroke in mixed directions with a spur, an unrelated stroke, a joint 0.01 apart and a near miss
// (0.02 away).
EntityList Stroke() {
  return {L(5, 5, 6, 5),  L(1, 0, 2, 0),    L(3, 0, 2, 0), L(0, 0, 1, 0.01),
          L(2, 0, 2, -1), L(3.02, 0, 4, 0), L(3, 0, 3, 1)};
}

struct SelectCase {
  std::string name;
  std::vector<bool> before;
  std::ptrdiff_t position;
  bool select;
  std::vector<bool> after;
  std::size_t set;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
  *os << c.name;
}

class SelectChainTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectChainTest, GrowsThroughConnectedEntities) {
  const SelectCase& c = GetParam();
  EntityList list = Stroke();
  for (std::size_t i = 0; i < list.size(); ++i) list[i].selected = c.before[i];
  EXPECT_EQ(SelectChain(list, c.position, c.select), c.set);
  EXPECT_EQ(Flags(list), c.after);
}

const std::vector<bool> kNone(7, false);

INSTANTIATE_TEST_SUITE_P(
    Table, SelectChainTest,
    testing::Values(
        // Growth runs only from the two free ends: the spur at the inner joint (2, 0) is passed.
        SelectCase{"FromTheMiddle", kNone, 2, true, {0, 1, 1, 1, 0, 0, 1}, 4},
        SelectCase{"FromTheFarEnd", kNone, 7, true, {0, 1, 1, 1, 0, 0, 1}, 4},
        SelectCase{"FromTheSpur", kNone, 5, true, {0, 1, 0, 1, 1, 0, 0}, 3},
        SelectCase{"LoneStroke", kNone, 1, true, {1, 0, 0, 0, 0, 0, 0}, 1},
        // Deselecting goes only through selected entities: the unselected spur stops nothing but
        // is not a bridge either, and the far piece stays selected.
        SelectCase{"DeselectLeavesUnselectedAlone",
                   {0, 1, 1, 0, 0, 1, 1},
                   3,
                   false,
                   {0, 0, 0, 0, 0, 1, 0},
                   3},
        SelectCase{"DeselectStopsAtAnUnselectedGap",
                   {1, 1, 0, 1, 1, 1, 1},
                   4,
                   false,
                   {1, 0, 0, 0, 0, 1, 1},
                   3},
        SelectCase{"OutsideTheList", kNone, 8, true, kNone, 0},
        SelectCase{"PositionZero", kNone, 0, true, kNone, 0}),
    [](const auto& info) { return info.param.name; });

TEST(ReChainGeometryTest, SortsOnlyTheRangeAndNumbersFromOne) {
  EntityList list = {L(9, 9, 8, 8, 5), L(2, 0, 3, 0, 5), L(1, 0, 2, 0, 6), L(0, 0, 1, 0, 7),
                     L(7, 7, 6, 6, 9)};
  const ReChainResult result = ReChainGeometry(list, 2, 4);
  EXPECT_FALSE(result.Failed());
  EXPECT_EQ(result.chains, 1);
  EXPECT_EQ(list, (EntityList{L(9, 9, 8, 8, 5), L(0, 0, 1, 0, 1), L(1, 0, 2, 0, 1),
                              L(2, 0, 3, 0, 1), L(7, 7, 6, 6, 9)}));
}

// Entities that arrive selected are sorted like the rest: none is dropped or duplicated.
TEST(ReChainGeometryTest, SelectedEntitiesAreSortedToo) {
  EntityList list = {L(0, 0, 1, 0), L(5, 5, 6, 6), L(2, 0, 1, 0)};
  list[1].selected = true;
  list[2].selected = true;
  EXPECT_EQ(ReChainGeometry(list, 1, 3).chains, 2);
  EXPECT_EQ(list, (EntityList{L(0, 0, 1, 0, 1), L(1, 0, 2, 0, 1), L(5, 5, 6, 6, 2)}));
}

TEST(ReChainGeometryTest, ShortRangesAreLeftAlone) {
  const EntityList input = {L(5, 5, 6, 6, 4), L(0, 0, 1, 0, 8)};
  for (const auto& [first, last] :
       std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 1}, {3, 9}}) {
    EntityList list = input;
    list[0].selected = true;
    const ReChainResult result = ReChainGeometry(list, first, last);
    EXPECT_EQ(result.chains, 0);
    EXPECT_TRUE(list[0].selected);
    list[0].selected = false;
    EXPECT_EQ(list, input);
  }
}

// Growth tries the tail before the head, entity by entity in list order: the second entity is put
// before the first, the loop then closes at (0, 1) and a branch there still joins the chain.
TEST(ReChainGeometryTest, ClosedLoopThenBranchAtTheJoint) {
  EntityList list = {L(0, 0, 1, 0), L(0, 1, 0, 0),  L(1, 0, 1, 1),
                     L(1, 1, 0, 1), L(0, 1, -1, 2), L(0, 0, -1, -1)};
  EXPECT_EQ(ReChainGeometry(list, 1, 6).chains, 2);
  EXPECT_EQ(list, (EntityList{L(0, 1, 0, 0, 1), L(0, 0, 1, 0, 1), L(1, 0, 1, 1, 1),
                              L(1, 1, 0, 1, 1), L(0, 1, -1, 2, 1), L(0, 0, -1, -1, 2)}));
}

}  // namespace
}  // namespace quillane
