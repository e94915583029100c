// The viewport redraw on a recording canvas: grid thinning and anchoring, frame lines, markers and
// chains, arcs as chords, overview mode, culling and batching, and the guards against bad input.
#include "display/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "display/recording_canvas.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

// Checks the viewport redraw by running PlotViewport, PlotArc, PlotEllipseArc and PlotStartMarker
// against a RecordingCanvas and inspecting the calls it records. Helpers build a 500 × 400 pixel
// view at a given zoom and centre, filter the recorded calls by operation and colour, and map
// surface points back to drawing units through SurfaceToWorld, so expectations can be written in
// world coordinates. The helpers keep the recording order, and several tests depend on it: marker
// before entity, frame lines in drawing order, chords joined end to start. Colour and pen width
// are how the tests tell grid dots, frame lines, markers, centre boxes and entities apart.
constexpr int kPixelWidth = 500;
constexpr int kPixelHeight = 400;

// A view of kPixelWidth × kPixelHeight pixels at `perPixel` units per pixel, centred on `center`.
View MakeView(double perPixel, Point center = {0.0, 0.0}) {
  View view;
  view.SetViewportSize(kPixelWidth, kPixelHeight);
  // The window's size in units is the pixel size times the zoom: at 0.05 units per pixel it is 25
  // × 20 units, which the culling tests rely on.
  const double w = perPixel * kPixelWidth;
  const double h = perPixel * kPixelHeight;
  // The window is set in floats, so its edges carry float rounding; expectations compare with
  // tolerances rather than exactly.
  view.SetWindow(static_cast<float>(center.x - w / 2), static_cast<float>(center.y - h / 2),
                 static_cast<float>(w), static_cast<float>(h));
  return view;
}

// Width 0 is the default, and the frame-line test shows it draws only the two zero lines and no
// width lines.
RenderOptions CharacterOptions(double width = 0.0) {
  RenderOptions options;
  options.characterWidth = width;
  return options;
}

// Keeps the matching calls in recording order, so an index into the result means the n-th such
// call drawn.
std::vector<CanvasCall> Only(const RecordingCanvas& canvas, CanvasOp op) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : canvas.Calls())
    if (c.op == op) out.push_back(c);
  return out;
}

// Colour is the main way to separate entity kinds, selection, markers and frame lines, since they
// share the line and rectangle operations.
std::vector<CanvasCall> Only(const RecordingCanvas& canvas, CanvasOp op, Rgb color) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : Only(canvas, op))
    if (c.color == color) out.push_back(c);
  return out;
}

// Canvas calls are in surface units; converting back lets a test state points in drawing units
// whatever the view's scale or mirror.
Point World(const View& view, Point surface) {
  return SurfaceToWorld(view, surface);
}

double DegreesToRadians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Used to put arc ends at exact angles about a centre, so the turned angle of the chords can be
// predicted.
Point OnCircle(Point center, double radius, double degrees) {
  return PolarPoint(center, radius, DegreesToRadians(degrees));
}

// ---- Grid ----

struct GridCase {
  // The grid interval, applied to both axes by the test.
  double gridX;
  // Units per pixel of the view; the dot spacing in pixels is gridX / perPixel.
  double perPixel;
  double expectedSpacing;  // 0: no grid
};

class GridSpacingTest : public testing::TestWithParam<GridCase> {};

