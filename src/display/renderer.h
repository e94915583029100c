// Drawing of a viewport through the Canvas port: background, grid, zero and width lines, the
// entities in their colours with start markers and arc-centre boxes, plus the arc, marker and
// box primitives that previews and printing reuse.
#pragma once

#include <cstddef>

#include "display/canvas.h"
#include "display/view.h"
#include "geometry/primitives.h"
#include "model/entity.h"
#include "model/settings.h"

namespace quillane {

// ---- Fixed sizes of what the viewport draws ----

// Grid dots closer than this many pixels are dropped; below the second figure the spacing doubles.
inline constexpr double kMinGridSpacingPixels = 10.0;
inline constexpr double kFullGridSpacingPixels = 20.0;
// Rows of grid dots closer than one pixel would run into solid lines and cost a dot per pixel
// (Grid Y alone can be tiny); such a grid is dropped too.
inline constexpr double kMinGridRowPixels = 1.0;
inline constexpr int kGridDotPixels = 2;
// The zero lines run this far either side of the origin, not across the whole view.
inline constexpr double kZeroLineReach = 100.0;
// Where the "previous end" starts, so the first entity nearly always begins a chain.
inline constexpr Point kNoPreviousEnd{-99.0, -99.0};
inline constexpr int kSelectedPenPixels = 2;
// Start marker: a square of twice this half size with a cross, and a chevron of two legs.
inline constexpr double kMarkerHalfPixels = 5.0;
inline constexpr double kChevronLegPixels = 6.0;
inline constexpr int kChevronPenPixels = 2;
inline constexpr double kCenterBoxHalfPixels = 2.0;
// Arcs larger than these are not drawn at all (a huge radius is nearly always a fitting accident).
inline constexpr double kMaxPlotRadius = 5000.0;
inline constexpr double kMaxEllipsePlotRadius = 500.0;
// A zero radius would divide by zero in the chord step.
inline constexpr double kPlotZeroRadius = 0.00001;
// Chord step limits in radians: between about 24 and 370 chords per full circle.
inline constexpr double kMinArcStep = 0.017;
inline constexpr double kMaxArcStep = 0.26;
// Entities whose box lies further than this outside the window cannot touch it, markers included.
inline constexpr double kCullMarginPixels = 12.0;

// ---- What a redraw draws with ----

// Everything PlotViewport reads besides the view and the entities. Defaults are the settings'.
struct RenderOptions {
  ColorSettings colors;
  bool gridOn = GeneralSettings{}.gridOn;
  double gridX = GeneralSettings{}.gridX;
  double gridY = GeneralSettings{}.gridY;
  bool showAllPoints = GeneralSettings{}.showAllPoints;
  // The sample sheet and the import drawing: no markers, width lines or centre boxes.
  bool overviewMode = false;
  // Width of the active character; 0 draws no width lines.
  double characterWidth = 0.0;
  // The printed page and its preview: every line and arc in the Text colour with a 1-pixel pen,
  // no selection highlighting and no centre boxes.
  bool plainEntities = false;
  // Drawing units per marker pixel; 0 takes the view's own. The page sizes its markers by the
  // screen viewport so that they keep their size relative to the drawing.
  double markerUnitsPerPixel = 0.0;
  // Paper is its own background: the printer page is not painted over first.
  bool clearSurface = true;
};

RenderOptions MakeRenderOptions(const Settings& settings, bool overviewMode, double characterWidth);

struct GridIntervals {
  double x = 1.0;
  double y = 1.0;
};

// Negative intervals are used by their size, 0 (or a value that is not a number) becomes 1.
GridIntervals CorrectGridIntervals(double gridX, double gridY);

struct PlotResult {
  // The grid intervals as corrected while drawing the grid (as given when the grid is off); the
  // caller keeps them in its settings.
  GridIntervals grid;
  // Entities that were inside the window and reached the canvas.
  std::size_t entitiesDrawn = 0;
};

// Redraws the whole viewport: clear, grid, zero lines, width lines, then every entity in list
// order with its start marker before it. Entities wholly outside the window are skipped.
PlotResult PlotViewport(Canvas& canvas, const View& view, const EntityList& entities,
                        const RenderOptions& options);

// An arc as chords in `color`, with the canvas's current pen width. The chord step follows the
// zoom; start equal to end draws the full circle in the arc's own sense.
void PlotArc(Canvas& canvas, const View& view, const ArcRecord& arc, Rgb color);

// The start marker of an entity: a square with a cross at its start and a chevron at its middle
// pointing the way the stroke is traced. Leaves the pen 1 pixel wide.
void PlotStartMarker(Canvas& canvas, const View& view, const Entity& entity, Rgb color);
// The same with its size measured in pixels of `unitsPerPixel` drawing units, not the view's.
void PlotStartMarker(Canvas& canvas, const View& view, const Entity& entity, Rgb color,
                     double unitsPerPixel);

// A 4 × 4 pixel box around an arc's centre.
void PlotCenterBox(Canvas& canvas, const View& view, const Entity& entity, Rgb color);

// As PlotArc with x offsets stretched by `ratio` (the ellipse previews). The last chord goes to
// the arc's end as given. A ratio that is not positive draws nothing.
void PlotEllipseArc(Canvas& canvas, const View& view, const ArcRecord& arc, double ratio,
                    Rgb color);

}  // namespace quillane
