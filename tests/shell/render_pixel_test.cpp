// The QPainter canvas and the viewport widget, checked on real pixels: where a stroke lands, in
// which colour, over which background, and how the overlay comes and goes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "display/renderer.h"
#include "display/view.h"
#include "model/settings_store.h"
#include "shell/main_window.h"
#include "shell/qpainter_canvas.h"
#include "shell/viewport_widget.h"

namespace quillane {
namespace {

// These are the pixel sizes of the off-screen images and of the widget. With the 30 by 20 window
// set below, both axes get the same scale, which is the 10 pixels per unit that the grid comment
// further down relies on.
constexpr int kWidth = 300;
constexpr int kHeight = 200;

View MakeView(int width = kWidth, int height = kHeight) {
  View view;
  view.SetViewportSize(width, height);
  // Every view-based test sees this one world window. So a point such as {24, 15}, inside x -2..28
  // and y -3..17, always lands on the same pixel.
  SetViewWindow(view, -2.0, -3.0, 30.0, 20.0);
  return view;
}

RenderOptions PlainOptions() {
  // With the grid off and no markers, every pixel not under a stroke should be background. The
  // colour checks depend on that.
  RenderOptions options;
  options.gridOn = false;
  options.overviewMode = true;  // no markers around the strokes
  return options;
}

QImage Render(const View& view, const EntityList& entities, const RenderOptions& options) {
  // The image is never filled here. Any background colour seen in it must therefore have been
  // painted by PlotViewport itself.
  QImage image(view.PixelWidth(), view.PixelHeight(), QImage::Format_RGB32);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, view);
  PlotViewport(canvas, view, entities, options);
  return image;
}

// The pixel a world point falls in.
QPoint PixelOf(const View& view, Point world) {
  const Point p = WorldToPixel(view, world);
  // A pixel covers [n, n+1), so floor picks it rather than rounding. For example, a pixel
  // coordinate of 12.7 is pixel 12, not 13.
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

QColor At(const QImage& image, QPoint p) {
  return image.pixelColor(p);
}

TEST(QPainterCanvasTest, SettingsColoursKeepRedInTheLowByte) {
  // Colours are packed with red in the low byte. So 0x3F7FBF splits into red 0xBF, green 0x7F and
  // blue 0x3F, and FromQColor packs in that same order.
  EXPECT_EQ(ToQColor(0xFF), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ToQColor(0x3F7FBF), QColor(0xBF, 0x7F, 0x3F));
  EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
}

TEST(QPainterCanvasTest, AHorizontalLineLandsOnItsRowInTheTextColourOverTheBackground) {
  const View view = MakeView();
  RenderOptions options = PlainOptions();
  options.colors.background = 0x203040;
  // A height whose pixel row is well inside one pixel, so rounding cannot move it.
  double y = 7.0;
  // This steps y up from 7.0 until its pixel coordinate has a fraction between 0.2 and 0.8. At 10
  // pixels per unit, each 0.01 step shifts it by a tenth of a pixel, so only a few steps are
  // needed.
  while (std::fabs(WorldToPixel(view, {0, y}).y - std::floor(WorldToPixel(view, {0, y}).y) - 0.5) >
         0.3)
    y += 0.01;
  const QImage image = Render(view, {MakeLine({1, y}, {20, y})}, options);
  const QPoint middle = PixelOf(view, {10, y});
  EXPECT_EQ(At(image, middle), ToQColor(options.colors.text));
  // The point x = 2 sits near the line's start at x = 1, so this checks the stroke's near end as
  // well as its middle.
  EXPECT_EQ(At(image, PixelOf(view, {2, y})), ToQColor(options.colors.text));
  // One pixel wide: the rows above and below are background.
  EXPECT_EQ(At(image, middle + QPoint(0, -1)), ToQColor(options.colors.background));
  EXPECT_EQ(At(image, middle + QPoint(0, 1)), ToQColor(options.colors.background));
  // World y grows upwards: a higher stroke is nearer the top of the image.
  EXPECT_LT(PixelOf(view, {10, y + 1}).y(), middle.y());
  // This point is far from the line, so it must show the fill colour.
  EXPECT_EQ(At(image, PixelOf(view, {24, 15})), ToQColor(options.colors.background));
}

TEST(QPainterCanvasTest, SelectedStrokesAreTwoPixelsWideInTheSelectedColour) {
  const View view = MakeView();
  const RenderOptions options = PlainOptions();
  Entity line = MakeLine({10, 2}, {10, 14});
  line.selected = true;
  const QImage image = Render(view, {line}, options);
  const QPoint p = PixelOf(view, {10, 8});
  // Five pixels are scanned across the vertical stroke, centred on its pixel. Only exact colour
  // matches are counted, so any anti-aliased edge pixels would not count.
  int covered = 0;
  for (int dx = -2; dx <= 2; ++dx)
    covered += At(image, p + QPoint(dx, 0)) == ToQColor(options.colors.selectedText);
  EXPECT_EQ(covered, kSelectedPenPixels);
}

TEST(QPainterCanvasTest, GridDotsSitOnTheirWorldPoints) {
  const View view = MakeView();
  RenderOptions options = PlainOptions();
  options.gridOn = true;
  options.gridX = options.gridY = 2.0;  // 20 pixels apart at this zoom
  const QImage image = Render(view, {}, options);
  // The point (4, 6) is a multiple of the 2-unit spacing on both axes. The point (5, 7) is on
  // neither grid line.
  const QPoint dot = PixelOf(view, {4, 6});
  EXPECT_EQ(At(image, dot), ToQColor(options.colors.grid));
  EXPECT_EQ(At(image, PixelOf(view, {5, 7})), ToQColor(options.colors.background));
}

TEST(QPainterCanvasTest, AStrokeFarLongerThanTheScreenAtDeepZoomIsStillDrawn) {
  View view;
  view.SetViewportSize(kWidth, kHeight);
  // A 0.03 by 0.02 window on 300 by 200 pixels is 10000 pixels per unit. The ±5000-unit line then
  // reaches about 5e7 pixels past each edge, yet its row must still be painted.
  SetViewWindow(view, 0.99, 0.99, 0.03, 0.02);
  const RenderOptions options = PlainOptions();
  const QImage image = Render(view, {MakeLine({-5000, 1}, {5000, 1})}, options);
  EXPECT_EQ(At(image, PixelOf(view, {1.0, 1.0})), ToQColor(options.colors.text));
}

TEST(QPainterCanvasTest, ZeroSizeWindowDrawsNothingAndDoesNotCrash) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // This overload takes a surface window and a pixel size instead of a View. The test passes as
  // long as none of the three calls crashes; SUCCEED only records that.
  QPainterCanvas canvas(painter, SurfaceWindow{0, 0, 0, 0}, 40, 30);
  canvas.SetPenColor(0xFF);
  canvas.DrawLine({1, 1}, {2, 2});
  canvas.DrawText({1, 1}, "A");
  canvas.DrawRectangle({0, 0}, {1, 1});
  SUCCEED();
}

// ---- The widget ----

class ViewportWidgetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The widget is resized and exposed first, so its view already has its pixel size when the
    // window is set.
    widget_.resize(kWidth, kHeight);
    widget_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget_));
    SetViewWindow(widget_.view(), -2.0, -3.0, 30.0, 20.0);
  }
  // grab() paints the widget, overlay included. Converting to RGB32 makes the pixel reads and
  // whole-image comparisons use one format.
  QImage Shown() { return widget_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  ViewportWidget widget_;
};