// Across the cases, a spacing of 20 pixels or more is drawn as set, 10 up to below 20 pixels is
// doubled, and 8.3 pixels draws no grid.
TEST_P(GridSpacingTest, ThinsOrDropsByTheDotSpacingInPixels) {
  const GridCase c = GetParam();
  // The centre is off the origin, so the window edges fall between grid lines and anchoring at the
  // origin differs from anchoring at the window corner.
  const View view = MakeView(c.perPixel, {0.3, -0.7});
  RenderOptions options = CharacterOptions();
  options.gridX = c.gridX;
  options.gridY = c.gridX;
  RecordingCanvas canvas;
  // With no entities, only the clear, the grid and the frame lines are drawn.
  PlotViewport(canvas, view, {}, options);

  const auto dots = Only(canvas, CanvasOp::kDot);
  if (c.expectedSpacing == 0.0) {
    EXPECT_TRUE(dots.empty());
    return;
  }
  ASSERT_FALSE(dots.empty());
  std::set<double> xs, ys;
  for (const CanvasCall& d : dots) {
    EXPECT_EQ(d.color, options.colors.grid);
    EXPECT_EQ(d.penWidth, kGridDotPixels);
    const Point p = World(view, d.a);
    // Anchored at the origin: every dot on a multiple of the spacing.
    EXPECT_NEAR(std::remainder(p.x, c.expectedSpacing), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(p.y, c.expectedSpacing), 0.0, 1e-9);
    // Each dot's column and row index; the sets gather the distinct ones.
    xs.insert(std::round(p.x / c.expectedSpacing));
    ys.insert(std::round(p.y / c.expectedSpacing));
  }
  // Consecutive columns and rows, covering the whole window.
  EXPECT_EQ(static_cast<double>(xs.size()), *xs.rbegin() - *xs.begin() + 1);
  EXPECT_EQ(static_cast<double>(ys.size()), *ys.rbegin() - *ys.begin() + 1);
  // The first column is at or before the left edge and the last within one spacing of the right
  // edge, so dots cover the window's whole width; the rows are checked the same way.
  EXPECT_LE(*xs.begin() * c.expectedSpacing, view.Left());
  EXPECT_GE(*xs.rbegin() * c.expectedSpacing, view.Left() + view.Width() - c.expectedSpacing);
  EXPECT_LE(*ys.begin() * c.expectedSpacing, view.Top());
  EXPECT_GE(*ys.rbegin() * c.expectedSpacing, view.Top() + view.Height() - c.expectedSpacing);
}

// Worked check: 1.0 at 0.1 units per pixel is 10 pixels, doubled to 2.0, which is 20 pixels.
INSTANTIATE_TEST_SUITE_P(Spacings, GridSpacingTest,
                         testing::Values(GridCase{0.5, 0.04, 1.0},   // 12.5 px: doubled
                                         GridCase{0.5, 0.06, 0.0},   // 8.3 px: none
                                         GridCase{0.5, 0.02, 0.5},   // 25 px: as set
                                         GridCase{1.0, 0.05, 1.0},   // exactly 20 px: as set
                                         GridCase{1.0, 0.1, 2.0}));  // exactly 10 px: doubled

// The corrected intervals come back in result.grid: zero becomes 1.0 and -2 becomes its magnitude
// 2.0.
TEST(GridTest, ZeroAndNegativeIntervalsAreCorrectedAndReported) {
  const View view = MakeView(0.04);
  RenderOptions options = CharacterOptions();
  options.gridX = 0.0;
  options.gridY = -2.0;
  RecordingCanvas canvas;
  const PlotResult result = PlotViewport(canvas, view, {}, options);
  EXPECT_EQ(result.grid.x, 1.0);
  EXPECT_EQ(result.grid.y, 2.0);
  std::set<double> ys;
  for (const CanvasCall& d : Only(canvas, CanvasOp::kDot)) ys.insert(World(view, d.a).y);
  ASSERT_GE(ys.size(), 2u);
  // The gap between the two smallest row values shows the dots use the corrected interval of 2,
  // which is 50 pixels at 0.04.
  EXPECT_NEAR(*std::next(ys.begin()) - *ys.begin(), 2.0, 1e-9);
}

// With the grid off the intervals are reported as given, 0 included, so the correction only
// applies when the grid is drawn.
TEST(GridTest, OffDrawsNoDotsAndLeavesTheIntervalsAlone) {
  RenderOptions options = CharacterOptions();
  options.gridOn = false;
  options.gridX = 0.0;
  RecordingCanvas canvas;
  const PlotResult result = PlotViewport(canvas, MakeView(0.04), {}, options);
  EXPECT_TRUE(Only(canvas, CanvasOp::kDot).empty());
  EXPECT_EQ(result.grid.x, 0.0);
}

// The window is 16 units high at 0.04 units per pixel, so rows 1e-9 apart would be 1.6e10 rows;
// the renderer must draw none.
TEST(GridTest, RowsCloserThanAPixelDrawNothingInsteadOfMillionsOfDots) {
  RenderOptions options = CharacterOptions();
  options.gridY = 1e-9;
  RecordingCanvas canvas;
  PlotViewport(canvas, MakeView(0.04), {}, options);
  EXPECT_TRUE(Only(canvas, CanvasOp::kDot).empty());
}

// The centre is cast to float, whose step near 1e12 is 65536 units, so the window edges are far
// off; the bound only asks that the grid loop ends with a modest number of dots.
TEST(GridTest, FarFromTheOriginStillEnds) {
  RecordingCanvas canvas;
  PlotViewport(canvas, MakeView(0.04, {1e12, -1e12}), {}, CharacterOptions());
  EXPECT_LT(Only(canvas, CanvasOp::kDot).size(), 2000u);
}

// ---- Frame lines ----

