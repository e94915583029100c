// Selection: the pick under the pointer, click selection with each modifier, enclosing and
// crossing windows, Select All, Select Chain, and the entity information band.
#include "commands/selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/entity_info.h"
#include "engine_helpers.h"

namespace quillane {
namespace {

// Fixture for the selection tests: each test gets a fresh FakeHost with the window set in SetUp,
// and Selected() reads back every entity's flag.
class SelectionTest : public ::testing::Test {
 protected:
  // Tests that call PickEntity directly pass the same 0.125 units per pixel, so their pixel counts
  // match what ClickSelect sees through the host.
  void SetUp() override {
    // 0.125 units per pixel, exact in binary: the pick aperture is exactly 1 unit.
    host.SetWindow(-12.5, -12.5, 25, 25);
  }

  // Copies each entity's selected flag in list order, so a whole selection can be checked against
  // one vector literal.
  std::vector<bool> Selected() const {
    std::vector<bool> flags;
    for (const Entity& e : host.entities) flags.push_back(e.selected);
    return flags;
  }

  FakeHost host;
};

TEST_F(SelectionTest, PickTakesTheNearestAndTheLaterOfEqualOnes) {
  const EntityList lines = {MakeLine({0, 0}, {10, 0}), MakeLine({0, 0}, {10, 0}),
                            MakeLine({0, 0.5}, {10, 0.5})};
  EXPECT_EQ(PickEntity(lines, {5, 0.1}, 0.125), 2);
  EXPECT_EQ(PickEntity(lines, {5, 0.4}, 0.125), 3);
  // An empty list gives 0, while a miss in a non-empty list gives -1 (as in the next test), so the
  // two results stay distinct.
  EXPECT_EQ(PickEntity({}, {5, 0.1}, 0.125), 0);
}

TEST_F(SelectionTest, PickApertureIsEightPixels) {
  const EntityList lines = {MakeLine({-5, 0}, {5, 0})};
  // Eight pixels is exactly 1 unit and still hits, so the aperture bound includes equality; nine
  // pixels (1.125) misses.
  EXPECT_EQ(PickEntity(lines, {0, 8 * 0.125}, 0.125), 1);
  EXPECT_EQ(PickEntity(lines, {0, 9 * 0.125}, 0.125), -1);
  // Beyond the end the distance is to the end point.
  EXPECT_EQ(PickEntity(lines, {5.9, 0}, 0.125), 1);
  // (5.9, 0) is 0.9 from the end (5, 0) and hits, but (5.8, 0.8) is sqrt(0.64 + 0.64) ≈ 1.131 away
  // and misses.
  EXPECT_EQ(PickEntity(lines, {5.8, 0.8}, 0.125), -1);
}

TEST_F(SelectionTest, PickMeasuresArcsOnTheirSweepOnly) {
  // The upper half of the circle of radius 2 about the origin.
  const EntityList arcs = {MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {-2, 0}, {0, 0})};
  EXPECT_EQ(PickEntity(arcs, {0, 2.9}, 0.125), 1);
  // (0, -2.5) is only 0.5 from the full circle, but the lower half is not swept; the nearest arc
  // points are the ends, sqrt(4 + 6.25) ≈ 3.2 away, so it misses. (0, 2.9) is 0.9 from the top and
  // hits.
  EXPECT_EQ(PickEntity(arcs, {0, -2.5}, 0.125), -1);
}

TEST_F(SelectionTest, AClickNineOrEightPixelsAway) {
  host.entities = {MakeLine({-5, 0}, {5, 0})};
  host.entities[0].selected = true;
  // Nine pixels away is a plain miss: it clears the earlier selection and blanks the info band.
  ClickSelect(host, {0, 9 * 0.125}, 0);
  EXPECT_FALSE(host.entities[0].selected);
  EXPECT_EQ(host.info[InfoBox::kStart], "");
  // Exactly eight pixels hits, selects the line and fills both the message and the start box.
  ClickSelect(host, {0, 8 * 0.125}, 0);
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(host.message, "Element Index  1");
  EXPECT_EQ(host.info[InfoBox::kStart], "-5.000, 0.000");
}

TEST_F(SelectionTest, AMissWithAModifierChangesNothing) {
  host.entities = {MakeLine({-5, 0}, {5, 0})};
  host.entities[0].selected = true;
  for (int shift : {kShiftKey, kCtrlKey, kAltKey}) {
    // (0, 5) is 40 pixels from the line. The loop variable holds each modifier in turn, and none
    // of them touches the selection on a miss, unlike the plain miss above.
    ClickSelect(host, {0, 5}, shift);
    EXPECT_TRUE(host.entities[0].selected) << shift;
  }
}

TEST_F(SelectionTest, APlainClickSelectsOnlyThePickedEntity) {
  host.entities = {MakeLine({0, 0}, {1, 0}), MakeLine({0, 3}, {1, 3}), MakeLine({0, 6}, {1, 6})};
  host.entities[0].selected = true;
  // A plain click replaces the selection: entity 1, selected beforehand, is cleared.
  ClickSelect(host, {0.5, 3}, 0);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(host.message, "Element Index  2");
}

TEST_F(SelectionTest, ShiftClickGrowsAndShrinksTheConnectedPath) {
  host.entities = {MakeLine({0, 0}, {2, 0}, 1), MakeLine({2, 0}, {2, 2}, 7),
                   MakeLine({2, 2}, {4, 2}, 3), MakeLine({6, 6}, {8, 6}, 1)};
  host.message = "before";
  ClickSelect(host, {2, 1}, kShiftKey);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(host.message, "before");
  EXPECT_EQ(host.info[InfoBox::kStart], "2.000, 0.000");
  // Shift-clicking an already selected entity of the path deselects the whole path.
  ClickSelect(host, {2, 1}, kShiftKey);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SelectionTest, AltClickSelectsBackToThePreviousSelection) {
  // Lines at y = 0, 2, …, 16; the click at y 12 is the seventh. Entities 3 to 7 inclusive end up
  // selected.
  for (int i = 0; i < 9; ++i) host.entities.push_back(MakeLine({0, 2.0 * i}, {1, 2.0 * i}));
  host.entities[2].selected = true;  // entity 3
  host.message = "before";
  ClickSelect(host, {0.5, 12}, kAltKey);  // entity 7
  EXPECT_EQ(Selected(),
            (std::vector<bool>{false, false, true, true, true, true, true, false, false}));
  EXPECT_EQ(host.message, "before");
}

TEST_F(SelectionTest, CtrlClickFlipsOneEntity) {
  host.entities = {MakeLine({0, 0}, {1, 0}), MakeLine({0, 3}, {1, 3})};
  host.entities[0].selected = true;
  // Ctrl adds the picked entity without clearing entity 1.
  ClickSelect(host, {0.5, 3}, kCtrlKey);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
  // With Ctrl also held, Shift does not grow a path: only the picked entity 1 flips off. The
  // message still names it.
  ClickSelect(host, {0.5, 0}, kCtrlKey | kShiftKey);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
  EXPECT_EQ(host.message, "Element Index  1");
}

TEST_F(SelectionTest, CrossingCatchesALongLineThatEnclosingMisses) {
  host.entities = {MakeLine({-10, 0}, {10, 0})};
  // A window dragged to the right encloses: the 20-unit line does not fit inside x -2 to 2. The
  // message then uses the plural form even for zero.
  WindowSelect(host, {-2, 1}, {2, -1}, 0);  // dragged to the right
  EXPECT_FALSE(host.entities[0].selected);
  EXPECT_EQ(host.message, "0 entities added to selection");
  // Dragged to the left, the window crosses: the line meets both vertical sides, so it is caught
  // and its length shows in the band.
  WindowSelect(host, {2, 1}, {-2, -1}, 0);  // dragged to the left
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(host.message, "1 Entity selected");
  EXPECT_EQ(host.info[InfoBox::kLength], "20.000");
}

TEST_F(SelectionTest, CrossingNeedsTwoBorderMeetingsWhenBothEndsAreOutside) {
  // Ends on and beyond the top side: one meeting only.
  host.entities = {MakeLine({0, 5}, {0, 1})};
  // The first corner is right of the second, so the window crosses. The end (0, 1) lies on the top
  // side and (0, 5) lies above it, which gives a single meeting.
  WindowSelect(host, {1, 1}, {-1, -1}, 0);
  EXPECT_FALSE(host.entities[0].selected);
}

// One row of the corner table: a name for failure output, the two ends of a line, and whether a
// crossing window catches it.
struct CornerCase {
  const char* name;
  Point start, end;
  bool caught;
};

// Each row passed to INSTANTIATE_TEST_SUITE_P below runs ACornerCountsOnce once.
class CrossingCornerTest : public testing::TestWithParam<CornerCase> {};

// The window from (0, 0) to (10, 10). A corner lies on two sides, but a line through it meets
// the border there once: touching a corner from outside is one meeting and catches nothing.
TEST_P(CrossingCornerTest, ACornerCountsOnce) {
  const CornerCase& c = GetParam();
  const Box window{{0, 0}, {10, 10}};
  EXPECT_EQ(WindowCatches(MakeLine(c.start, c.end), window, true), c.caught) << c.name;
  // The same line with its ends swapped must give the same answer, so the count may not depend on
  // direction.
  EXPECT_EQ(WindowCatches(MakeLine(c.end, c.start), window, true), c.caught) << c.name;
}

// Worked rows: (-1, -2) to (6, 12) is y = 2x, which enters at the corner (0, 0) and leaves the top
// at (5, 10), making two meetings. (-1, 10) to (4, 10) runs along the top side but stops inside
// it, so it counts as one.
INSTANTIATE_TEST_SUITE_P(
    Table, CrossingCornerTest,
    testing::Values(CornerCase{"touching the lower left corner", {-1, 1}, {1, -1}, false},
                    CornerCase{"touching the upper right corner", {9, 11}, {11, 9}, false},
                    CornerCase{"touching the upper left corner", {-2, 9}, {2, 11}, false},
                    CornerCase{"ending on a corner", {-3, -1}, {0, 0}, false},
                    CornerCase{"through a corner to the inside", {-1, -1}, {5, 5}, true},
                    CornerCase{"through a corner and out of the top", {-1, -2}, {6, 12}, true},
                    CornerCase{"through two corners", {-1, -1}, {11, 11}, true},
                    CornerCase{"along an edge past both corners", {-1, 0}, {11, 0}, true},
                    CornerCase{"along an edge from a corner", {-1, 10}, {4, 10}, false}));

// Arcs are walked in chords, and a chord leaving the corner (0, 0) meets both sides there: an arc
// of the circle about (−1, −1) from the corner clockwise, away below the window, touches only it.
TEST(CrossingCornerTest, AnArcTouchingACornerFromOutsideIsNotCaught) {
  const Box window{{0, 0}, {10, 10}};
  // With this radius, (0, 0) lies on the circle about (-1, -1) at 45 degrees, and the end (-1 + r,
  // -1) lies at 0 degrees.
  const double r = std::sqrt(2.0);
  // Between 0 and 45 degrees every point has x ≥ 0 and y = -1 + r·sin θ ≤ 0, so the arc meets the
  // window only at the corner.
  const Entity arc = MakeArc(EntityKind::kArcClockwise, {0, 0}, {-1 + r, -1}, {-1, -1});
  EXPECT_FALSE(WindowCatches(arc, window, true));
}

TEST_F(SelectionTest, EnclosingMissesAnArcWhoseBulgeLeavesTheWindow) {
  const Entity upperHalf = MakeArc(EntityKind::kArcCounterClockwise, {1, 0}, {-1, 0}, {0, 0});
  const Box chordOnly{{-1.5, -0.5}, {1.5, 0.5}};
  const Box whole{{-1.5, -0.5}, {1.5, 1.5}};
  // The ends (±1, 0) fit the chord-only box, but the top of the arc at y 1 is above its 0.5 limit.
  EXPECT_FALSE(WindowCatches(upperHalf, chordOnly, false));
  EXPECT_TRUE(WindowCatches(upperHalf, whole, false));
  // The same arc running clockwise is the lower half: now the chord-only window misses the other
  // way round.
  const Entity lowerHalf = MakeArc(EntityKind::kArcClockwise, {1, 0}, {-1, 0}, {0, 0});
  // The lower half reaches y -1, below the box's -0.5.
  EXPECT_FALSE(WindowCatches(lowerHalf, whole, false));
  // A crossing window around the top of the upper half only.
  const Box top{{-0.2, 0.8}, {0.2, 1.2}};
  // The small box around (0, 1) is crossed only by the upper half; the lower half never comes near
  // it.
  EXPECT_TRUE(WindowCatches(upperHalf, top, true));
  EXPECT_FALSE(WindowCatches(lowerHalf, top, true));
}

TEST_F(SelectionTest, ArcChordsHaveTheSagittaAndEndExactlyAtTheEnd) {
  const Entity arc = MakeArc(EntityKind::kArcClockwise, {0, 5}, {5, 0}, {0, 0});
  const std::vector<Point> points = ArcChordPoints(arc);
  ASSERT_GE(points.size(), 3u);
  // Both ends are compared exactly, not within a tolerance.
  EXPECT_EQ(points.front(), arc.start);
  EXPECT_EQ(points.back(), arc.end);
  // The chord angle whose sagitta on radius 5 is 0.002: acos(0.9996) ≈ 0.028285, so step ≈
  // 0.05657. The quarter turn then needs ceil(27.77) = 28 chords, which is 29 points.
  const double step = 2 * std::acos((5 - 0.002) / 5);
  EXPECT_EQ(points.size(), static_cast<std::size_t>(std::ceil((M_PI / 2) / step)) + 1);
  // Clockwise from the top: the second point lies right of the first.
  EXPECT_GT(points[1].x, 0);
}

TEST_F(SelectionTest, AnEnormousArcIsWalkedInBoundedTime) {
  const Entity arc = MakeArc(EntityKind::kArcCounterClockwise, {1e20, 0}, {1e20, 0}, {0, 0});
  const std::vector<Point> points = ArcChordPoints(arc);
  // With radius 1e20, the chord count has to be capped: at most 2^20 chords, that is 1048577
  // points, and the walk must still end exactly on the end point.
  EXPECT_LE(points.size(), (1u << 20) + 1);
  EXPECT_EQ(points.back(), arc.end);
}

TEST_F(SelectionTest, WindowMessagesForAddingAndRemoving) {
  host.entities = {MakeLine({0, 0}, {1, 0}), MakeLine({0, 2}, {1, 2}), MakeLine({0, 4}, {1, 4})};
  const Point low{-1, -1};
  // Dragging from low x to higher x encloses. Up to y 3 this takes the lines at y 0 and 2.
  WindowSelect(host, low, {2, 3}, 0);
  EXPECT_EQ(host.message, "2 entities added to selection");
  // Ctrl with all three enclosed adds to the selection. Only the third line changes, and the count
  // reported is 1.
  WindowSelect(host, low, {2, 5}, kCtrlKey);
  EXPECT_EQ(host.message, "1 Entity selected");
  // Shift removes the enclosed line at y 0 and keeps the other two, as the check below shows.
  WindowSelect(host, low, {2, 1}, kShiftKey);
  EXPECT_EQ(host.message, "1 Entity deselected");
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true}));
  WindowSelect(host, low, {2, 5}, kShiftKey);
  EXPECT_EQ(host.message, "2 entities removed from selection");
  // With nothing left selected, Shift removes nothing, and the zero count uses the "added"
  // wording.
  WindowSelect(host, low, {2, 5}, kShiftKey);
  EXPECT_EQ(host.message, "0 entities added to selection");
}

