// Join and Fillet as the user drives them: the picks, the meeting point, the radius from a click
// or typed, the candidate nearest the pointer, refusals that say why, and the fillet preview.
#include <cmath>

#include "draw_fixture.h"

namespace quillane {
namespace {

constexpr EntityKind kCw = EntityKind::kArcClockwise;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise;

class MeetCommandTest : public DrawTest {
 protected:
  void Start(const char* tool, EntityList list) {
    host.entities = std::move(list);
    host.lastRecorded = host.entities;
    engine.ExecuteTool(tool);
  }
  // Ended without a change and without a step.
  void ExpectNothingChanged(const EntityList& before) {
    EXPECT_EQ(FakeHost::Unselected(host.entities), FakeHost::Unselected(before));
    EXPECT_TRUE(host.steps.empty());
  }
};

TEST_F(MeetCommandTest, JoinOfTwoLinesEndsAtTheSecondPick) {
  Start("tlToolsJoin", {MakeLine({0, 0}, {10, 0}, 1), MakeLine({5, -5}, {5, 5}, 2)});
  EXPECT_EQ(host.prompt, " Click first entity to join");
  Type({"2,0"});
  EXPECT_EQ(host.prompt, " Click second entity to join");
  Type({"5,4"});
  // The picks were marked by selecting them; the marks go with the command.
  EXPECT_EQ(host.entities[0], MakeLine({0, 0}, {5, 0}, 1));
  EXPECT_EQ(host.entities[1], MakeLine({5, 0}, {5, 5}, 2));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 63);
}

// A line pointing at a circle: the third click chooses the meeting point, the circle stays whole.
TEST_F(MeetCommandTest, JoinWithACircleTakesTheMeetingPointNearTheThirdClick) {
  const Entity circle = MakeArc(kCcw, {7, 0}, {7, 0}, {6, 0}, 2);
  Start("tlToolsJoin", {MakeLine({0, 0}, {3, 0}, 1), circle});
  Type({"2.5,0", "6,1"});
  EXPECT_EQ(host.prompt, " Click near the desired intersection point");
  Type({"7.4,0.5"});
  ExpectNear(host.entities[0].end, {7, 0});
  EXPECT_EQ(host.entities[1], circle);
  EXPECT_EQ(host.steps.size(), 1u);
}

struct RefusalCase {
  const char* tool;
  EntityList list;
  std::vector<const char*> typed;
  const char* message;
  bool stillRunning;  // Fillet keeps waiting; Join ends
};

class MeetRefusalTest : public MeetCommandTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(MeetRefusalTest, ChangesNothingAndSaysWhy) {
  const RefusalCase& c = GetParam();
  Start(c.tool, c.list);
  for (const char* line : c.typed) TypeLine(engine, line);
  EXPECT_EQ(host.message, c.message);
  EXPECT_EQ(engine.State().commandActive, c.stillRunning);
  ExpectNothingChanged(c.list);
}

const EntityList kParallel = {MakeLine({0, 0}, {10, 0}), MakeLine({0, 2}, {10, 2})};
const EntityList kConcentric = {MakeArc(kCw, {5, 0}, {5, 0}, {0, 0}),
                                MakeArc(kCw, {3, 0}, {3, 0}, {0, 0})};
const EntityList kCorner = {MakeLine({0, 0}, {10, 0}), MakeLine({0, 0}, {0, 10})};

INSTANTIATE_TEST_SUITE_P(
    Table, MeetRefusalTest,
    testing::Values(
        RefusalCase{"tlToolsJoin",
                    kParallel,
                    {"5,0", "5,2"},
                    "The lines are parallel: they never meet",
                    false},
        RefusalCase{
            "tlToolsJoin", kParallel, {"5,0", "6,0"}, "Pick a second, different entity", false},
        RefusalCase{"tlToolsJoin",
                    kConcentric,
                    {"5,0", "3,0", "4,0"},
                    "The circles are concentric: they never meet",
                    false},
        RefusalCase{"tlToolsFillet",
                    kParallel,
                    {"5,0", "5,2", "5,1"},
                    "The lines are parallel: they never meet",
                    true},
        RefusalCase{"tlToolsFillet",
                    kParallel,
                    {"5,0", "5,2", "R0.5"},
                    "The lines are parallel: they never meet",
                    true},
        RefusalCase{
            "tlToolsFillet", kCorner, {"5,0", "6,0"}, "Pick a second, different entity", true},
        RefusalCase{"tlToolsFillet",
                    kConcentric,
                    {"5,0", "3,0", "R1"},
                    "The circles are concentric: they never meet",
                    true},
        // A click on an entity shows a radius of 0; a radius as long as the lines would leave
        // each of them as a point.
        RefusalCase{"tlToolsFillet",
                    kCorner,
                    {"9,0", "0,9", "4,0"},
                    "The fillet radius must be greater than 0",
                    true},
        RefusalCase{"tlToolsFillet",
                    kCorner,
                    {"9,0", "0,9", "R10"},
                    "That would leave a piece of no length",
                    true}),
    [](const auto& info) { return std::to_string(info.index); });

// The lines from (0, 0) to (10, 0) and (0, 10), picked near their far ends in that order, and a
// click at (1, 3): the radius is 1, the lines start at (1, 0) and (0, 1), and a clockwise quarter
// arc about (1, 1) from (1, 0) to (0, 1) goes in after the earlier line in the list, in its stroke.
TEST_F(MeetCommandTest, FilletOfACornerByAClick) {
  Start("tlToolsFillet", {MakeLine({-9, -9}, {-8, -9}, 5), MakeLine({0, 0}, {0, 10}, 2),
                          MakeLine({0, 0}, {10, 0}, 1)});
  Type({"9,0"});
  EXPECT_EQ(host.prompt, " Click second entity to fillet");
  Type({"0,9"});
  EXPECT_EQ(host.prompt, " Click at desired fillet radius, or enter [r]adius:  ");
  const Overlay previewed = PreviewThenClick({1, 3});
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_EQ(host.entities[1], MakeLine({0, 1}, {0, 10}, 2));
  const Entity& arc = host.entities[2];
  EXPECT_EQ(arc.kind, kCw);
  ExpectNear(arc.start, {1, 0});
  ExpectNear(arc.end, {0, 1});
  EXPECT_EQ(arc.center, (Point{1, 1}));
  EXPECT_EQ(arc.chain, 2);
  EXPECT_EQ(host.entities[3], MakeLine({1, 0}, {10, 0}, 1));
  ASSERT_EQ(previewed.arcs.size(), 1u);
  EXPECT_EQ(previewed.arcs[0].arc, ToArcRecord(arc));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 69);
}