std::vector<Segment> FrameLines(const RecordingCanvas& canvas, const View& view, Rgb color) {
  // Also asserts that every zero-line-coloured line is dash-dot and one pixel wide, and returns
  // the lines in world units in the order drawn.
  std::vector<Segment> out;
  for (const CanvasCall& c : Only(canvas, CanvasOp::kLine, color)) {
    EXPECT_EQ(c.dash, DashStyle::kDashDot);
    EXPECT_EQ(c.penWidth, 1);
    out.push_back({World(view, c.a), World(view, c.b)});
  }
  return out;
}

// The clear comes first, in the background colour.
TEST(FrameLinesTest, EmptyCharacterShowsClearGridAndZeroLinesOnly) {
  const View view = MakeView(0.04);
  const RenderOptions options = CharacterOptions();
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {}, options);
  ASSERT_FALSE(canvas.Calls().empty());
  EXPECT_EQ(canvas.Calls().front().op, CanvasOp::kClear);
  EXPECT_EQ(canvas.Calls().front().color, options.colors.background);
  // The zero lines run from -100 to 100 on each axis, well past this 20 × 16 unit window; the
  // vertical one is drawn from +100 down to -100.
  const std::vector<Segment> expected{{{-100, 0}, {100, 0}}, {{0, 100}, {0, -100}}};
  EXPECT_EQ(FrameLines(canvas, view, options.colors.zeroLines), expected);
  // Every call other than the clear and the grid dots is in the zero-line colour, so an empty
  // character draws nothing else.
  for (const CanvasCall& c : canvas.Calls())
    EXPECT_TRUE(c.op == CanvasOp::kClear || c.op == CanvasOp::kDot ||
                c.color == options.colors.zeroLines);
}

// Width lines appear only with a nonzero width outside overview mode; otherwise just the two zero
// lines remain.
TEST(FrameLinesTest, WidthLinesOutlineTheCharacterBoxOnlyInCharacterMode) {
  const View view = MakeView(0.1, {5, 10});
  struct Case {
    double width;
    bool overview;
    std::size_t lines;
  };
  for (const Case c : {Case{12.5, false, 4}, Case{0.0, false, 2}, Case{12.5, true, 2}}) {
    RenderOptions options = CharacterOptions(c.width);
    options.overviewMode = c.overview;
    RecordingCanvas canvas;
    PlotViewport(canvas, view, {}, options);
    const std::vector<Segment> lines = FrameLines(canvas, view, options.colors.zeroLines);
    ASSERT_EQ(lines.size(), c.lines) << c.width << " " << c.overview;
    if (c.lines == 4) {
      // The third and fourth lines are the box's right edge at the width and its top at 21; the
      // height of 21 comes from the renderer.
      EXPECT_EQ(lines[2], (Segment{{12.5, 0}, {12.5, 21}}));
      EXPECT_EQ(lines[3], (Segment{{0, 21}, {12.5, 21}}));
    }
  }
}

// ---- Entities, colours and batches ----

TEST(EntityColorTest, LinesArcsAndSelectionTakeTheirColourAndWidth) {
  // Overview mode is on, so no start markers or width lines join the coloured lines being counted.
  const View view = MakeView(0.05);
  RenderOptions options = CharacterOptions();
  options.overviewMode = true;
  Entity selected = MakeLine({0, 2}, {4, 2});
  selected.selected = true;
  const EntityList entities{MakeLine({0, 0}, {4, 0}),
                            MakeArc(EntityKind::kArcCounterClockwise, {6, 0}, {4, 2}, {4, 0}),
                            selected};
  RecordingCanvas canvas;
  PlotViewport(canvas, view, entities, options);
  const auto text = Only(canvas, CanvasOp::kLine, options.colors.text);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].penWidth, 1);
  EXPECT_EQ(text[0].dash, DashStyle::kSolid);
  const auto arc = Only(canvas, CanvasOp::kLine, options.colors.arc);
  // The arc is drawn as several chords in the arc colour, each with a one-pixel pen.
  EXPECT_GT(arc.size(), 3u);
  for (const CanvasCall& c : arc) EXPECT_EQ(c.penWidth, 1);
  const auto chosen = Only(canvas, CanvasOp::kLine, options.colors.selectedText);
  ASSERT_EQ(chosen.size(), 1u);
  // A selected entity gets its own colour and the wider kSelectedPenPixels pen, and keeps its own
  // start point.
  EXPECT_EQ(chosen[0].penWidth, kSelectedPenPixels);
  EXPECT_EQ(World(view, chosen[0].a), (Point{0, 2}));
}

