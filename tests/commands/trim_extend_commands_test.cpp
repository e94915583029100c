// Trim and Extend as the user drives them: the cutting entity and its pre-pick, repeated trims with
// the piece inserted after its entity, the end Extend moves with its snap, ortho and preview.
#include <cmath>

#include "draw_fixture.h"

namespace quillane {
namespace {

class TrimCommandTest : public DrawTest {
 protected:
  void Start(EntityList list) {
    host.entities = std::move(list);
    host.lastRecorded = host.entities;
    engine.ExecuteTool("tlToolsTrim");
  }
};

TEST_F(TrimCommandTest, CutsEveryClickedEntityWithOneCutterAsOneStep) {
  Start({MakeLine({5, -5}, {5, 5}, 1), MakeLine({0, 0}, {10, 0}, 2), MakeLine({0, 2}, {10, 2}, 3)});
  EXPECT_EQ(host.prompt, " Click an entity to cut at");
  Click(engine, host, {15, 15});  // nothing there
  EXPECT_EQ(engine.State().pickStage, 0);
  Type({"5,-4"});
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(host.prompt, " Click the entity to trim on the side to remove");
  Type({"8,0", "2,2"});
  EXPECT_EQ(host.entities[1], MakeLine({0, 0}, {5, 0}, 2));
  EXPECT_EQ(host.entities[2], MakeLine({5, 2}, {10, 2}, 3));
  EXPECT_TRUE(engine.State().commandActive);  // trims until ended
  engine.EscapePressed();
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 65);
}

TEST_F(TrimCommandTest, ASingleSelectedEntityIsTheCutterOtherwiseTheSelectionClears) {
  EntityList list = {MakeLine({5, -5}, {5, 5}), MakeLine({0, 0}, {10, 0})};
  list[0].selected = true;
  Start(list);
  EXPECT_EQ(host.prompt, " Click the entity to trim on the side to remove");
  Type({"8,0"});
  EXPECT_EQ(host.entities[1], MakeLine({0, 0}, {5, 0}));

  list[1].selected = true;  // two selected: no cutter yet, and nothing stays selected
  Start(list);
  EXPECT_EQ(host.prompt, " Click an entity to cut at");
  EXPECT_FALSE(host.entities[0].selected);
  EXPECT_FALSE(host.entities[1].selected);
}

TEST_F(TrimCommandTest, TheCutterItselfIsNeverTrimmed) {
  Start({MakeLine({5, -5}, {5, 5}), MakeLine({0, 0}, {10, 0})});
  Type({"5,-4", "5,4"});
  Entity cutter = MakeLine({5, -5}, {5, 5});
  cutter.selected = true;
  EXPECT_EQ(host.entities[0], cutter);
  EXPECT_EQ(host.entities[1], MakeLine({0, 0}, {10, 0}));
  EXPECT_EQ(host.message, "The cutting entity cannot trim itself");
  EXPECT_TRUE(engine.State().commandActive);
}

// The circle about (5, 0) of radius 2 cuts the middle out of the line before it in the list; the
// piece goes in right after the line, and the next trim still cuts with the circle.
TEST_F(TrimCommandTest, AMiddlePieceGoesInAfterItsEntityAndTheCutterIsKept) {
  const Entity circle = MakeArc(EntityKind::kArcClockwise, {7, 0}, {7, 0}, {5, 0}, 4);
  Start({MakeLine({0, 0}, {10, 0}, 1), MakeLine({0, -1}, {10, -1}, 2), circle});
  Type({"5,2", "5,0"});
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_EQ(host.entities[0], MakeLine({0, 0}, {3, 0}, 1));
  EXPECT_EQ(host.entities[1], MakeLine({7, 0}, {10, 0}, 1));
  EXPECT_EQ(engine.State().pickedEntities.front(), 4);
  Type({"9,-1"});
  ExpectNear(host.entities[2].start, {0, -1});
  ExpectNear(host.entities[2].end, {5 + std::sqrt(3.0), -1});
  EXPECT_EQ(host.entities[3].center, circle.center);
}

class ExtendCommandTest : public DrawTest {
 protected:
  void Start(EntityList list) {
    host.entities = std::move(list);
    host.lastRecorded = host.entities;
    engine.ExecuteTool("tlToolsExtend");
  }
};

TEST_F(ExtendCommandTest, TheNearerEndGoesToTheFootOfTheTypedPoint) {
  EntityList list = {MakeLine({0, 0}, {4, 0}, 2), MakeLine({-9, -9}, {-8, -9})};
  list[1].selected = true;
  Start(list);
  EXPECT_FALSE(host.entities[1].selected);
  EXPECT_EQ(host.prompt, " Click an entity to extend");
  Type({"3.6,0"});
  EXPECT_EQ(host.prompt, " New entity end point");
  Type({"7,2"});
  // The pick's selection mark goes with the command.
  EXPECT_EQ(host.entities[0], MakeLine({0, 0}, {7, 0}, 2));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 64);
}

TEST_F(ExtendCommandTest, BehindTheOtherEndTheLineTurnsRoundButNeverShrinksToNothing) {
  Start({MakeLine({0, 0}, {4, 0})});
  Type({"3.6,0", "0,3"});  // the foot is the start itself
  EXPECT_EQ(host.message, "The end would fall on the other end");
  EXPECT_TRUE(engine.State().commandActive);
  Type({"-3,1"});
  EXPECT_EQ(host.entities[0].end, (Point{-3, 0}));
  EXPECT_EQ(host.entities[0].start, (Point{0, 0}));
}

// The line stops short of the upright; once picked, its whole line meets the upright at (7, 0),
// which object snap offers although the line itself is out of its reach.
TEST_F(ExtendCommandTest, ObjectSnapOffersWhereTheWholeLineMeetsANeighbour) {
  Start({MakeLine({0, 0}, {4, 0}), MakeLine({7, -1}, {7, 3})});
  Click(engine, host, {3.6, 0});
  const Overlay previewed = PreviewThenClick({7.2, 0.2});
  ASSERT_EQ(previewed.markers.size(), 1u);
  EXPECT_EQ(previewed.markers[0].tag, "Int");
  ExpectNear(host.entities[0].end, {7, 0});
  ASSERT_EQ(previewed.lines.size(), 1u);
  EXPECT_EQ(previewed.lines[0].from, host.entities[0].start);
  EXPECT_EQ(previewed.lines[0].to, host.entities[0].end);
}

// A quarter arc of radius 5: its end slides round the circle, turned with Shift to the ortho
// angle about the centre; the preview draws the arc the click makes.
TEST_F(ExtendCommandTest, AnArcEndKeepsTheRadiusAndTurnsWithShift) {
  host.settings.general.orthoAngle = 45;
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {5, 0}, {0, 5}, {0, 0});
  Start({arc});
  Click(engine, host, {0.4, 5});
  const Overlay previewed = PreviewThenClick({-3, 4.2}, kShiftKey);
  const Entity& extended = host.entities[0];
  ExpectNear(extended.end, {-5 * std::sqrt(0.5), 5 * std::sqrt(0.5)});
  EXPECT_EQ(extended.start, arc.start);
  EXPECT_EQ(extended.center, arc.center);
  ASSERT_EQ(previewed.arcs.size(), 1u);
  EXPECT_EQ(previewed.arcs[0].arc, ToArcRecord(extended));
}

}  // namespace
}  // namespace quillane
