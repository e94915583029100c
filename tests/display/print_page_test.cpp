// The printed page: the view fitted to the page's shape and centred, the preview box laid out in
// its window, the page's drawing options (plain entities, black and white, markers sized by the
// screen) and the copies box.
#include "display/print_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display/recording_canvas.h"
#include "geometry/primitives.h"

namespace quillane {
namespace {

// A view of `pixelWidth` × `pixelHeight` pixels showing the window given in drawing units.
View ScreenView(double left, double top, double width, double height, int pixelWidth,
                int pixelHeight) {
  View view;
  view.SetViewportSize(pixelWidth, pixelHeight);
  view.SetWindow(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                 static_cast<float>(height));
  return view;
}

// ---- SetPrinterScale ----

struct ScaleCase {
  const char* name;
  double viewWidth, viewHeight;
  double pageWidth, pageHeight;  // physical, any unit
  PageWindow expected;
};

class PrinterScaleTest : public testing::TestWithParam<ScaleCase> {};

// The view is the window (2, 3)–(2 + w, 3 + h); A4 is 210 × 297 mm.
INSTANTIATE_TEST_SUITE_P(
    Pages, PrinterScaleTest,
    testing::Values(
        // Twice as wide as high on portrait A4: the width fits, space above and below.
        ScaleCase{"WideViewOnPortrait",
                  20.0,
                  10.0,
                  210.0,
                  297.0,
                  {2.0, 3.0 - (20.0 * 297.0 / 210.0 - 10.0) / 2.0, 20.0, 20.0 * 297.0 / 210.0}},
        // Twice as high as wide on landscape A4: the height fits, space left and right.
        ScaleCase{"TallViewOnLandscape",
                  10.0,
                  20.0,
                  297.0,
                  210.0,
                  {2.0 - (20.0 * 297.0 / 210.0 - 10.0) / 2.0, 3.0, 20.0 * 297.0 / 210.0, 20.0}},
        // The page's own shape: nothing to add either way.
        ScaleCase{"SameShape", 21.0, 29.7, 210.0, 297.0, {2.0, 3.0, 21.0, 29.7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrinterScaleTest, FitsOneSideKeepsTheShapeAndCentresTheView) {
  const ScaleCase& c = GetParam();
  const View view = ScreenView(2.0, 3.0, c.viewWidth, c.viewHeight, 400, 200);
  const PageWindow page = SetPrinterScale(view, c.pageWidth, c.pageHeight);
  EXPECT_NEAR(page.left, c.expected.left, 1e-4);
  EXPECT_NEAR(page.top, c.expected.top, 1e-4);
  EXPECT_NEAR(page.width, c.expected.width, 1e-4);
  EXPECT_NEAR(page.height, c.expected.height, 1e-4);
  // The whole view is on the page, with the page's proportions and the view's centre.
  EXPECT_NEAR(page.width / page.height, c.pageWidth / c.pageHeight, 1e-6);
  EXPECT_NEAR(page.left + page.width / 2.0, view.ViewCenter().x, 1e-4);
  EXPECT_NEAR(page.top + page.height / 2.0, view.ViewCenter().y, 1e-4);
  EXPECT_LE(page.left, view.Left() + 1e-4);
  EXPECT_GE(page.left + page.width, view.Left() + view.Width() - 1e-4);
  EXPECT_LE(page.top, view.Top() + 1e-4);
  EXPECT_GE(page.top + page.height, view.Top() + view.Height() - 1e-4);
}

TEST(PrinterScaleTest, APageOfNoSizeKeepsTheViewsWindow) {
  const View view = ScreenView(1.0, 2.0, 8.0, 4.0, 400, 200);
  EXPECT_EQ(SetPrinterScale(view, 0.0, 297.0), (PageWindow{1.0, 2.0, 8.0, 4.0}));
  EXPECT_EQ(SetPrinterScale(view, 210.0, -1.0), (PageWindow{1.0, 2.0, 8.0, 4.0}));
}

// ---- The preview box ----

TEST(PreviewBoxTest, WidthFitsAndCentresVerticallyElseHeightFitsAndCentresHorizontally) {
  // A wide window for a portrait page: the height limits, centred across, below the buttons.
  const auto tall = PreviewBoxPlacement(210.0 / 297.0, 8000.0, 5000.0);
  ASSERT_TRUE(tall);
  EXPECT_DOUBLE_EQ(tall->height, 5000.0 - 640.0);
  EXPECT_NEAR(tall->width, 4360.0 * 210.0 / 297.0, 1e-9);
  EXPECT_NEAR(tall->left, (8000.0 - tall->width) / 2.0, 1e-9);
  EXPECT_DOUBLE_EQ(tall->top, 600.0);
  // A high window for a landscape page: the width fits at the left margin, centred below the
  // buttons.
  const auto wide = PreviewBoxPlacement(297.0 / 210.0, 4000.0, 9000.0);
  ASSERT_TRUE(wide);
  EXPECT_DOUBLE_EQ(wide->width, 3960.0);
  EXPECT_NEAR(wide->height, 3960.0 * 210.0 / 297.0, 1e-9);
  EXPECT_DOUBLE_EQ(wide->left, 20.0);
  EXPECT_NEAR(wide->top, (9000.0 - 640.0) / 2.0 + 600.0 - wide->height / 2.0, 1e-9);
}

TEST(PreviewBoxTest, ABoxOfAThousandTwipsOrLessOrABadShapeIsNotPlaced) {
  EXPECT_FALSE(PreviewBoxPlacement(1.0, 8000.0, 1640.0));  // exactly 1000 high
  EXPECT_TRUE(PreviewBoxPlacement(1.0, 8000.0, 1641.0));
  EXPECT_FALSE(PreviewBoxPlacement(1.0, 1040.0, 9000.0));  // 1000 wide, so 1000 high
  EXPECT_FALSE(PreviewBoxPlacement(0.0, 8000.0, 5000.0));
  EXPECT_FALSE(PreviewBoxPlacement(-1.0, 8000.0, 5000.0));
}

// ---- Drawing the page ----

constexpr Rgb kBlack = 0;

class PageDrawingTest : public testing::Test {
 protected:
  PageDrawingTest() {
    // A line chain with a selected arc, then a detached selected line (a second chain).
    Entity line{};
    line.kind = EntityKind::kLine;
    line.start = {0.0, 0.0};
    line.end = {4.0, 0.0};
    Entity arc{};
    arc.kind = EntityKind::kArcCounterClockwise;
    arc.start = {4.0, 0.0};
    arc.end = {4.0, 4.0};
    arc.center = {4.0, 2.0};
    arc.selected = true;
    Entity detached = line;
    detached.start = {1.0, 5.0};
    detached.end = {3.0, 6.0};
    detached.selected = true;
    scene_.entities = {line, arc, detached};
    scene_.view = ScreenView(-2.0, -2.0, 12.0, 10.0, 600, 500);
    scene_.options.characterWidth = 6.0;
    scene_.options.showAllPoints = true;
    page_ = PageView(SetPrinterScale(scene_.view, 210.0, 297.0), 794, 1123);
  }

  std::vector<CanvasCall> Draw(bool blackAndWhite, PageSurface surface) {
    RecordingCanvas canvas;
    if (surface == PageSurface::kPreview) {
      PlotPreview(canvas, page_, scene_, blackAndWhite);
    } else {
      PlotPrinter(canvas, page_, scene_, blackAndWhite);
    }
    return canvas.Calls();
  }

  PrintScene scene_;
  View page_;
};

TEST_F(PageDrawingTest, NoGridNoHighlightingArcsInTheLinesColourOnePixelPens) {
  const ColorSettings colors;
  const auto calls = Draw(false, PageSurface::kPreview);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().op, CanvasOp::kClear);
  EXPECT_EQ(calls.front().color, colors.background);
  std::set<Rgb> solidLineColours;
  for (const CanvasCall& c : calls) {
    EXPECT_NE(c.op, CanvasOp::kDot) << "grid dot";
    EXPECT_NE(c.color, colors.selectedText);
    EXPECT_NE(c.color, colors.arc);
    if (c.op == CanvasOp::kLine && c.dash == DashStyle::kSolid && c.penWidth == 1 &&
        c.color != colors.locationMarker && c.color != colors.endPoints)
      solidLineColours.insert(c.color);
  }
  EXPECT_EQ(solidLineColours, std::set<Rgb>{colors.text});
  // No centre box for the selected arc: every rectangle is a 10-pixel marker square.
  for (const CanvasCall& c : calls) {
    if (c.op == CanvasOp::kRectangle) {
      EXPECT_NEAR(std::abs(c.b.x - c.a.x), 0.2, 1e-9);
    }
  }
}

TEST_F(PageDrawingTest, BlackAndWhiteMakesSelectionMarkersAndFrameLinesBlack) {
  const ColorSettings colors;
  const auto calls = Draw(true, PageSurface::kPreview);
  ASSERT_EQ(calls.front().op, CanvasOp::kClear);
  EXPECT_EQ(calls.front().color, colors.background);  // the box keeps its background
  int markers = 0;
  int dashed = 0;
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].color, kBlack) << "call " << i;
    if (calls[i].op == CanvasOp::kRectangle) ++markers;
    if (calls[i].dash == DashStyle::kDashDot) ++dashed;
  }
  // Two chain starts and, with "Show All Points", the arc's start; zero and width lines.
  EXPECT_EQ(markers, 3);
  EXPECT_EQ(dashed, 4);
}

TEST_F(PageDrawingTest, ThePrinterPageIsNotClearedAndMarkersKeepTheirScreenSize) {
  const auto calls = Draw(false, PageSurface::kPrinter);
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const CanvasCall& c) { return c.op == CanvasOp::kClear; }));
  // A marker square is 10 screen pixels: 0.2 units at 12 units over 600 pixels, although one
  // page pixel is far smaller.
  ASSERT_LT(page_.UnitsPerPixel(), scene_.view.UnitsPerPixel());
  const auto square = std::find_if(
      calls.begin(), calls.end(), [](const CanvasCall& c) { return c.op == CanvasOp::kRectangle; });
  ASSERT_NE(square, calls.end());
  EXPECT_NEAR(std::abs(square->b.x - square->a.x), 10.0 * scene_.view.UnitsPerPixel(), 1e-9);
}