// All 50 lines share one batch number, so consecutive lines of the same colour, pen and dash are
// handed to the canvas together.
TEST(EntityColorTest, ConsecutiveLinesOfOneStyleReachTheCanvasInOneCall) {
  RenderOptions options = CharacterOptions();
  options.overviewMode = true;
  EntityList entities;
  for (int i = 0; i < 50; ++i) entities.push_back(MakeLine({0, i * 0.1}, {3, i * 0.1}));
  RecordingCanvas canvas;
  PlotViewport(canvas, MakeView(0.05), entities, options);
  const auto lines = Only(canvas, CanvasOp::kLine, options.colors.text);
  ASSERT_EQ(lines.size(), 50u);
  for (const CanvasCall& c : lines) EXPECT_EQ(c.batch, lines.front().batch);
}

// ---- Start markers ----

// Markers are the 10-pixel squares; centre boxes the 4-pixel ones.
std::vector<Point> MarkerCorners(const RecordingCanvas& canvas, const View& view, Rgb color,
                                 double halfPixels) {
  std::vector<Point> out;
  // The half side in units: 5 pixels at 0.05 units per pixel is 0.25 units.
  const double half = halfPixels * view.UnitsPerPixel();
  for (const CanvasCall& c : Only(canvas, CanvasOp::kRectangle, color)) {
    // Markers and centre boxes can share a colour, so rectangles are told apart by side length: 10
    // pixels for markers, 4 for centre boxes.
    if (std::fabs(std::fabs(c.b.x - c.a.x) - 2 * half) > 1e-9) continue;
    // Returns each square's centre, which is the marked point.
    out.push_back(World(view, {(c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2}));
  }
  return out;
}

struct ChainCase {
  // The distance from the first line's end to the second line's start.
  double gap;
  std::size_t locationMarkers;
};

class ChainJointTest : public testing::TestWithParam<ChainCase> {};

// A gap of 0.0005 still joins the lines into one chain; 0.002 starts a second chain with its own
// location marker.
TEST_P(ChainJointTest, AGapAboveAThousandthStartsANewChain) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions();
  const double gap = GetParam().gap;
  const EntityList entities{MakeLine({0, 0}, {3, 0}), MakeLine({3 + gap, 0}, {3, 4})};
  RecordingCanvas canvas;
  PlotViewport(canvas, view, entities, options);
  const auto markers = MarkerCorners(canvas, view, options.colors.locationMarker, 5);
  ASSERT_EQ(markers.size(), GetParam().locationMarkers);
  EXPECT_NEAR(markers[0].x, 0.0, 1e-9);
  EXPECT_NEAR(markers[0].y, 0.0, 1e-9);
  // Without Show All Points, no marker uses the end-points colour.
  EXPECT_TRUE(MarkerCorners(canvas, view, options.colors.endPoints, 5).empty());
}

INSTANTIATE_TEST_SUITE_P(Gaps, ChainJointTest,
                         testing::Values(ChainCase{0.0, 1}, ChainCase{0.0005, 1},
                                         ChainCase{0.002, 2}));

// Chain starts keep the location-marker colour, here (0, 0) and the detached (5, 5); only the
// joined start at (3, 0) takes the end-points colour.
TEST(StartMarkerTest, ShowAllPointsMarksEveryOtherStartInTheEndPointsColour) {
  const View view = MakeView(0.05);
  RenderOptions options = CharacterOptions();
  options.showAllPoints = true;
  const EntityList entities{MakeLine({0, 0}, {3, 0}), MakeLine({3, 0}, {3, 4}),
                            MakeLine({5, 5}, {6, 6})};
  RecordingCanvas canvas;
  PlotViewport(canvas, view, entities, options);
  const auto location = MarkerCorners(canvas, view, options.colors.locationMarker, 5);
  const auto others = MarkerCorners(canvas, view, options.colors.endPoints, 5);
  ASSERT_EQ(location.size(), 2u);
  EXPECT_NEAR(location[1].x, 5.0, 1e-9);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_NEAR(others[0].x, 3.0, 1e-9);
  EXPECT_NEAR(others[0].y, 0.0, 1e-9);
}

// The view is centred on kNoPreviousEnd so the line is inside the window and a marker would be
// visible if one were drawn.
TEST(StartMarkerTest, TheFirstEntityStartingOnTheNoPreviousPointGetsNoMarker) {
  const View view = MakeView(0.05, kNoPreviousEnd);
  const RenderOptions options = CharacterOptions();
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {MakeLine(kNoPreviousEnd, {-98, -98})}, options);
  EXPECT_TRUE(MarkerCorners(canvas, view, options.colors.locationMarker, 5).empty());
}