TEST_F(SelectionTest, SelectAllReportsTheCount) {
  host.message = "before";
  // With an empty list SelectAll leaves the message unchanged; the wording differs for one and for
  // several entities.
  SelectAll(host);
  EXPECT_EQ(host.message, "before");
  host.entities = {MakeLine({0, 0}, {1, 0})};
  SelectAll(host);
  EXPECT_EQ(host.message, "1 entity was selected");
  host.entities.push_back(MakeLine({0, 1}, {1, 1}));
  host.entities.push_back(MakeLine({0, 2}, {1, 2}));
  SelectAll(host);
  EXPECT_EQ(host.message, "3 entities were selected");
  EXPECT_EQ(Selected(), (std::vector<bool>{true, true, true}));
}

TEST_F(SelectionTest, SelectChainFollowsChainNumbersAndEnds) {
  // Entities 1 and 2 share chain 1 but lie far apart. Entity 3 touches entity 1 at (1, 0) but has
  // chain 2.
  host.entities = {MakeLine({0, 0}, {1, 0}, 1), MakeLine({5, 5}, {6, 5}, 1),
                   MakeLine({1, 0}, {2, 0}, 2)};
  host.lastRecorded = host.entities;
  host.entities[2].selected = true;
  CommandEngine engine{host};
  engine.ExecuteTool("tlEditSelectChain");
  // Starting the command clears the earlier selection.
  EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
  // (0.5, 3) is 3 units from every line, beyond the 1-unit aperture.
  TypeLine(engine, "0.5,3");  // nothing within 8 pixels: ignored
  EXPECT_TRUE(engine.State().commandActive);
  // The refused point stays typed; erase it down to the prompt.
  while (engine.CommandLineKey(LineKey::kBackspace, "").passed) {
  }
  // Picking entity 1 selects everything with chain number 1, so entity 2 joins it while the
  // touching entity 3 stays off. The command then ends and records no step.
  TypeLine(engine, "0.5,0");
  EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(SelectionTest, EntityInfoOfALine) {
  // For a 3-4-5 line the angle is atan2(4, 3) ≈ 53.130 degrees. Values show three decimals, and
  // the centre box is blank for a line.
  ShowEntityInfo(host, MakeLine({0, 0}, {3, 4}));
  EXPECT_EQ(host.info[InfoBox::kStart], "0.000, 0.000");
  EXPECT_EQ(host.info[InfoBox::kEnd], "3.000, 4.000");
  EXPECT_EQ(host.info[InfoBox::kCenter], "");
  EXPECT_EQ(host.info[InfoBox::kDelta], "3.000, 4.000");
  EXPECT_EQ(host.info[InfoBox::kLength], "5.000");
  EXPECT_EQ(host.info[InfoBox::kAngle], "53.130");
  EXPECT_EQ(host.deltaCaption, "Delta");
}

TEST_F(SelectionTest, EntityInfoOfAnArcAndClearing) {
  // For a quarter arc of radius 2 the length is π ≈ 3.142. The delta box holds the radius under a
  // "Radius" caption, and the angle box holds both end angles.
  ShowEntityInfo(host, MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {0, 2}, {0, 0}));
  EXPECT_EQ(host.info[InfoBox::kCenter], "0.000, 0.000");
  EXPECT_EQ(host.deltaCaption, "Radius");
  EXPECT_EQ(host.info[InfoBox::kDelta], "2.000");
  EXPECT_EQ(host.info[InfoBox::kLength], "3.142");
  EXPECT_EQ(host.info[InfoBox::kAngle], "0.000, 90.000");
  // Clearing blanks every box but leaves the caption as it was.
  ClearEntityInfo(host);
  for (const auto& [box, text] : host.info) EXPECT_EQ(text, "");
  EXPECT_EQ(host.deltaCaption, "Radius");
}