TEST_F(PageDrawingTest, ThePageKeepsTheScreensMirrorSoPointsLandWhereTheViewShowsThem) {
  const auto calls = Draw(false, PageSurface::kPrinter);
  // The first line of the character, from (0, 0) to (4, 0), in surface units of both views.
  const Point expectedStart = WorldToSurface(scene_.view, {0.0, 0.0});
  const bool found = std::any_of(calls.begin(), calls.end(), [&](const CanvasCall& c) {
    return c.op == CanvasOp::kLine && c.color == ColorSettings{}.text &&
           std::abs(c.a.x - expectedStart.x) < 1e-9 && std::abs(c.a.y - expectedStart.y) < 1e-5;
  });
  EXPECT_TRUE(found);
}

// ---- Copies ----

TEST(CopiesTest, OnlyWholeNumbersFromOneTo999) {
  const struct {
    const char* text;
    std::optional<int> copies;
  } cases[] = {{"1", 1},
               {"999", 999},
               {" 12 ", 12},
               {"007", 7},
               {"0", std::nullopt},
               {"1000", std::nullopt},
               {"-3", std::nullopt},
               {"2.5", std::nullopt},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"3x", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseCopies(c.text), c.copies) << '"' << c.text << '"';
}

}  // namespace
}  // namespace quillane