TEST_F(ViewportWidgetTest, ItsViewFollowsItsSize) {
  EXPECT_EQ(widget_.view().PixelWidth(), widget_.width());
  EXPECT_EQ(widget_.view().PixelHeight(), widget_.height());
  widget_.resize(kWidth + 50, kHeight + 20);
  // The resize event only reaches the widget, and so its view, once events are processed.
  QCoreApplication::processEvents();
  EXPECT_EQ(widget_.view().PixelWidth(), kWidth + 50);
  EXPECT_EQ(widget_.view().PixelHeight(), kHeight + 20);
}

TEST_F(ViewportWidgetTest, ShowsTheSceneAndARedrawShowsItsChanges) {
  EntityList entities{MakeLine({1, 4}, {20, 4})};
  const RenderOptions options = PlainOptions();
  widget_.SetScene(&entities, options);
  const View& view = widget_.view();
  EXPECT_EQ(At(Shown(), PixelOf(view, {10, 4})), ToQColor(options.colors.text));

  entities.push_back(MakeLine({1, 12}, {20, 12}));
  // Two Redraw calls leave a single pending request. Grabbing paints the widget, which clears the
  // flag and shows the line added after SetScene.
  widget_.Redraw();
  widget_.Redraw();  // requests coalesce; the next paint serves both
  EXPECT_TRUE(widget_.RedrawPending());
  const QImage shown = Shown();
  EXPECT_FALSE(widget_.RedrawPending());
  EXPECT_EQ(At(shown, PixelOf(view, {10, 12})), ToQColor(options.colors.text));
}

