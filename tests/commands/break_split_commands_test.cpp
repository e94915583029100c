// Break, Split and Break Arcs as the user drives them: pieces in place and selected or not, one
// history step each, the Arc Resolution of the chords, and a running command kept sound.
#include "draw_fixture.h"
#include "geometry/arc_fitting.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

Entity Selected(Entity e) {
  e.selected = true;
  return e;
}

class BreakSplitTest : public DrawTest {
 protected:
  void Use(EntityList list) {
    host.entities = std::move(list);
    host.lastRecorded = host.entities;
  }
};

TEST_F(BreakSplitTest, BreakHalvesTheSelectionInPlaceAsOneStep) {
  Use({Selected(MakeLine({0, 0}, {10, 0}, 1)), MakeLine({0, 1}, {10, 1}, 2),
       Selected(MakeLine({0, 2}, {0.09, 2}, 3)), Selected(MakeLine({0, 3}, {0.11, 3}, 4))});
  engine.ExecuteTool("tlToolsBreak");
  ASSERT_EQ(host.entities.size(), 6u);
  EXPECT_EQ(host.entities[0], Selected(MakeLine({0, 0}, {5, 0}, 1)));
  EXPECT_EQ(host.entities[1], Selected(MakeLine({5, 0}, {10, 0}, 1)));
  EXPECT_EQ(host.entities[3], Selected(MakeLine({0, 2}, {0.09, 2}, 3)));  // 0.09: left whole
  EXPECT_EQ(host.entities[4].end, (Point{0.055, 3}));                     // 0.11: halved
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 60);
  EXPECT_TRUE(host.editFlag);

  host.entities = {Selected(MakeLine({0, 2}, {0.09, 2}))};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("miToolsBreak");
  EXPECT_EQ(host.steps.size(), 1u);  // nothing to halve: no step
}

// Break while Fillet waits for its radius: both picks are halved, and the picks follow their
// first halves, so the fillet rounds the corner of the halves that meet there.
TEST_F(BreakSplitTest, BreakDuringACommandKeepsItsPicksOnTheirEntities) {
  Use({MakeLine({0, 0}, {10, 0}), MakeLine({0, 0}, {0, 10})});
  engine.ExecuteTool("tlToolsFillet");
  Type({"4,0", "0,4"});
  engine.ExecuteTool("tlToolsBreak");
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_EQ(engine.State().pickedEntities, (std::vector<std::ptrdiff_t>{1, 3}));
  EXPECT_TRUE(engine.State().commandActive);
  Type({"1,3"});
  ASSERT_EQ(host.entities.size(), 5u);
  EXPECT_EQ(host.entities[0].start, (Point{1, 0}));
  EXPECT_EQ(host.entities[0].end, (Point{5, 0}));
  EXPECT_EQ(host.entities[1].center, (Point{1, 1}));
  EXPECT_EQ(host.entities[3].start, (Point{0, 1}));
  ASSERT_EQ(host.steps.size(), 2u);
  EXPECT_EQ(host.steps[0].first, 60);
  EXPECT_EQ(host.steps[1].first, 69);
}

// What a running command did before Break stays its own step, under its own label.
TEST_F(BreakSplitTest, BreakAfterTrimsRecordsTheTrimsFirst) {
  Use({MakeLine({5, -5}, {5, 5}), MakeLine({0, 0}, {10, 0})});
  engine.ExecuteTool("tlToolsTrim");
  Type({"5,-4", "8,0"});
  engine.ExecuteTool("tlToolsBreak");  // halves the selected cutter
  ASSERT_EQ(host.steps.size(), 2u);
  EXPECT_EQ(host.steps[0].first, 65);
  EXPECT_EQ(host.steps[0].second[1].end, (Point{5, 0}));
  EXPECT_EQ(host.steps[1].first, 60);
  EXPECT_TRUE(engine.State().commandActive);
}

