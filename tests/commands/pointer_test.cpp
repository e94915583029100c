// Pointer input: grid snap and ortho, the position pane, pan and its right-click rule, the zoom
// window, the selection drag threshold, presses that belong to a command, and the viewport keys.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/snapping.h"
#include "engine_helpers.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

TEST(GridSnapTest, NearestMultipleWithHalvesTowardsZero) {
  GeneralSettings g;
  struct Case {
    double v;
    double interval;
    double expected;
  };
  for (const Case& c : {Case{2.5, 1, 2}, Case{2.6, 1, 3}, Case{-2.5, 1, -2}, Case{-2.6, 1, -3},
                        Case{0.3, 0.1, 0.3}, Case{0.7, 0.1, 0.7}, Case{0.35, 0.1, 0.3},
                        Case{7.4, 5, 5}, Case{7.6, 5, 10}, Case{-0.4, 1, 0}}) {
    EXPECT_NEAR(SnapToInterval(c.v, c.interval), c.expected, 1e-12) << c.v << " / " << c.interval;
  }
  // The default settings snap, and they take (2.5, -2.6) to (2, -3), as an interval of 1 does
  // above; with snapOn false the point passes through as it came.
  EXPECT_EQ(GridSnap(g, Point{2.5, -2.6}), (Point{2, -3}));
  g.snapOn = false;
  EXPECT_EQ(GridSnap(g, Point{2.5, -2.6}), (Point{2.5, -2.6}));
}

// NaN fails every comparison, so it is refused along with zero and negative intervals, and the
// value comes back unchanged.
TEST(GridSnapTest, AGridIntervalThatIsNotPositiveLeavesTheCoordinate) {
  for (double interval : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(SnapToInterval(2.6, interval), 2.6) << interval;
  }
}

// The point turns about the given origin onto the nearest multiple of the angle, and its distance
// from the origin stays the same. (4, 4) lies exactly at 45 degrees between 0 and 90 and goes to
// 0. (10, -1) lies at about 354 degrees, so it goes to 360, which is the same position as 0.
TEST(OrthoSnapTest, TurnsToTheNearestMultipleKeepingTheDistance) {
  struct Case {
    Point p;
    double angle;
    double expectedDegrees;
  };
  for (const Case& c : {Case{{10, 4}, 90, 0}, Case{{4, 4}, 90, 0}, Case{{-3, 9}, 90, 90},
                        Case{{-9, -1}, 90, 180}, Case{{1, -9}, 90, 270}, Case{{10, 6}, 45, 45},
                        Case{{10, 4}, 45, 0}, Case{{10, -1}, 90, 360}}) {
    Point p = c.p;
    OrthoSnap({0, 0}, p, c.angle);
    const double d = std::hypot(c.p.x, c.p.y);
    EXPECT_NEAR(p.x, d * std::cos(c.expectedDegrees * kDegree), 1e-9) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(p.y, d * std::sin(c.expectedDegrees * kDegree), 1e-9) << c.p.x << "," << c.p.y;
  }
}

// A step of zero or less would give no multiples to snap to, so the point stays as it was.
TEST(OrthoSnapTest, AnAngleOfZeroOrLessIsSkipped) {
  for (double angle : {0.0, -90.0}) {
    Point p{10, 4};
    OrthoSnap({0, 0}, p, angle);
    EXPECT_EQ(p, (Point{10, 4}));
  }
}

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is 40 units across in 200 pixels, so a drag of 50 pixels is 10 units, and a pixel
    // column x shows -20 + 0.2x.
    host.SetWindow(-20, -20, 40, 40);  // 0.2 units per pixel
  }

  FakeHost host;
  CommandEngine engine{host};
};

