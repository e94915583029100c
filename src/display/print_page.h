// The printed page of a viewport: where the view lands on the page, where the preview box sits in
// its window, and the options the preview and the page draw with (the renderer is the screen's).
#pragma once

#include <optional>
#include <string_view>

#include "display/renderer.h"
#include "display/view.h"
#include "model/entity.h"

namespace quillane {

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// The copies box takes whole numbers in this range; 0 (never set) prints one copy.
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 999;
inline constexpr const char* kCopiesRefused = "Copies must be a whole number from 1 to 999.";

// The page's window in drawing units, laid out like a view's (y mirrored about its centre).
struct PageWindow {
  double left = 0.0;
  double top = 0.0;
  double width = 1.0;
  double height = 1.0;

  friend bool operator==(const PageWindow&, const PageWindow&) = default;
};

// The view enlarged to fill a page of the given physical shape with its proportions kept: the
// width fits unless the view would then run off the page's height, in which case the height
// fits. Either way the view stays centred. A page of no size gives the view's own window.
PageWindow SetPrinterScale(const View& view, double pageWidth, double pageHeight);

// A view whose window is the page's and whose pixels are the device's, for the renderer.
View PageView(const PageWindow& page, int pixelWidth, int pixelHeight);

// Where the preview box goes in a preview window whose inner area is `innerWidth` × `innerHeight`
// twips, for a page `ratio` times as wide as high: as wide as the window allows below the
// buttons, else as high, centred in the space left over. Nothing when the box would be 1000
// twips high or less (the box then keeps its place).
struct PreviewBox {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};
std::optional<PreviewBox> PreviewBoxPlacement(double ratio, double innerWidth, double innerHeight);

// What the active viewport shows, as the preview and the page draw it.
struct PrintScene {
  View view;  // the screen viewport's view: its window and its pixel size
  EntityList entities;
  RenderOptions options;  // as the screen draws (tab, width, colours, "Show All Points")
};

enum class PageSurface {
  kPreview,  // cleared to the Background colour first
  kPrinter,  // drawn straight onto the paper
};

// The screen's options turned into the page's: no grid, plain entities, markers sized by the
// screen's pixels; in black and white every line and marker colour becomes black.
RenderOptions PageRenderOptions(const PrintScene& scene, bool blackAndWhite, PageSurface surface);

// Draw the scene into the preview box or onto the printer page; `page` is PageView of the page.
void PlotPreview(Canvas& canvas, const View& page, const PrintScene& scene, bool blackAndWhite);
void PlotPrinter(Canvas& canvas, const View& page, const PrintScene& scene, bool blackAndWhite);

// The copies box: a whole number from 1 to 999, blanks around it allowed.
std::optional<int> ParseCopies(std::string_view text);

}  // namespace quillane
