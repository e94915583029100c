// The view transform: fitting a rectangle to the viewport's aspect, zoom about a point and its
// limits, fitting extents and the character box, dragged windows, panning, the wheel, recovery
// from a broken view and the pan / zoom-window tool states.
#include "display/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillane {
namespace {

// Sizes a fresh view to the given pixels; as the later tests show, a view keeps its default window
// of -10, -10, 20, 20 through this first sizing, so every test starts from that window whatever
// the viewport's shape.
View MakeView(int pixelWidth, int pixelHeight) {
  View view;
  view.SetViewportSize(pixelWidth, pixelHeight);
  return view;
}

// Checks all four window values within 1e-4, loose enough for quotients such as 40 / 1.1; the top
// argument is the same value SetWindow takes second, which the mapping test shows to be the
// window's lowest world y.
void ExpectWindow(const View& view, double left, double top, double width, double height) {
  EXPECT_NEAR(view.Left(), left, 1e-4);
  EXPECT_NEAR(view.Top(), top, 1e-4);
  EXPECT_NEAR(view.Width(), width, 1e-4);
  EXPECT_NEAR(view.Height(), height, 1e-4);
}

// ---- The view and its metrics ----

TEST(ViewMetricsTest, DefaultWindowAndDerivedValues) {
  // 20 units across 200 pixels gives 0.1 units per pixel; units per pixel follows the width, not
  // the 0.2 the height would give.
  View view = MakeView(200, 100);
  ExpectWindow(view, -10, -10, 20, 20);
  EXPECT_EQ(view.ViewCenter(), (Point{0, 0}));
  EXPECT_DOUBLE_EQ(view.UnitsPerPixel(), 0.1);
  EXPECT_EQ(view.ViewExtents(), kDefaultViewExtents);

  // The centre is the corner plus half the size, (2 + 4, 4 + 3) = (6, 7), and 8 units over 200
  // pixels gives 0.04 units per pixel.
  view.SetWindow(2, 4, 8, 6);
  EXPECT_EQ(view.ViewCenter(), (Point{6, 7}));
  EXPECT_DOUBLE_EQ(view.UnitsPerPixel(), 0.04);
}

// A viewport of 0 × 0 is treated as square: the 10 × 5 request grows to 10 × 10 about centre y
// 2.5, so the top lands at -2.5, and a zoom afterwards must not warn.
TEST(ViewMetricsTest, ZeroSizeViewportNeverGivesZeroOrInfiniteUnitsPerPixel) {
  View view = MakeView(0, 0);
  EXPECT_TRUE(std::isfinite(view.UnitsPerPixel()));
  EXPECT_GT(view.UnitsPerPixel(), 0.0);
  SetViewWindow(view, 0, 0, 10, 5);  // taken as a square viewport
  ExpectWindow(view, 0, -2.5, 10, 10);
  EXPECT_GT(view.UnitsPerPixel(), 0.0);
  const ViewResult result = ZoomAbout(view, kZoomInFactor, 3, 4);
  EXPECT_TRUE(result.warning.empty());
  EXPECT_TRUE(std::isfinite(view.Width()));
}

TEST(ViewMetricsTest, ResizingKeepsTheCentreAndTheScale) {
  View view = MakeView(100, 100);
  // At 0.2 units per pixel, resizing to 300 × 50 keeps the centre (10, 10) and gives 60 × 10, so
  // the left is 10 - 30 = -20 and the top 10 - 5 = 5.
  view.SetWindow(0, 0, 20, 20);  // 0.2 units per pixel both ways, centre (10, 10)
  view.SetViewportSize(300, 50);
  ExpectWindow(view, -20, 5, 60, 10);
  EXPECT_DOUBLE_EQ(view.UnitsPerPixel(), 0.2);
  // A circle's width and height in pixels stay equal at any shape of the viewport.
  const Point left = WorldToPixel(view, {8, 10});
  const Point right = WorldToPixel(view, {12, 10});
  const Point top = WorldToPixel(view, {10, 12});
  const Point bottom = WorldToPixel(view, {10, 8});
  // Pixel y grows downwards, so the vertical span is bottom minus top; equal spans mean the same
  // scale on both axes.
  EXPECT_NEAR(right.x - left.x, bottom.y - top.y, 1e-9);
  // Back to the old size gives back the old window.
  view.SetViewportSize(100, 100);
  ExpectWindow(view, 0, 0, 20, 20);
  // A viewport that had no size keeps the window it is given until it is fitted.
  View fresh = MakeView(0, 0);
  fresh.SetWindow(1, 2, 30, 40);
  fresh.SetViewportSize(300, 50);
  ExpectWindow(fresh, 1, 2, 30, 40);
}

TEST(ViewMappingTest, WorldYIsMirroredAboutTheCentre) {
  View view = MakeView(100, 200);
  // The window's centre y is 20, so surface y 10 maps to world 2 × 20 - 10 = 30; at 0.1 units per
  // pixel, world (2.5, 25) lies 25 pixels right and (30 - 25) / 0.1 = 50 pixels down.
  view.SetWindow(0, 10, 10, 20);  // world y from 10 (bottom) to 30 (top)
  EXPECT_EQ(SurfaceToWorld(view, {3, 10}), (Point{3, 30}));
  EXPECT_EQ(WorldToSurface(view, {3, 30}), (Point{3, 10}));
  const Point topLeft = PixelToWorld(view, 0, 0);
  EXPECT_NEAR(topLeft.x, 0, 1e-9);
  EXPECT_NEAR(topLeft.y, 30, 1e-9);
  const Point bottomRight = PixelToWorld(view, 100, 200);
  EXPECT_NEAR(bottomRight.x, 10, 1e-9);
  EXPECT_NEAR(bottomRight.y, 10, 1e-9);
  const Point pixel = WorldToPixel(view, {2.5, 25});
  EXPECT_NEAR(pixel.x, 25, 1e-9);
  EXPECT_NEAR(pixel.y, 50, 1e-9);
}

// ---- SetViewWindow ----

TEST(SetViewWindowTest, ShowsTheRectangleCentredWithTheViewportAspect) {
  // Each case gives a viewport, a requested rectangle and the window expected after it is widened
  // to the viewport's aspect about its own centre.
  struct Case {
    int pixelWidth, pixelHeight;
    double left, bottom, width, height;
    double expectLeft, expectTop, expectWidth, expectHeight;
  } cases[] = {
      {200, 100, 0, 0, 10, 10, -5, 0, 20, 10},  // wide viewport: height decides
      {100, 200, 0, 0, 10, 10, 0, -5, 10, 20},  // tall viewport: width decides
      {100, 100, 1, 2, 4, 4, 1, 2, 4, 4},       // same aspect: exact
      {100, 100, 1, 2, 4, 0, 1, 0.0005, 4, 4},  // no height: taken as 0.001
  };
  // Cases with no height end up square: the height becomes 0.001, the centre y 2.0005, and a 4 × 4
  // window about it puts the top at 0.0005.
  for (const Case& c : cases) {
    View view = MakeView(c.pixelWidth, c.pixelHeight);
    SetViewWindow(view, c.left, c.bottom, c.width, c.height);
    ExpectWindow(view, c.expectLeft, c.expectTop, c.expectWidth, c.expectHeight);
  }
}

TEST(SetViewWindowTest, IgnoresRequestsWithoutSizeOrWithBadNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double left, bottom, width, height;
  } cases[] = {{5, 5, 0, 0}, {nan, 0, 4, 4}, {0, 0, inf, 4}, {0, 0, -4, 4}, {0, 0, 1e39, 1e39}};
  // A NaN, infinite, negative, zero or very large size must leave the default window untouched.
  for (const Case& c : cases) {
    View view = MakeView(100, 100);
    SetViewWindow(view, c.left, c.bottom, c.width, c.height);
    ExpectWindow(view, -10, -10, 20, 20);
  }
}