// The x is written with three decimals. The y follows a comma and a space and is padded to ten
// characters, so -2.000 gets four more spaces. A longer number such as -123456.000 overflows the
// width and is not cut. The stored pointer position is a float.
TEST_F(PointerTest, PositionPaneShowsTheUnsnappedPointPaddedToTenCharacters) {
  engine.MouseMove(At(host, {1.5, -2}, 0));
  EXPECT_EQ(host.position, "1.500,     -2.000");
  EXPECT_FLOAT_EQ(engine.State().pointerPosition.x, 1.5f);
  EXPECT_FLOAT_EQ(engine.State().pointerPosition.y, -2.0f);
  // The wider window keeps these large coordinates inside the viewport.
  host.SetWindow(-200000, -200000, 400000, 400000);
  engine.MouseMove(At(host, {10000, -123456}, 0));
  EXPECT_EQ(host.position, "10000.000, -123456.000");
}

// A right press always starts a pan first. Only at the release does the engine decide that a
// movement this small was a click, and the click ends the running line.
TEST_F(PointerTest, ARightPressAndReleaseInPlaceEndsTheRunningLine) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  TypeLine(engine, "1,0");
  const Point pixel{100, 100};
  engine.MouseDown(AtPixel(pixel, kRightButton));
  EXPECT_TRUE(host.tools.panActive);
  EXPECT_EQ(host.message, "Drag the mouse to pan");
  // A wobble of 4 pixels still counts as a click.
  engine.MouseMove(AtPixel({104, 100}, kRightButton));
  engine.MouseUp(AtPixel({104, 100}, kRightButton));
  EXPECT_FALSE(host.tools.panActive);
  EXPECT_FALSE(engine.State().commandActive);
  // The finished line is recorded as one undo step, and one refresh timer is started.
  EXPECT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.message, "");
  EXPECT_EQ(host.refreshTimers, 1);
}

// The 50-pixel drag moves the view by 10 units, so Left goes from -20 to -30. A drag of this size
// is never taken as a click, so the line command stays active.
TEST_F(PointerTest, ARightDragOfFiftyPixelsPansAndNeitherEndsNorRepeats) {
  engine.ExecuteTool("tlDrawLine");
  engine.MouseDown(AtPixel({100, 100}, kRightButton));
  engine.MouseMove(AtPixel({150, 100}, kRightButton));
  engine.MouseUp(AtPixel({150, 100}, kRightButton));
  EXPECT_NEAR(host.view.Left(), -30, 1e-4);  // the drawing followed the pointer to the right
  EXPECT_NEAR(host.view.Top(), -20, 1e-4);
  EXPECT_TRUE(engine.State().commandActive);

  // With no command running, a vertical drag only pans; it does not start the last command again.
  engine.EscapePressed();
  engine.MouseDown(AtPixel({100, 100}, kRightButton));
  engine.MouseMove(AtPixel({100, 150}, kRightButton));
  engine.MouseUp(AtPixel({100, 150}, kRightButton));
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_NEAR(host.view.Top(), -10, 1e-4);  // the drawing moved down with the pointer
}

// Here the left button pans, because the pan tool is on; 20 pixels up is 4 units. The tool turns
// itself off after a single drag.
TEST_F(PointerTest, APanToolDragWithTheLeftButtonPans) {
  host.tools.panActive = true;
  engine.MouseDown(AtPixel({100, 100}));
  engine.MouseMove(AtPixel({100, 80}, kLeftButton));
  engine.MouseUp(AtPixel({100, 80}));
  EXPECT_NEAR(host.view.Top(), -24, 1e-4);
  EXPECT_FALSE(host.tools.panActive);
}

// The press is 6 pixels from the release in each direction, which is under the drag threshold. The
// rectangle is shown while the button is down, then the release selects at its own point and the
// overlay is cleared.
TEST_F(PointerTest, ASmallLeftDragWithNoCommandIsAClickAtTheRelease) {
  host.entities = {MakeLine({-10, 1.2}, {10, 1.2})};
  const Point release = PixelAt(host, {0, 1.2});
  engine.MouseDown(AtPixel({release.x - 6, release.y - 6}));
  engine.MouseMove(AtPixel(release, kLeftButton));
  EXPECT_EQ(host.overlay.lines.size(), 4u);
  engine.MouseUp(AtPixel(release));
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(host.message, "Element Index  1");
  EXPECT_TRUE(host.overlay.Empty());
}