struct TypedRadiusCase {
  Point pointer;
  Point center;
};

class TypedRadiusTest : public MeetCommandTest,
                        public testing::WithParamInterface<TypedRadiusCase> {};

// Two lines crossing at the origin, picked on the left and upper arms; a typed R2 takes the
// candidate nearest wherever the pointer rests.
TEST_P(TypedRadiusTest, TakesTheCandidateNearestThePointer) {
  Start("tlToolsFillet", {MakeLine({-10, 0}, {10, 0}), MakeLine({0, -10}, {0, 10})});
  Type({"-8,0", "0,8"});
  engine.MouseMove(At(host, GetParam().pointer, 0));
  Type({"R2"});
  ASSERT_EQ(host.entities.size(), 3u);
  EXPECT_EQ(host.entities[1].center, GetParam().center);
  EXPECT_NEAR(Distance(host.entities[1].center, host.entities[1].start), 2, 1e-12);
  EXPECT_FALSE(engine.State().commandActive);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedRadiusTest,
                         testing::Values(TypedRadiusCase{{-3, 4}, {-2, 2}},
                                         TypedRadiusCase{{4, -3}, {2, -2}},
                                         TypedRadiusCase{{5, 1}, {2, 2}}));

TEST_F(MeetCommandTest, AFailedRadiusWaitsForAnother) {
  Start("tlToolsFillet", kCorner);
  engine.MouseMove(At(host, {3, 3}, 0));
  Type({"9,0", "0,9", "R10"});
  EXPECT_EQ(host.prompt, " Click at desired fillet radius, or enter [r]adius:  ");
  Type({"R2"});
  ASSERT_EQ(host.entities.size(), 3u);
  EXPECT_EQ(host.entities[0].start, (Point{2, 0}));
  EXPECT_EQ(host.entities[2].start, (Point{0, 2}));
}

}  // namespace
}  // namespace quillane