TEST(StartMarkerTest, MarkerIsDrawnBeforeItsEntity) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions();
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {MakeLine({0, 0}, {3, 0})}, options);
  const auto marker = Only(canvas, CanvasOp::kRectangle, options.colors.locationMarker);
  const auto line = Only(canvas, CanvasOp::kLine, options.colors.text);
  ASSERT_EQ(marker.size(), 1u);
  ASSERT_EQ(line.size(), 1u);
  // Batch numbers rise in drawing order, so a lower batch means the marker was drawn first.
  EXPECT_LT(marker[0].batch, line[0].batch);
}

// The chevron's two 2-pixel legs, as world points: tip and the two leg ends.
struct ChevronLegs {
  Point tip;
  std::vector<Point> ends;
};

// Picks the lines drawn with the chevron pen; each leg runs from the tip, so the tip is read from
// the start of every leg and the ends from their far points.
ChevronLegs Chevron(const RecordingCanvas& canvas, const View& view, Rgb color) {
  ChevronLegs legs;
  for (const CanvasCall& c : Only(canvas, CanvasOp::kLine, color)) {
    if (c.penWidth != kChevronPenPixels) continue;
    legs.tip = World(view, c.a);
    legs.ends.push_back(World(view, c.b));
  }
  return legs;
}

TEST(StartMarkerTest, ChevronPointsAlongALine) {
  const View view = MakeView(0.05);
  RecordingCanvas canvas;
  // With a line from (0, 0) to (4, 0) the tip sits at the midpoint (2, 0); at u = 0.05 the legs
  // end 6 pixels back and aside, at (1.7, ±0.3).
  PlotStartMarker(canvas, view, MakeLine({0, 0}, {4, 0}), 0x123456);
  const double u = view.UnitsPerPixel();
  const ChevronLegs legs = Chevron(canvas, view, 0x123456);
  EXPECT_NEAR(legs.tip.x, 2.0, 1e-9);
  EXPECT_NEAR(legs.tip.y, 0.0, 1e-9);
  ASSERT_EQ(legs.ends.size(), 2u);
  for (const Point& end : legs.ends) {
    EXPECT_NEAR(end.x, 2.0 - 6 * u, 1e-9);  // trailing behind the tip
    EXPECT_NEAR(std::fabs(end.y), 6 * u, 1e-9);
  }
  // The chevron is the last thing the marker draws.
  EXPECT_EQ(canvas.Calls().back().penWidth, kChevronPenPixels);
  // The square and the cross are one pixel wide, ten pixels across.
  const auto square = Only(canvas, CanvasOp::kRectangle);
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0].penWidth, 1);
  EXPECT_NEAR(std::fabs(square[0].b.x - square[0].a.x), 10 * u, 1e-9);
}

TEST(StartMarkerTest, ChevronSitsMidwayRoundAnArcAndPointsItsWay) {
  const View view = MakeView(0.05);
  const double u = view.UnitsPerPixel();
  struct Case {
    EntityKind kind;
    Point tip;
    double legEndX;  // the legs trail behind the direction of travel
  };
  // A half circle from (2, 0) to (-2, 0) about the origin: clockwise passes (0, -2) heading left,
  // counter-clockwise passes (0, 2) heading left as well.
  for (const Case c : {Case{EntityKind::kArcClockwise, {0, -2}, 6 * u},
                       Case{EntityKind::kArcCounterClockwise, {0, 2}, 6 * u}}) {
    RecordingCanvas canvas;
    PlotStartMarker(canvas, view, MakeArc(c.kind, {2, 0}, {-2, 0}, {0, 0}), 0x123456);
    const ChevronLegs legs = Chevron(canvas, view, 0x123456);
    EXPECT_NEAR(legs.tip.x, c.tip.x, 1e-9);
    EXPECT_NEAR(legs.tip.y, c.tip.y, 1e-9);
    ASSERT_EQ(legs.ends.size(), 2u);
    for (const Point& end : legs.ends) EXPECT_NEAR(end.x, c.legEndX, 1e-9);
  }
}

// ---- Arcs ----

// The turn of the chord polyline about the centre, in degrees: positive counter-clockwise.
double TurnedDegrees(const std::vector<CanvasCall>& chords, const View& view, Point center) {
  double turned = 0.0;
  for (const CanvasCall& c : chords) {
    const Point a = World(view, c.a);
    const Point b = World(view, c.b);
    const double da =
        std::atan2(b.y - center.y, b.x - center.x) - std::atan2(a.y - center.y, a.x - center.x);
    // Each step is wrapped into −π to π so a chord crossing the ±180° seam adds its small turn,
    // not a full turn; this only holds while every chord spans less than half a circle.
    turned += std::remainder(da, 2 * std::numbers::pi);
  }
  return turned * 180.0 / std::numbers::pi;
}