// 1.6 units is 8 pixels, which is enough to make a window. A window of zero height encloses
// nothing, while the second window, 1.6 by 1.6, encloses the whole line from 0 to 0.4.
TEST_F(PointerTest, ADragOfEightPixelsIsAWindow) {
  host.entities = {MakeLine({0, 0}, {0.4, 0})};
  engine.MouseDown(At(host, {-0.6, 0.6}));
  engine.MouseUp(At(host, {1.0, 0.6}));  // 8 pixels wide, 0 high
  EXPECT_EQ(host.message, "0 entities added to selection");
  engine.MouseDown(At(host, {-0.6, 0.8}));
  engine.MouseUp(At(host, {1.0, -0.8}));
  EXPECT_EQ(host.message, "1 Entity selected");
  EXPECT_TRUE(host.entities[0].selected);
}

// The drag direction sets the style: dotted while the corner is left of the press point, solid
// once it moves to the right.
TEST_F(PointerTest, ADragToTheLeftDrawsADottedRectangle) {
  engine.MouseDown(At(host, {5, 5}));
  engine.MouseMove(At(host, {1, 1}, kLeftButton));
  ASSERT_EQ(host.overlay.lines.size(), 4u);
  EXPECT_TRUE(host.overlay.lines[0].dotted);
  EXPECT_EQ(host.overlay.lines[0].color, OverlayColor::kSelectedText);
  engine.MouseMove(At(host, {9, 1}, kLeftButton));
  EXPECT_FALSE(host.overlay.lines[0].dotted);
}

// The release that follows the press is never passed on to selection.
TEST_F(PointerTest, APressThatWentToACommandNeverSelects) {
  host.entities = {MakeLine({-10, 0}, {10, 0})};
  engine.ExecuteTool("tlDrawRectangle");
  TypeLine(engine, "-1,-1");
  // The press finishes the rectangle; its release must not select what lies under it.
  Click(engine, host, {3, 0});
  EXPECT_FALSE(engine.State().commandActive);
  for (const Entity& e : host.entities) EXPECT_FALSE(e.selected);
}

TEST_F(PointerTest, TheMiddleButtonGivesPointsLikeTheLeft) {
  engine.ExecuteTool("tlDrawLine");
  Click(engine, host, {3, 2}, kMiddleButton);
  EXPECT_EQ(engine.State().commandStep, 1);
  EXPECT_EQ(engine.State().commandPoints[0], (Point{3, 2}));
}

// In the set viewport a click selects nothing, and a move updates only the position pane.
TEST_F(PointerTest, TheSetViewportShowsThePositionButNoPreviewAndNoSelection) {
  host.entities = {MakeLine({-10, 0}, {10, 0})};
  engine.MouseDown(At(host, {0, 0}, kLeftButton, 0, kSetViewport));
  engine.MouseUp(At(host, {0, 0}, kLeftButton, 0, kSetViewport));
  EXPECT_FALSE(host.entities[0].selected);

  engine.ExecuteTool("tlDrawLine");
  engine.MouseMove(At(host, {2, 3}, 0, 0, kSetViewport));
  EXPECT_EQ(host.position, "2.000,      3.000");
  EXPECT_TRUE(host.overlay.Empty());
}

// With no command running, a move neither clears nor redraws the overlay.
TEST_F(PointerTest, AMoveWithNoCommandLeavesTheOverlay) {
  Overlay kept;
  kept.lines.push_back({{0, 0}, {1, 1}});
  host.overlay = kept;
  engine.MouseMove(At(host, {2, 3}, 0));
  EXPECT_EQ(host.overlay.lines.size(), 1u);
}