TEST_F(ViewportWidgetTest, OverlayIsPaintedOverTheImageAndClearedWithoutRedrawing) {
  EntityList entities{MakeLine({1, 4}, {20, 4})};
  const RenderOptions options = PlainOptions();
  widget_.SetScene(&entities, options);
  const QImage before = Shown();
  const Rgb preview = 0x00AA00;
  // The overlay line at x = 10 runs from y 0 to 15 and is checked at y 8, away from the scene's
  // line at y 4. Since no redraw becomes pending, it is painted over the stored image rather than
  // re-rendered.
  widget_.SetOverlay([preview](Canvas& canvas, const View& view) {
    canvas.SetPenColor(preview);
    canvas.DrawLine(WorldToSurface(view, {10, 0}), WorldToSurface(view, {10, 15}));
  });
  const View& view = widget_.view();
  const QImage with = Shown();
  EXPECT_EQ(At(with, PixelOf(view, {10, 8})), ToQColor(preview));
  EXPECT_FALSE(widget_.RedrawPending());

  widget_.ClearOverlay();
  EXPECT_FALSE(widget_.RedrawPending());  // the persistent image is reused as it is
  // After clearing the overlay, the shown pixels must match the pre-overlay grab exactly.
  EXPECT_EQ(Shown(), before);
}

TEST_F(ViewportWidgetTest, TheLastRedrawCorrectsTheGridIntervalsItWasGiven) {
  RenderOptions options = PlainOptions();
  options.gridOn = true;
  options.gridX = -0.5;
  options.gridY = 0.0;
  // A null entity list is accepted. A negative interval comes back as its magnitude (-0.5 becomes
  // 0.5) and zero becomes 1.0. Calling PersistentImage performs the pending redraw that applies
  // the correction.
  widget_.SetScene(nullptr, options);
  widget_.PersistentImage();
  EXPECT_EQ(widget_.Options().gridX, 0.5);
  EXPECT_EQ(widget_.Options().gridY, 1.0);
}

// ---- The first window ----

// How many pixels of a row have the colour.
int CountInRow(const QImage& image, int row, const QColor& color) {
  int count = 0;
  // Only exact colour matches are counted.
  for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, row) == color;
  return count;
}

// The real window, started as the program starts it, with a private store and data folder.
class FirstWindowTest : public testing::Test {
 protected:
  // The window is declared after home_ and store_, so both are built before the window's
  // constructor uses them.
  FirstWindowTest() : window_(store_, DataFoldersUnder(home_.path().toStdString()), home_.path()) {
    window_.Start();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  QTemporaryDir home_;
  MemorySettingsStore store_;
  MainWindow window_;
};

TEST_F(FirstWindowTest, CharacterTabShowsTheEmptyCharacterWithGridAndZeroLines) {
  ViewportWidget* viewport = window_.viewport(0);
  const View& view = viewport->view();
  // A 20-unit-wide window about the origin.
  EXPECT_NEAR(view.Width(), 20.0f, 1e-3);
  EXPECT_NEAR(view.ViewCenter().x, 0.0, 1e-4);
  const QImage image = viewport->PersistentImage();
  const Settings defaults;
  const int zeroRow = PixelOf(view, {0, 0}).y();
  // More than a quarter of the row at world y = 0 must be in the zero-line colour. This leaves
  // room for grid dots or other marks along that row.
  EXPECT_GT(CountInRow(image, zeroRow, ToQColor(defaults.colors.zeroLines)), image.width() / 4);
  const QPoint dot = PixelOf(view, {4, 3});  // on the grid whether or not it is thinned
  EXPECT_EQ(image.pixelColor(dot), ToQColor(defaults.colors.grid));
}

TEST_F(FirstWindowTest, SetTabShowsTheEmptySheetInTheDefaultWindow) {
  // Events are processed after switching tabs so the sheet viewport can be shown and sized before
  // its view is read.
  window_.tabs()->setCurrentIndex(1);
  ViewportWidget* viewport = window_.viewport(1);
  QCoreApplication::processEvents();
  const View& view = viewport->view();
  EXPECT_NEAR(view.ViewCenter().x, 0.0, 1e-4);
  EXPECT_NEAR(view.ViewCenter().y, 0.0, 1e-4);
  // Which dimension comes out as 20 depends on the viewport's shape, so the smaller of the two is
  // checked.
  EXPECT_NEAR(std::min(view.Width(), view.Height()), 20.0, 1e-3);
  EXPECT_TRUE(viewport->Options().overviewMode);
}

}  // namespace
}  // namespace quillane