// ---- CalcZoom / ZoomAbout ----

TEST(ZoomTest, KeepsTheWorldPointUnderTheSamePixel) {
  // A 40 × 20 window on a 200 × 100 viewport already has the viewport's aspect, so zooming in
  // shrinks both sides by the same 1.1.
  View view = MakeView(200, 100);
  view.SetWindow(-5, -3, 40, 20);
  const Point anchor{3.5, 4.25};
  const Point before = WorldToPixel(view, anchor);
  const ViewResult result = ZoomAbout(view, kZoomInFactor, anchor.x, anchor.y);
  EXPECT_TRUE(result.redraw);
  EXPECT_TRUE(result.warning.empty());
  EXPECT_NEAR(view.Width(), 40 / 1.1, 1e-4);
  EXPECT_NEAR(view.Height(), 20 / 1.1, 1e-4);
  const Point after = WorldToPixel(view, anchor);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

// Any anchor with a coordinate of exactly zero is treated as the window's centre (7, 9), even (0,
// 7) and (7, 0), so the centre is kept while the width grows to 10 / 0.91.
TEST(ZoomTest, ACoordinateExactlyZeroZoomsAboutTheCentre) {
  for (Point about : {Point{0, 0}, Point{0, 7}, Point{7, 0}}) {
    View view = MakeView(100, 100);
    view.SetWindow(2, 4, 10, 10);
    CalcZoom(view, kZoomOutFactor, about.x, about.y);
    EXPECT_NEAR(view.ViewCenter().x, 7, 1e-4);
    EXPECT_NEAR(view.ViewCenter().y, 9, 1e-4);
    EXPECT_NEAR(view.Width(), 10 / 0.91, 1e-4);
  }
}

TEST(ZoomTest, StaysWithinLimitsFromTheExtentsDiagonal) {
  struct Case {
    Box extents;
    double lower, upper;
  } cases[] = {
      {{{0, 0}, {30, 40}}, 0.25, 1000},     // diagonal 50
      {{{0, 0}, {0, 0}}, 0.02, 16383},      // no diagonal: the absolute limits
      {{{0, 0}, {1, 0}}, 0.02, 20},         // small: lower limit at least 0.02
      {{{0, 0}, {6000, 8000}}, 50, 16383},  // large: upper limit at most 16383
  };
  for (const Case& c : cases) {
    View view = MakeView(100, 100);
    view.SetViewExtents(c.extents);
    // Three hundred wheel steps are more than enough to reach each limit from the default 20-unit
    // window.
    for (int i = 0; i < 300; ++i) CalcZoom(view, kWheelZoomInFactor, 1, 1);
    EXPECT_NEAR(view.Width(), c.lower, 1e-5);
    EXPECT_NEAR(view.Height(), c.lower, 1e-5);
    for (int i = 0; i < 300; ++i) CalcZoom(view, kWheelZoomOutFactor, 1, 1);
    EXPECT_NEAR(view.Width(), c.upper, 1e-3);
    EXPECT_NEAR(view.Height(), c.upper, 1e-3);
  }
}

TEST(ZoomTest, LimitsApplyToTheShorterSideOfANonSquareWindow) {
  View view = MakeView(200, 100);
  view.SetViewExtents({{0, 0}, {30, 40}});
  view.SetWindow(0, 0, 2, 1);
  // Zooming by 8 would make the height 0.125, below the lower limit of 0.25, so the height is held
  // at 0.25 and the width keeps the 2:1 ratio at 0.5.
  CalcZoom(view, 8, 1, 1);
  // The width would stay above 0.25, but the height may not go below it either.
  EXPECT_NEAR(view.Height(), 0.25, 1e-6);
  EXPECT_NEAR(view.Width(), 0.5, 1e-6);
}

// An infinite anchor makes the zoom fail; the view is then reset to both the default window and
// the default extents, and the result carries the warning and asks for a redraw.
TEST(ZoomTest, FailureResetsTheViewWithTheWarning) {
  const double inf = std::numeric_limits<double>::infinity();
  View view = MakeView(100, 100);
  view.SetViewExtents({{0, 0}, {5, 5}});
  view.SetWindow(1, 1, 2, 2);
  ViewResult result = ZoomAbout(view, kZoomInFactor, inf, 3);
  EXPECT_EQ(result.warning, "The view window has been reset due to an internal error");
  EXPECT_TRUE(result.redraw);
  ExpectWindow(view, -10, -10, 20, 20);
  EXPECT_EQ(view.ViewExtents(), kDefaultViewExtents);

  // A window of no size would divide by zero.
  view.SetWindow(1, 1, 0, 0);
  // A CalcZoom call reports the same reset as ZoomAbout.
  result = CalcZoom(view, kZoomInFactor, 1, 1);
  EXPECT_FALSE(result.warning.empty());
  ExpectWindow(view, -10, -10, 20, 20);
}

// ---- Fitting extents and the character ----

TEST(ZoomExtentsTest, EmptyListShowsTheDefaultWindowAndFourZeros) {
  // An empty box gives the default window but records the empty box as extents, and its message
  // prints plain zeros, unlike the one-decimal figures of a real box.
  View view = MakeView(100, 100);
  view.SetWindow(50, 50, 3, 3);
  const ViewResult result = ZoomWindowExtents(view, Box{});
  ExpectWindow(view, -10, -10, 20, 20);
  EXPECT_EQ(view.ViewCenter(), (Point{0, 0}));
  EXPECT_EQ(view.ViewExtents(), Box{});
  ASSERT_TRUE(result.statusMessage.has_value());
  EXPECT_EQ(*result.statusMessage, "X Minus = 0, X Plus = 0, Y Minus = 0, Y Plus = 0");
  EXPECT_TRUE(result.redraw);
}

// A box of a single point is not centred on (4, 4): the view goes to the origin with the default
// height of 20.
TEST(ZoomExtentsTest, SinglePointIsCentredOnTheOrigin) {
  View view = MakeView(200, 100);
  ZoomWindowExtents(view, {{4, 4}, {4, 4}});
  EXPECT_NEAR(view.ViewCenter().x, 0, 1e-6);
  EXPECT_NEAR(view.ViewCenter().y, 0, 1e-6);
  EXPECT_NEAR(view.Height(), 20, 1e-6);
}

TEST(ZoomExtentsTest, FitsTheBoxWithMarginsAndReportsIt) {
  View view = MakeView(100, 200);
  const ViewResult result = ZoomWindowExtents(view, {{1, 2}, {11, 22}});
  // 10 × 20 plus 2.5 % on every side is 10.5 × 21, which matches the viewport's aspect.
  ExpectWindow(view, 0.75, 1.5, 10.5, 21);
  EXPECT_EQ(view.ViewExtents(), (Box{{1, 2}, {11, 22}}));
  // The message reports the extents themselves, not the widened window, with one decimal each.
  EXPECT_EQ(*result.statusMessage, "X Minus = 1.0, X Plus = 11.0, Y Minus = 2.0, Y Plus = 22.0");
}

// With no height, the 10-unit width plus 2.5 % margins decides the square window, 10.5 units
// across, centred on (5, 3).
TEST(ZoomExtentsTest, AHorizontalLineStillGetsAWindow) {
  View view = MakeView(100, 100);
  ZoomWindowExtents(view, {{0, 3}, {10, 3}});
  EXPECT_NEAR(view.Width(), 10.5, 1e-4);
  EXPECT_NEAR(view.ViewCenter().x, 5, 1e-4);
  EXPECT_NEAR(view.ViewCenter().y, 3, 1e-3);
}

// The character box runs from (0, 0) to (12 units of width, 21 units of height); margins of 2.5 %
// give 12.6 × 22.05, widened to a square about x 6.
TEST(ZoomCharacterTest, ShowsTheCharacterBoxWithMarginsWidenedToTheAspect) {
  View view = MakeView(100, 100);
  const ViewResult result = ZoomWindowCharacter(view, {{1, 1}, {5, 10}}, 12);
  // Box (0, 0)–(12, 21): 12.6 × 22.05 with margins, widened to a square.
  ExpectWindow(view, -0.3 - (22.05 - 12.6) / 2, -0.525, 22.05, 22.05);
  // The extents become the character box, while the message still reports the entity box (1,
  // 1)-(5, 10) passed in.
  EXPECT_EQ(view.ViewExtents(), (Box{{0, 0}, {12, 21}}));
  EXPECT_EQ(*result.statusMessage, "X Minus = 1.0, X Plus = 5.0, Y Minus = 1.0, Y Plus = 10.0");
  EXPECT_TRUE(result.redraw);
}

// The entity box (-3, -2)-(15, 25) covers the whole character box, so it becomes the extents and
// its centre x (−3 + 15) / 2 = 6 is kept.
TEST(ZoomCharacterTest, EntitiesOutsideTheBoxWidenIt) {
  View view = MakeView(200, 100);
  ZoomWindowCharacter(view, {{-3, -2}, {15, 25}}, 12);
  EXPECT_EQ(view.ViewExtents(), (Box{{-3, -2}, {15, 25}}));
  // 27 high plus margins decides on a 2:1 viewport.
  EXPECT_NEAR(view.Height(), 27 * 1.05, 1e-4);
  EXPECT_NEAR(view.Top(), -2 - 0.025 * 27, 1e-4);
  EXPECT_NEAR(view.ViewCenter().x, 6, 1e-4);
}

// An empty box with zero width still keeps the character's height of 21, which with margins gives
// a height of 22.05.
TEST(ZoomCharacterTest, EmptyCharacterOfNoWidthStillShowsTheBoxHeight) {
  View view = MakeView(100, 100);
  ZoomWindowCharacter(view, Box{}, 0);
  EXPECT_EQ(view.ViewExtents(), (Box{{0, 0}, {0, 21}}));
  EXPECT_NEAR(view.Height(), 22.05, 1e-4);
  EXPECT_NEAR(view.ViewCenter().x, 0, 1e-3);
}

// ---- Dragged window ----

TEST(ZoomToWindowTest, EitherDragDirectionGivesTheSameView) {
  // Surface corners; with the default window (centre 0) the world y is the negated surface y.
  const Point a{2, 2};
  // The second corner lies above and to the right on the surface, so dragging from either corner
  // must give the same window.
  const Point b{6, -4};
  // All four pairs are the diagonals of one rectangle taken in either direction.
  const Point corners[][2] = {{a, b}, {b, a}, {{2, -4}, {6, 2}}, {{6, 2}, {2, -4}}};
  for (const auto& pair : corners) {
    View view = MakeView(100, 100);
    const ViewResult result = ZoomToWindow(view, pair[0], pair[1]);
    EXPECT_TRUE(result.redraw);
    // World (2, −2)–(6, 4): 4 × 6, widened to 6 × 6 on the square viewport.
    ExpectWindow(view, 1, -2, 6, 6);
  }
}

// Corners that share an x or a y make a window of no width or height, which is refused without a
// redraw.
TEST(ZoomToWindowTest, DragWithoutWidthOrHeightDoesNothing) {
  for (const Point second : {Point{2, 9}, Point{7, 3}}) {
    View view = MakeView(100, 100);
    const ViewResult result = ZoomToWindow(view, {2, 3}, second);
    EXPECT_FALSE(result.redraw);
    ExpectWindow(view, -10, -10, 20, 20);
  }
}

// ---- Pan, wheel, reset ----

TEST(PanTest, CenterViewMovesWithoutResizing) {
  View view = MakeView(100, 100);
  view.SetWindow(0, 0, 8, 6);
  // The window 0, 0, 8, 6 has centre (4, 3); moving it to (10, -3) shifts it by (6, -6) and keeps
  // the size.
  CenterView(view, 10, -3);
  ExpectWindow(view, 6, -6, 8, 6);
  EXPECT_EQ(view.ViewCenter(), (Point{10, -3}));
  // A NaN centre is ignored and the window stays where it was.
  CenterView(view, std::numeric_limits<double>::quiet_NaN(), 1);
  ExpectWindow(view, 6, -6, 8, 6);

  // Panning also asks for the plot to restart, not only for a redraw.
  const ViewResult result = PanTo(view, 1, 2);
  EXPECT_TRUE(result.restartPlot);
  EXPECT_TRUE(result.redraw);
  EXPECT_EQ(view.ViewCenter(), (Point{1, 2}));
}

// A positive wheel value zooms in by 1.333 and a negative one zooms out by 0.75, whether the
// distance sits in the low bits or the raw high 16 bits; zero counts as zooming out.
TEST(WheelTest, SignDecidesTheDirection) {
  struct Case {
    std::int32_t wheel;
    double factor;
  } cases[] = {{120, 1.333},
               {120 << 16, 1.333},  // raw wheel word: distance in the high 16 bits
               {-120, 0.75},
               {-(120 << 16), 0.75},
               {0, 0.75}};
  for (const Case& c : cases) {
    View view = MakeView(100, 100);
    view.SetWindow(0, 0, 10, 10);
    // The pointer's x is 0, which selects the centre as in the exact-zero zoom test, so the centre
    // (5, 5) is kept.
    const ViewResult result = MouseWheelRolled(view, c.wheel, {0, 3});
    EXPECT_TRUE(result.redraw);
    EXPECT_NEAR(view.Width(), 10 / c.factor, 1e-4) << c.wheel;
    // The pointer lies on x = 0, so the zoom is about the view centre.
    EXPECT_NEAR(view.ViewCenter().x, 5, 1e-4) << c.wheel;
    EXPECT_NEAR(view.ViewCenter().y, 5, 1e-4) << c.wheel;
  }
}

// With neither coordinate zero, the wheel zooms about the pointer, so world (2, 8) keeps its
// pixel.
TEST(WheelTest, ZoomsAboutThePointerOffTheAxes) {
  View view = MakeView(100, 100);
  view.SetWindow(0, 0, 10, 10);
  const Point before = WorldToPixel(view, {2, 8});
  MouseWheelRolled(view, 120, {2, 8});
  const Point after = WorldToPixel(view, {2, 8});
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST(ResetViewTest, DefaultWindowExtentsAndWarning) {
  View view = MakeView(100, 100);
  view.SetViewExtents({{1, 1}, {2, 2}});
  view.SetWindow(5, 5, 1, 1);
  // A direct reset gives the same window, extents and warning as a failed zoom.
  const ViewResult result = ResetView(view);
  ExpectWindow(view, -10, -10, 20, 20);
  EXPECT_EQ(view.ViewExtents(), kDefaultViewExtents);
  EXPECT_EQ(result.warning, "The view window has been reset due to an internal error");
}

// ---- Tools ----

TEST(ViewToolsTest, PanToolTogglesWithItsMessageAndPointer) {
  // Each call flips pan mode; turning it on sets the pan pointer and a hint.
  ViewToolState tools;
  ViewResult result = MnuPan(tools);
  EXPECT_TRUE(tools.panActive);
  EXPECT_EQ(result.statusMessage, "Click and drag the viewport to pan");
  EXPECT_EQ(result.cursor, ViewCursor::kPan);

  result = MnuPan(tools);
  EXPECT_FALSE(tools.panActive);
  // Turning pan off clears the status line with an empty message, unlike the refusal below, which
  // leaves the message unset.
  EXPECT_EQ(result.statusMessage, "");
  EXPECT_EQ(result.cursor, ViewCursor::kDefault);
}

TEST(ViewToolsTest, PanToolDoesNothingDuringZoomWindow) {
  ViewToolState tools;
  tools.zoomWindowMode = true;
  const ViewResult result = MnuPan(tools);
  EXPECT_FALSE(tools.panActive);
  EXPECT_TRUE(tools.zoomWindowMode);
  // While a zoom window is active, the pan tool is refused: no message is set and the pointer is
  // left unchanged.
  EXPECT_FALSE(result.statusMessage.has_value());
  EXPECT_EQ(result.cursor, ViewCursor::kUnchanged);
}

// Starting a zoom window switches pan off first, so the two tools are never active together.
TEST(ViewToolsTest, ZoomWindowToolTurnsPanOffAndToggles) {
  ViewToolState tools;
  MnuPan(tools);
  ViewResult result = StartZoomWindow(tools);
  EXPECT_FALSE(tools.panActive);
  EXPECT_TRUE(tools.zoomWindowMode);
  EXPECT_EQ(result.cursor, ViewCursor::kCrosshair);
  EXPECT_EQ(result.statusMessage, "Drag a window around the desired view area");

  // A set first corner is cleared when the tool is toggled off, and the hint is the same in both
  // directions.
  tools.zoomCornerSet = true;
  result = StartZoomWindow(tools);
  EXPECT_FALSE(tools.zoomWindowMode);
  EXPECT_FALSE(tools.zoomCornerSet);
  EXPECT_EQ(result.cursor, ViewCursor::kDefault);
  EXPECT_EQ(result.statusMessage, "Drag a window around the desired view area");
}

}  // namespace
}  // namespace quillane