// The rectangle drawn for the zoom window uses kText, unlike the kSelectedText of a selection
// window.
TEST_F(PointerTest, ZoomWindowFromTheZKey) {
  engine.ViewportKeyPress(kCharacterViewport, 'z');
  EXPECT_TRUE(host.tools.zoomWindowMode);
  EXPECT_EQ(host.message, "Drag a window around the desired view area");
  engine.MouseDown(At(host, {0, 0}));
  EXPECT_TRUE(host.tools.zoomCornerSet);
  engine.MouseMove(At(host, {4, 2}, kLeftButton));
  ASSERT_EQ(host.overlay.lines.size(), 4u);
  EXPECT_EQ(host.overlay.lines[0].color, OverlayColor::kText);
  engine.MouseUp(At(host, {4, 2}));
  EXPECT_FALSE(host.tools.zoomWindowMode);
  EXPECT_FALSE(host.tools.zoomCornerSet);
  EXPECT_TRUE(host.overlay.Empty());
  // The window (0, 0)–(4, 2) fitted to the square viewport: 4 wide, centred on (2, 1).
  EXPECT_NEAR(host.view.Width(), 4, 1e-4);
  EXPECT_NEAR(host.view.ViewCenter().x, 2, 1e-4);
  EXPECT_NEAR(host.view.ViewCenter().y, 1, 1e-4);
}

// The x is cut, not rounded: 12.3456 gives 12.34, not 12.35. A negative x is refused, so the width
// stays and it is not shown again. Neither key records an undo step or sets the edit flag.
TEST_F(PointerTest, TheWKeyCutsThePointerXToHundredths) {
  engine.MutableState().pointerPosition = {12.3456f, 3.0f};
  engine.ViewportKeyPress(kCharacterViewport, 'W');
  EXPECT_DOUBLE_EQ(host.width, 12.34);
  EXPECT_EQ(host.widthShown, 1);
  engine.MutableState().pointerPosition = {-1.0f, 3.0f};
  engine.ViewportKeyPress(kCharacterViewport, 'w');
  EXPECT_DOUBLE_EQ(host.width, 12.34);
  EXPECT_EQ(host.widthShown, 1);
  EXPECT_TRUE(host.steps.empty());
  EXPECT_FALSE(host.editFlag);
}

// c divides the width by 1.1 and V divides it by 0.91. The world point under the pointer keeps its
// pixel: (10 - -20) / 0.2 = 150.
TEST_F(PointerTest, CAndVZoomAboutThePointerAndXFitsTheExtents) {
  engine.MouseMove(At(host, {10, 10}, 0));
  engine.ViewportKeyPress(kCharacterViewport, 'c');
  EXPECT_NEAR(host.view.Width(), 40 / 1.1, 1e-3);
  // The point under the pointer stays put.
  const Point pixel = PixelAt(host, {10, 10});
  EXPECT_NEAR(pixel.x, 150, 1e-2);
  engine.ViewportKeyPress(kCharacterViewport, 'V');
  EXPECT_NEAR(host.view.Width(), 40 / 1.1 / 0.91, 1e-3);
  engine.ViewportKeyPress(kCharacterViewport, 'x');
  EXPECT_EQ(host.zoomExtents, 1);
}

// Delete with Ctrl held, or Delete in the set viewport, does nothing. A plain Delete in the
// character viewport removes entities 0 and 2 as one step with code 51. A second Delete, with
// nothing left selected, records no further step.
TEST_F(PointerTest, DeleteRemovesTheSelectionAsOneStep) {
  host.entities = {MakeLine({0, 0}, {1, 0}), MakeLine({1, 0}, {2, 0}), MakeLine({2, 0}, {3, 0})};
  host.lastRecorded = host.entities;
  host.entities[0].selected = host.entities[2].selected = true;
  engine.ViewportKeyDown(kCharacterViewport, ViewportKey::kDelete, kCtrlKey);
  EXPECT_EQ(host.entities.size(), 3u);
  engine.ViewportKeyDown(kSetViewport, ViewportKey::kDelete, 0);
  EXPECT_EQ(host.entities.size(), 3u);
  engine.ViewportKeyDown(kCharacterViewport, ViewportKey::kDelete, 0);
  ASSERT_EQ(host.entities.size(), 1u);
  EXPECT_EQ(host.entities[0].start, (Point{1, 0}));
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 51);
  EXPECT_TRUE(host.editFlag);
  engine.ViewportKeyDown(kCharacterViewport, ViewportKey::kDelete, 0);
  EXPECT_EQ(host.steps.size(), 1u);
}

}  // namespace
}  // namespace quillane