TEST_F(BreakSplitTest, SplitOfALineCutsAtTheFootAndClearsTheSelection) {
  Use({Selected(MakeLine({0, 0}, {10, 0}, 3)), MakeLine({0, 5}, {1, 5}, 4)});
  engine.ExecuteTool("tlToolsSplit");
  EXPECT_EQ(host.prompt, " Click the location to split at");  // the selected entity, pre-picked
  Type({"12,1"});                                             // beyond the end: keeps waiting
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_EQ(host.entities.size(), 2u);
  Type({"4,3"});
  ASSERT_EQ(host.entities.size(), 3u);
  EXPECT_EQ(host.entities[0], MakeLine({0, 0}, {4, 0}, 3));
  EXPECT_EQ(host.entities[1], MakeLine({4, 0}, {10, 0}, 3));
  EXPECT_EQ(host.entities[2], MakeLine({0, 5}, {1, 5}, 4));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 62);
}

// A circle picked at its start, split at a point turned with Shift about its centre: two arcs
// that meet at that point and at the start.
TEST_F(BreakSplitTest, SplitOfACircleMakesTwoArcsCoveringIt) {
  const Entity circle = MakeArc(kCw, {5, 0}, {5, 0}, {0, 0}, 2);
  Use({circle});
  engine.ExecuteTool("tlToolsSplit");
  EXPECT_EQ(host.prompt, " Click an entity to split");
  Click(engine, host, {5, 0.2});
  EXPECT_EQ(host.prompt, " Click the location to split at");
  Click(engine, host, {5, 0.2});  // at the start itself: nothing to cut off
  EXPECT_EQ(host.entities.size(), 1u);
  Click(engine, host, {-1, 3.4}, kLeftButton, kShiftKey);  // ortho 90° about the centre
  ASSERT_EQ(host.entities.size(), 2u);
  ExpectNear(host.entities[0].end, {0, 5});
  EXPECT_EQ(host.entities[0].start, circle.start);
  EXPECT_EQ(host.entities[1].start, host.entities[0].end);
  EXPECT_EQ(host.entities[1].end, circle.start);
  EXPECT_FALSE(host.entities[0].selected);
}

struct BreakArcsCase {
  int arcResolution;
  double chordHeight;
};

class BreakArcsTest : public BreakSplitTest, public testing::WithParamInterface<BreakArcsCase> {};

TEST_P(BreakArcsTest, SelectedArcsBecomeChordsAtTheEndOfTheList) {
  host.settings.general.arcResolution = GetParam().arcResolution;
  const Entity line = Selected(MakeLine({0, 0}, {1, 0}, 1));
  const Entity arc = Selected(MakeArc(kCcw, {5, 0}, {0, 5}, {0, 0}, 2));
  const Entity other = MakeArc(kCcw, {3, 0}, {0, 3}, {0, 0}, 3);
  Use({arc, line, other});
  engine.ExecuteTool("tlToolsBreakArc");
  EntityList expected = {line, other};
  ArcToSegments(expected, ToArcRecord(arc), GetParam().chordHeight);
  EXPECT_EQ(host.entities, expected);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 61);
}

// Arc Resolution 100 asks for the finest chords, 0 for the coarsest.
INSTANTIATE_TEST_SUITE_P(Table, BreakArcsTest,
                         testing::Values(BreakArcsCase{100, 0.001}, BreakArcsCase{90, 0.01},
                                         BreakArcsCase{0, 0.1}));

TEST_F(BreakSplitTest, BreakArcsEndsARunningCommandOnlyWhenItBreaksSomething) {
  Use({Selected(MakeLine({0, 0}, {1, 0}))});
  engine.ExecuteTool("tlDrawLine");
  engine.ExecuteTool("tlToolsBreakArc");  // no selected arc
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());

  Type({"0,5", "3,5"});
  host.entities.push_back(Selected(MakeArc(kCw, {1, 0}, {1, 0}, {0, 0}, 9)));
  engine.ExecuteTool("tlToolsBreakArc");
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 2u);
  EXPECT_EQ(host.steps[0].first, 10);  // the Line run, recorded as itself
  EXPECT_EQ(host.steps[1].first, 61);
}

}  // namespace
}  // namespace quillane