struct ArcCase {
  EntityKind kind;
  double startDegrees;
  double endDegrees;
  double turned;
};

class ArcChordTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcChordTest, ChordsRunTheArcsOwnWayFromStartToEnd) {
  const ArcCase c = GetParam();
  const View view = MakeView(0.05);
  // The centre is off the origin, so a renderer that drew about the origin would fail the radius
  // check.
  const Point center{1, 1};
  const double radius = 5;
  const Entity e = MakeArc(c.kind, OnCircle(center, radius, c.startDegrees),
                           OnCircle(center, radius, c.endDegrees), center);
  RecordingCanvas canvas;
  PlotArc(canvas, view, ToArcRecord(e), 0xABCDEF);
  const auto chords = Only(canvas, CanvasOp::kLine, 0xABCDEF);
  ASSERT_GT(chords.size(), 3u);
  // The sign of the turn gives the direction: clockwise arcs turn negative.
  EXPECT_NEAR(TurnedDegrees(chords, view, center), c.turned, 1e-6);
  // A connected polyline from the start to the exact end, every point on the circle.
  EXPECT_LT(Distance(World(view, chords.front().a), e.start), 1e-12);
  EXPECT_LT(Distance(World(view, chords.back().b), e.end), 1e-12);
  for (std::size_t i = 0; i < chords.size(); ++i) {
    EXPECT_NEAR(Distance(World(view, chords[i].b), center), radius, 1e-9);
    if (i > 0) {
      // Exact equality of shared vertices makes the chords one unbroken polyline.
      EXPECT_EQ(chords[i].a, chords[i - 1].b);
    }
  }
}

// From 10° to 350°, clockwise goes through 0° and turns -20°, while counter-clockwise goes the
// long way and turns 340°.
INSTANTIATE_TEST_SUITE_P(
    Directions, ArcChordTest,
    testing::Values(ArcCase{EntityKind::kArcClockwise, 10, 350, -20},         // through 0°
                    ArcCase{EntityKind::kArcCounterClockwise, 10, 350, 340},  // through 90..270°
                    ArcCase{EntityKind::kArcClockwise, 200, 100, -100},
                    ArcCase{EntityKind::kArcCounterClockwise, 100, 200, 100},
                    ArcCase{EntityKind::kArcClockwise, 30, 30, -360},  // start = end: circle
                    ArcCase{EntityKind::kArcCounterClockwise, 0, 0, 360}));

// Worked case: at 0.01 units per pixel the visible width is 5 units against radius 1, giving the
// 5° step and 72 chords, inside 70–75.
TEST(ArcChordTest, StepFollowsTheZoomWithinItsLimits) {
  const Entity circle = MakeArc(EntityKind::kArcCounterClockwise, {1, 0}, {1, 0}, {0, 0});
  struct Case {
    double perPixel;
    std::size_t minChords, maxChords;
  };
  // Visible width / radius: 0.5 (step at its lower limit), 5 (5°), 25 and 5000 (upper limit).
  for (const Case c :
       {Case{0.001, 365, 375}, Case{0.01, 70, 75}, Case{0.05, 23, 27}, Case{10, 23, 27}}) {
    RecordingCanvas canvas;
    PlotArc(canvas, MakeView(c.perPixel), ToArcRecord(circle), 1);
    const std::size_t chords = Only(canvas, CanvasOp::kLine).size();
    EXPECT_GE(chords, c.minChords) << c.perPixel;
    EXPECT_LE(chords, c.maxChords) << c.perPixel;
  }
}

TEST(ArcChordTest, ZeroRadiusDrawsAFiniteSpeck) {
  RecordingCanvas canvas;
  PlotArc(canvas, MakeView(0.05),
          ToArcRecord(MakeArc(EntityKind::kArcClockwise, {2, 2}, {2, 2}, {2, 2})), 1);
  const auto chords = Only(canvas, CanvasOp::kLine);
  ASSERT_FALSE(chords.empty());
  for (const CanvasCall& c : chords) {
    // Every chord end stays finite and within 1e-4 of the centre, so a zero radius neither divides
    // by zero nor draws anything visible.
    EXPECT_TRUE(std::isfinite(c.b.x) && std::isfinite(c.b.y));
    EXPECT_LT(Distance(World(MakeView(0.05), c.b), {2, 2}), 1e-4);
  }
}

