// Page arithmetic for printing and the preview. The page keeps the view's centre, so the mirror of
// y about the view's centre is the same on screen, in the preview and on paper.
#include "display/print_page.h"

#include <charconv>
#include <cmath>

namespace quillane {
namespace {

// The preview window's layout in twips: a margin either side of the box, the button row above it
// and a margin below.
constexpr double kPreviewSideMargins = 40.0;
// The box's top edge sits this far down, below the button row.
constexpr double kPreviewButtonRow = 600.0;
// The button row plus a 40-twip margin below the box; what is left of the inner height is the
// box's vertical room.
constexpr double kPreviewRowAndMargin = 640.0;
constexpr double kPreviewLeft = 20.0;
constexpr double kPreviewMinHeight = 1000.0;

constexpr Rgb kBlack = 0x000000;

// Zero, negatives, NaN and infinities all fail.
bool Positive(double value) {
  return std::isfinite(value) && value > 0.0;
}

}  // namespace

PageWindow SetPrinterScale(const View& view, double pageWidth, double pageHeight) {
  const double left = view.Left();
  const double top = view.Top();
  const double width = view.Width();
  const double height = view.Height();
  if (!Positive(pageWidth) || !Positive(pageHeight)) return {left, top, width, height};
  // Width fits first. A view 100 × 50 on an 8.5 × 11 page gives a height of 100 × 11 / 8.5 ≈
  // 129.4, and the top moves up (129.4 − 50) / 2 ≈ 39.7 to keep it centred.
  PageWindow page{left, top, width, width * pageHeight / pageWidth};
  page.top = top - (page.height - height) / 2.0;
  // A landscape page would cut the view's height, so the height fits instead and the widened
  // window is centred sideways.
  if (page.height < height) {
    page.height = height;
    page.width = height * pageWidth / pageHeight;
    page.left = left - (page.width - width) / 2.0;
    // The height now equals the view's, so the vertical shift made above is undone.
    page.top = top;
  }
  return page;
}

View PageView(const PageWindow& page, int pixelWidth, int pixelHeight) {
  View view;
  view.SetViewportSize(pixelWidth, pixelHeight);
  view.SetWindow(static_cast<float>(page.left), static_cast<float>(page.top),
                 static_cast<float>(page.width), static_cast<float>(page.height));
  return view;
}

std::optional<PreviewBox> PreviewBoxPlacement(double ratio, double innerWidth, double innerHeight) {
  if (!Positive(ratio) || !std::isfinite(innerWidth) || !std::isfinite(innerHeight))
    return std::nullopt;
  const double fullWidth = innerWidth - kPreviewSideMargins;
  const double room = innerHeight - kPreviewRowAndMargin;
  // Ratio 0.75 in 8040 × 6640 twips: full width 8000 needs height 10667, room is 6000. The height
  // becomes 6000 and the width 4500, so left = (8040 − 4500) / 2 = 1770.
  PreviewBox box{kPreviewLeft, 0.0, fullWidth, fullWidth / ratio};
  if (room < box.height) {
    box.height = room;
    box.width = ratio * box.height;
  }
  // Written negated so a NaN height is refused too.
  if (!(box.height > kPreviewMinHeight)) return std::nullopt;
  if (box.width < fullWidth) {
    box.left = (innerWidth - box.width) / 2.0;
    box.top = kPreviewButtonRow;
  } else {
    // A full-width box is centred in the room below the button row.
    box.top = room / 2.0 + kPreviewButtonRow - box.height / 2.0;
  }
  return box;
}

RenderOptions PageRenderOptions(const PrintScene& scene, bool blackAndWhite, PageSurface surface) {
  RenderOptions options = scene.options;
  options.gridOn = false;
  options.plainEntities = true;
  // Markers keep their size relative to the drawing as the screen showed it.
  options.markerUnitsPerPixel = scene.view.UnitsPerPixel();
  options.clearSurface = surface == PageSurface::kPreview;
  if (blackAndWhite) {
    // The background stays: the preview box is cleared to it in both modes.
    ColorSettings& colors = options.colors;
    colors.text = colors.arc = colors.selectedText = kBlack;
    colors.zeroLines = colors.locationMarker = colors.endPoints = kBlack;
  }
  return options;
}

void PlotPreview(Canvas& canvas, const View& page, const PrintScene& scene, bool blackAndWhite) {
  PlotViewport(canvas, page, scene.entities,
               PageRenderOptions(scene, blackAndWhite, PageSurface::kPreview));
}

void PlotPrinter(Canvas& canvas, const View& page, const PrintScene& scene, bool blackAndWhite) {
  PlotViewport(canvas, page, scene.entities,
               PageRenderOptions(scene, blackAndWhite, PageSurface::kPrinter));
}

std::optional<int> ParseCopies(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // At most three characters, so a value past 999 digits never reaches the parser.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters such as "5x" leave end short of the text and are refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Catches 0 and signed input such as "-5".
  if (value < kMinCopies || value > kMaxCopies) return std::nullopt;
  return value;
}

}  // namespace quillane
