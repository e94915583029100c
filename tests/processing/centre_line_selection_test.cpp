// The Centre Lines tool's work on a drawing: which selected entities make an outline, what takes
// their place, and what is left alone.
#include "processing/centre_line_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quillane {
namespace {

Entity Selected(Entity e) {
  e.selected = true;
  return e;
}

// A bar 1.5 wide from (10, 0) to (10, 12), as four loose lines in a jumbled order, one reversed,
// none of them chained: the way a drawing's lines arrive.
EntityList LooseBarOutline() {
  return {Selected(MakeLine({10.75, 12}, {9.25, 12})), Selected(MakeLine({9.25, 0}, {10.75, 0})),
          Selected(MakeLine({9.25, 0}, {9.25, 12})),  // runs against the others
          Selected(MakeLine({10.75, 0}, {10.75, 12}))};
}

double FarthestFromX(const EntityList& list, double x) {
  double farthest = 0;
  for (const Entity& e : list) {
    farthest = std::max({farthest, std::fabs(e.start.x - x), std::fabs(e.end.x - x)});
  }
  return farthest;
}

TEST(CentreLineSelection, LooseLinesOfAnOutlineBecomeOneStrokeAndTheRestStays) {
  EntityList list = LooseBarOutline();
  const Entity other = MakeLine({0, 0}, {3, 3}, 7);              // not selected: untouched
  const Entity loose = Selected(MakeLine({20, 0}, {24, 0}, 2));  // selected, closes nothing
  list.insert(list.begin() + 1, other);
  list.push_back(loose);

  const CentreLineReplacement result = ReplaceSelectedLoopsByCentreLines(list);
  EXPECT_EQ(result.loops, 1u);
  EXPECT_EQ(result.strokes, 1u);
  EXPECT_EQ(result.leftOpen, 1u);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], other);  // what stays keeps its order and its flags, in front
  EXPECT_EQ(list[1], loose);
  const EntityList strokes(list.begin() + 2, list.end());
  EXPECT_LT(FarthestFromX(strokes, 10.0), 0.05);
  double low = 99, high = -99;
  for (const Entity& e : strokes) {
    EXPECT_FALSE(e.selected);
    EXPECT_EQ(e.chain, 8);  // after the drawing's highest chain
    low = std::min({low, e.start.y, e.end.y});
    high = std::max({high, e.start.y, e.end.y});
  }
  // A square-cut bar's stroke runs out to its ends.
  EXPECT_NEAR(low, 0.0, 0.1);
  EXPECT_NEAR(high, 12.0, 0.1);
}

TEST(CentreLineSelection, TwoCirclesOfARingGiveTheMiddleCircle) {
  // Full circles close on themselves: an annulus between radius 4 and 5.5 around (3, 3).
  const auto circle = [](double r) {
    Entity e = MakeArc(EntityKind::kArcCounterClockwise, {3 + r, 3}, {3 + r, 3}, {3, 3});
    e.radius = r;
    return Selected(e);
  };
  EntityList list{circle(4.0), circle(5.5)};
  const CentreLineReplacement result = ReplaceSelectedLoopsByCentreLines(list);
  EXPECT_EQ(result.loops, 2u);
  EXPECT_EQ(result.strokes, 1u);
  ASSERT_FALSE(list.empty());
  for (const Entity& e : list) {
    EXPECT_NEAR(std::hypot(e.start.x - 3, e.start.y - 3), 4.75, 0.05);
  }
}

TEST(CentreLineSelection, NothingClosedLeavesTheDrawingAlone) {
  EntityList unselected = LooseBarOutline();
  for (Entity& e : unselected) e.selected = false;
  EntityList open = LooseBarOutline();
  open.pop_back();  // one side missing: no loop
  for (EntityList* list : {&unselected, &open}) {
    const EntityList before = *list;
    const CentreLineReplacement result = ReplaceSelectedLoopsByCentreLines(*list);
    EXPECT_EQ(result.loops, 0u);
    EXPECT_EQ(*list, before);
  }
}

}  // namespace
}  // namespace quillane