TEST(ArcChordTest, HugeRadiusIsInvisibleButASelectedOneKeepsItsCentreBox) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions();
  Entity huge = MakeArc(EntityKind::kArcCounterClockwise, {6000, 0}, {0, 6000}, {0, 0});
  huge.selected = true;
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {huge}, options);
  // Radius 6000 at 0.05 units per pixel draws no arc at all, yet the selected arc still gets its
  // 4-pixel centre box at the origin.
  EXPECT_TRUE(Only(canvas, CanvasOp::kLine, options.colors.selectedText).empty());
  const auto boxes = MarkerCorners(canvas, view, options.colors.selectedText, 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Point{0, 0}));

  canvas.Reset();
  // PlotArc on its own also issues no draw calls for this radius.
  PlotArc(canvas, view, ToArcRecord(huge), 1);
  EXPECT_EQ(canvas.DrawCalls(), 0);
}

TEST(ArcChordTest, EllipseStretchesXAndRefusesBadRatiosAndLargeRadii) {
  const View view = MakeView(0.05);
  const Entity circle = MakeArc(EntityKind::kArcCounterClockwise, {2, 0}, {2, 0}, {0, 0});
  RecordingCanvas canvas;
  // Ratio 2 stretches x only: the circle of radius 2 reaches x = ±4, while y stays at about 2.
  PlotEllipseArc(canvas, view, ToArcRecord(circle), 2.0, 1);
  double maxX = 0, maxY = 0;
  for (const CanvasCall& c : Only(canvas, CanvasOp::kLine)) {
    maxX = std::max(maxX, std::fabs(World(view, c.b).x));
    maxY = std::max(maxY, std::fabs(World(view, c.b).y));
  }
  // The x extreme is exact because the start point (2, 0) is a vertex; the y check has a looser
  // tolerance since no vertex need fall at the top.
  EXPECT_NEAR(maxX, 4.0, 1e-9);
  EXPECT_NEAR(maxY, 2.0, 0.01);

  const Entity large = MakeArc(EntityKind::kArcCounterClockwise, {600, 0}, {600, 0}, {0, 0});
  // Ratios of zero, negative or NaN, and a radius of 600, each produce no draw calls.
  for (const auto& [arc, ratio] : {std::pair{circle, 0.0}, std::pair{circle, -1.0},
                                   std::pair{circle, std::nan("")}, std::pair{large, 1.0}}) {
    canvas.Reset();
    PlotEllipseArc(canvas, view, ToArcRecord(arc), ratio, 1);
    EXPECT_EQ(canvas.DrawCalls(), 0);
  }
}

// ---- Overview mode ----

TEST(OverviewTest, NoMarkersWidthLinesOrCentreBoxesButGridAndZeroLines) {
  const View view = MakeView(0.04);
  // Width 10, Show All Points and a selected arc would all add markers or boxes outside overview
  // mode; overview mode must suppress every one of them.
  RenderOptions options = CharacterOptions(10);
  options.overviewMode = true;
  options.showAllPoints = true;
  Entity arc = MakeArc(EntityKind::kArcClockwise, {2, 0}, {0, 2}, {0, 0});
  arc.selected = true;
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {MakeLine({0, 0}, {3, 3}), MakeLine({3, 3}, {4, 0}), arc}, options);
  EXPECT_TRUE(Only(canvas, CanvasOp::kRectangle).empty());
  EXPECT_FALSE(Only(canvas, CanvasOp::kDot).empty());
  EXPECT_EQ(FrameLines(canvas, view, options.colors.zeroLines).size(), 2u);
  // The two lines are still drawn in the text colour, and the selected arc still draws in the
  // selected colour.
  EXPECT_EQ(Only(canvas, CanvasOp::kLine, options.colors.text).size(), 2u);
  EXPECT_FALSE(Only(canvas, CanvasOp::kLine, options.colors.selectedText).empty());
}

// ---- Culling ----

