// The overlay in world coordinates, mirrored onto the surface like the persistent picture.
#include "editor/overlay_plot.h"

#include "display/renderer.h"

namespace quillane {
namespace {

// The tag's text is always white, whatever the colour settings, and is drawn over the filled tag
// box.
constexpr Rgb kTagTextColor = 0xFFFFFF;

// The return after the switch gives the text colour for any value outside the four handled cases.
Rgb ColorOf(OverlayColor color, const ColorSettings& colors) {
  switch (color) {
    case OverlayColor::kText:
      return colors.text;
    case OverlayColor::kSelectedText:
      return colors.selectedText;
    case OverlayColor::kCrosshair:
      return colors.crosshair;
    case OverlayColor::kObjectSnap:
      return colors.objectSnaps;
  }
  return colors.text;
}

}  // namespace

// Pixel sizes are turned into world units through UnitsPerPixel, so the crosshair keeps its screen
// size at every zoom. At 0.5 units per pixel, the 20-pixel arms reach 10 units out and the 5-pixel
// gap becomes 2.5 units.
void DrawPointerMarker(Canvas& canvas, const View& view, const OverlayMarker& marker,
                       const ColorSettings& colors) {
  const double u = view.UnitsPerPixel();
  const Point p = marker.at;
  const Rgb color = marker.snapped ? colors.objectSnaps : colors.crosshair;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(kCrosshairPenPixels);
  canvas.SetDashStyle(DashStyle::kSolid);
  const double outer = kCrosshairOuterPixels * u;
  const double inner = kCrosshairInnerPixels * u;
  // Left, right, below and above the point, each arm stopping short of the centre to leave the
  // gap.
  const Point arms[4][2] = {{{p.x - outer, p.y}, {p.x - inner, p.y}},
                            {{p.x + inner, p.y}, {p.x + outer, p.y}},
                            {{p.x, p.y - outer}, {p.x, p.y - inner}},
                            {{p.x, p.y + inner}, {p.x, p.y + outer}}};
  for (const auto& arm : arms)
    canvas.DrawLine(WorldToSurface(view, arm[0]), WorldToSurface(view, arm[1]));
  // Resets the pen width so the 2-pixel crosshair width does not carry into the tag or into later
  // drawing.
  canvas.SetPenWidth(1);
  if (!marker.snapped) return;
  const Point boxFrom{p.x + kTagBoxFromPixels.x * u, p.y + kTagBoxFromPixels.y * u};
  const Point boxTo{p.x + kTagBoxToPixels.x * u, p.y + kTagBoxToPixels.y * u};
  // When snapped, the colour chosen earlier is the object-snap colour, so the box matches the
  // crosshair.
  canvas.FillBox(WorldToSurface(view, boxFrom), WorldToSurface(view, boxTo), color);
  // An empty tag still gets its box, only without text.
  if (marker.tag.empty()) return;
  canvas.SetPenColor(kTagTextColor);
  canvas.DrawText(WorldToSurface(view, {p.x + kTagTextPixels.x * u, p.y + kTagTextPixels.y * u}),
                  marker.tag);
}

// Draws lines, then arcs, then centre boxes, then markers, so the pointer marker ends up on top of
// the previews.
void PlotOverlay(Canvas& canvas, const View& view, const Overlay& overlay,
                 const ColorSettings& colors) {
  for (const OverlayLine& line : overlay.lines) {
    canvas.SetPenColor(ColorOf(line.color, colors));
    canvas.SetPenWidth(line.penPixels);
    canvas.SetDashStyle(line.dotted ? DashStyle::kDashDot : DashStyle::kSolid);
    canvas.DrawLine(WorldToSurface(view, line.from), WorldToSurface(view, line.to));
  }
  // Resets the dash style and width left by the last line, so arcs and boxes start from a solid
  // 1-pixel pen.
  canvas.SetDashStyle(DashStyle::kSolid);
  canvas.SetPenWidth(1);
  for (const OverlayArc& arc : overlay.arcs) {
    const Rgb color = ColorOf(arc.color, colors);
    // A positive ratio draws a part of an ellipse, while zero or a negative ratio draws a circular
    // arc.
    if (arc.ellipseRatio > 0.0) {
      PlotEllipseArc(canvas, view, arc.arc, arc.ellipseRatio, color);
    } else {
      PlotArc(canvas, view, arc.arc, color);
    }
  }
  // Centre boxes ignore per-item colours and always use the text colour.
  for (const Entity& arc : overlay.centerBoxes) PlotCenterBox(canvas, view, arc, colors.text);
  for (const OverlayMarker& marker : overlay.markers)
    DrawPointerMarker(canvas, view, marker, colors);
}

}  // namespace quillane