TEST_F(SelectionTest, TypedRadiusKeepsAnArcsEnds) {
  host.entities = {MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {0, 2}, {0, 0})};
  host.entities[0].selected = true;
  // The ends (2, 0) and (0, 2) are about 2.828 apart, well within a diameter of 6, so a centre
  // exists with both ends 3 away.
  ASSERT_TRUE(ApplyInfoRadius(host, "3"));
  const Entity& arc = host.entities[0];
  EXPECT_EQ(arc.start, (Point{2, 0}));
  EXPECT_EQ(arc.end, (Point{0, 2}));
  EXPECT_NEAR(Distance(arc.center, arc.start), 3, 1e-12);
  EXPECT_NEAR(Distance(arc.center, arc.end), 3, 1e-12);
  EXPECT_TRUE(arc.selected);
  EXPECT_EQ(host.info[InfoBox::kDelta], "3.000");
  // The radius edit records no step and leaves editFlag unset.
  EXPECT_TRUE(host.steps.empty());
  EXPECT_FALSE(host.editFlag);
}

TEST_F(SelectionTest, TypedRadiusOfAFullCircleKeepsItsCentre) {
  host.entities = {CircleEntity({1, 1}, 2),
                   MakeArc(EntityKind::kArcClockwise, {1, 3}, {1, 3}, {1, 1})};
  host.entities[0].selected = true;
  ASSERT_TRUE(ApplyInfoRadius(host, "5"));
  // For a circle the centre is kept instead, and start = end moves to centre + (5, 0).
  EXPECT_EQ(host.entities[0].start, (Point{6, 1}));
  EXPECT_EQ(host.entities[0].end, (Point{6, 1}));
  EXPECT_EQ(host.entities[0].center, (Point{1, 1}));
  // A circle that starts elsewhere than at 0 degrees still gets the typed radius.
  host.entities[0].selected = false;
  host.entities[1].selected = true;
  // This circle starts at its top, (1, 3); it still gets radius 5, and its start stays equal to
  // its end.
  ASSERT_TRUE(ApplyInfoRadius(host, "5"));
  EXPECT_NEAR(Distance(host.entities[1].center, host.entities[1].start), 5, 1e-12);
  EXPECT_EQ(host.entities[1].start, host.entities[1].end);
}

TEST_F(SelectionTest, RadiusFieldTakesKeysOnlyForASingleSelectedArc) {
  host.entities = {CircleEntity({0, 0}, 1), MakeLine({0, 0}, {1, 0})};
  // The radius field is editable only when exactly one entity is selected and it is an arc. Here
  // nothing is selected, then only the line, then both, and finally only the circle.
  EXPECT_FALSE(InfoRadiusEditable(host.entities));
  host.entities[1].selected = true;
  EXPECT_FALSE(InfoRadiusEditable(host.entities));
  EXPECT_FALSE(ApplyInfoRadius(host, "4"));
  host.entities[0].selected = true;
  EXPECT_FALSE(InfoRadiusEditable(host.entities));
  host.entities[1].selected = false;
  EXPECT_TRUE(InfoRadiusEditable(host.entities));
}

}  // namespace
}  // namespace quillane