TEST(CullingTest, EntitiesOutsideTheWindowReachNoCanvasCall) {
  // Visible range is about x −12.5..12.5 and y −10..10.
  const View view = MakeView(0.05);  // 25 × 20 units about the origin
  const RenderOptions options = CharacterOptions();
  Entity farArc = MakeArc(EntityKind::kArcClockwise, {103, 100}, {100, 103}, {100, 100});
  farArc.selected = true;
  const EntityList inside{MakeLine({0, 0}, {3, 0})};
  EntityList withOutsiders = inside;
  withOutsiders.push_back(MakeLine({200, 0}, {300, 5}));
  withOutsiders.push_back(farArc);
  // Lies below the window, at y −50 to −40.
  withOutsiders.push_back(MakeLine({0, -50}, {1, -40}));
  // A NaN coordinate must be treated as outside, not drawn.
  withOutsiders.push_back(MakeLine({std::nan(""), 0}, {1, 1}));
  RecordingCanvas a, b;
  PlotViewport(a, view, inside, options);
  const PlotResult result = PlotViewport(b, view, withOutsiders, options);
  // Only the inside line counts as drawn, and both call streams match point for point and colour
  // for colour, so the outsiders add nothing: no chain markers and no centre box.
  EXPECT_EQ(result.entitiesDrawn, 1u);
  ASSERT_EQ(a.Calls().size(), b.Calls().size());
  for (std::size_t i = 0; i < a.Calls().size(); ++i) {
    EXPECT_EQ(a.Calls()[i].a, b.Calls()[i].a);
    EXPECT_EQ(a.Calls()[i].b, b.Calls()[i].b);
    EXPECT_EQ(a.Calls()[i].color, b.Calls()[i].color);
  }
}

TEST(CullingTest, EntitiesCrossingTheWindowAreDrawn) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions();
  const EntityList crossing{
      MakeLine({-500, 1}, {500, 1}),  // both ends outside, passes through
      MakeArc(EntityKind::kArcCounterClockwise, {100, 0}, {100, 0}, {0, 0}),  // circle around it
      MakeArc(EntityKind::kArcClockwise, {20, 0}, {0, 20}, {10, 10})};        // edge inside
  RecordingCanvas canvas;
  // The line crosses, the radius-100 circle encloses the window, and the arc passes through it, so
  // all three count as drawn.
  EXPECT_EQ(PlotViewport(canvas, view, crossing, options).entitiesDrawn, 3u);
}

TEST(CullingTest, ACulledEntityStillEndsItsChain) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions();
  // The first line lies outside; the second continues its chain and needs no marker.
  const EntityList entities{MakeLine({-300, 0}, {0, 0}), MakeLine({0, 0}, {3, 0})};
  RecordingCanvas canvas;
  // Drawn on its own, the second line starts a chain and gets one location marker.
  PlotViewport(canvas, view, {entities[1]}, options);
  EXPECT_EQ(MarkerCorners(canvas, view, options.colors.locationMarker, 5).size(), 1u);
  canvas.Reset();
  const View narrow = MakeView(0.001, {2, 0});  // only the second line's neighbourhood
  PlotViewport(canvas, narrow, entities, options);
  EXPECT_TRUE(MarkerCorners(canvas, narrow, options.colors.locationMarker, 5).empty());
}

// ---- Guards ----

TEST(GuardTest, AViewportWithNoPixelsOnlyClears) {
  View view;
  view.SetViewportSize(0, 0);
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {MakeLine({0, 0}, {1, 1})}, CharacterOptions(10));
  // A viewport of zero pixels gets only the clear, with no grid, frame lines or entities, even
  // with a width set.
  ASSERT_EQ(canvas.Calls().size(), 1u);
  EXPECT_EQ(canvas.Calls()[0].op, CanvasOp::kClear);
}

TEST(GuardTest, NonFiniteWidthDrawsNoWidthLines) {
  const View view = MakeView(0.05);
  const RenderOptions options = CharacterOptions(std::nan(""));
  RecordingCanvas canvas;
  PlotViewport(canvas, view, {}, options);
  // A NaN width leaves only the two zero lines, as a width of 0 does.
  EXPECT_EQ(FrameLines(canvas, view, options.colors.zeroLines).size(), 2u);
}

TEST(OptionsTest, MakeRenderOptionsTakesTheSettings) {
  Settings settings;
  settings.general.gridX = 0.25;
  settings.general.showAllPoints = true;
  settings.colors.arc = 0x010203;
  // The second argument becomes overviewMode and the third characterWidth; the other values are
  // taken from the settings.
  const RenderOptions options = MakeRenderOptions(settings, true, 7.5);
  EXPECT_EQ(options.gridX, 0.25);
  EXPECT_TRUE(options.showAllPoints);
  EXPECT_EQ(options.colors.arc, 0x010203u);
  EXPECT_TRUE(options.overviewMode);
  EXPECT_EQ(options.characterWidth, 7.5);
  // Default RenderOptions carry the default colour settings.
  EXPECT_EQ(RenderOptions{}.colors, ColorSettings{});
}

}  // namespace
}  // namespace quillane
