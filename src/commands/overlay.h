// The transient overlay: what a command preview, the crosshair and the drag rectangles draw over
// the viewport's picture. A plain description; the shell draws it with the renderer's primitives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitives.h"
#include "model/entity.h"

namespace quillane {

enum class OverlayColor { kText, kSelectedText, kCrosshair, kObjectSnap };

struct OverlayLine {
  Point from;  // world coordinates
  Point to;
  OverlayColor color = OverlayColor::kText;
  int penPixels = 1;
  bool dotted = false;
};

struct OverlayArc {
  ArcRecord arc;
  double ellipseRatio = 0.0;  // above 0: an elliptical arc with x stretched by the ratio
  OverlayColor color = OverlayColor::kText;
};

// The pointer's crosshair, with the snap tag ("End", "Mid", ...) when it snapped.
struct OverlayMarker {
  Point at;
  bool snapped = false;
  std::string tag;
};

struct Overlay {
  std::vector<OverlayLine> lines;
  std::vector<OverlayArc> arcs;
  std::vector<Entity> centerBoxes;  // arcs whose centre gets the small box
  std::vector<OverlayMarker> markers;

  bool Empty() const {
    return lines.empty() && arcs.empty() && centerBoxes.empty() && markers.empty();
  }
};

}  // namespace quillane
