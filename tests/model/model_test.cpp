// Entity lists, the set, and text set in the font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/character_set.h"
#include "model/entity_list.h"
#include "model/text_layout.h"

namespace quillane {
namespace {

Entity Chained(int chain) {
  return MakeLine({0, 0}, {1, 1}, chain);
}

TEST(EntityListTest, NextChainNumber) {
  EXPECT_EQ(NextChainNumber({}), 1);
  EXPECT_EQ(NextChainNumber({Chained(3), Chained(1)}), 4);
  EXPECT_EQ(NextChainNumber({Chained(-5), Chained(-1)}), 1);  // negatives count as 0
}

TEST(EntityListTest, InsertEntityUsesOneBasedPositionsAndClamps) {
  EntityList list = {Chained(1), Chained(2)};
  InsertEntity(list, 0, Chained(10));   // front
  InsertEntity(list, 3, Chained(30));   // the count appends
  InsertEntity(list, 1, Chained(11));   // after the first
  InsertEntity(list, 99, Chained(99));  // past the end appends
  InsertEntity(list, -4, Chained(-4));  // before the start inserts at the front
  std::vector<int> chains;
  for (const Entity& e : list) chains.push_back(e.chain);
  EXPECT_THAT(chains, testing::ElementsAre(-4, 10, 11, 1, 2, 30, 99));
  EXPECT_EQ(EntityAt(list, 0), nullptr);
  EXPECT_EQ(EntityAt(list, 8), nullptr);
  EXPECT_EQ(EntityAt(list, 7)->chain, 99);
}

TEST(EntityListTest, DeselectAllAndChainCount) {
  EntityList list = {Chained(1), Chained(1), Chained(2), Chained(1)};
  for (Entity& e : list) e.selected = true;
  DeselectAll(list);
  for (const Entity& e : list) EXPECT_FALSE(e.selected);
  EXPECT_EQ(CountChains(list), 3u);  // runs, not distinct numbers
  EXPECT_EQ(CountChains({}), 0u);
}

TEST(CharacterSetTest, ClearSetEmptiesEverySlot) {
  CharacterSet set;
  set[0] = {3, {Chained(1)}};
  set[255] = {5, {}};
  ClearSet(set);
  EXPECT_EQ(set, CharacterSet{});
}

TEST(StringToGeometryTest, SetsTextScaledAlongTheBaseline) {
  CharacterSet set;
  Entity stroke = MakeArc(EntityKind::kArcClockwise, {0, 0}, {21, 21}, {21, 0}, 2);
  stroke.selected = true;
  set['A'] = {21, {stroke}};
  set[' '] = {10.5, {}};
  set['Z'] = {0, {MakeLine({0, 0}, {21, 0}, 1)}};

  EntityList out = {Chained(7)};
  StringToGeometry(set, "A A", 2, 3, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], Chained(7));  // appends, never empties
  EXPECT_EQ(out[1].start, (Point{2, 3}));
  EXPECT_EQ(out[1].end, (Point{3, 4}));
  EXPECT_EQ(out[1].center, (Point{3, 3}));
  EXPECT_EQ(out[1].chain, 2);
  EXPECT_TRUE(out[1].selected);
  // "A", then the space moves the pen by half a unit, then "A" again.
  EXPECT_EQ(out[2].start, (Point{3.5, 3}));

  EntityList zero;
  StringToGeometry(set, "ZZ", 0, 0, zero);  // width 0 sets the next character on top
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(zero[0], zero[1]);

  EntityList none;
  StringToGeometry(set, "", 0, 0, none);
  StringToGeometry(set, "\xff", 0, 0, none);  // codes above 127 index the set too
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace quillane
