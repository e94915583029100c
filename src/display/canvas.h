// The drawing surface the renderer talks to: a viewport image, a print preview, a printer page, or
// a recording for tests. Coordinates are surface units (x, DrawingY): the caller mirrors world y.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "geometry/primitives.h"

namespace quillane {

// 24-bit RGB with red in the low byte, as the settings store colours.
using Rgb = std::uint32_t;

enum class DashStyle {
  kSolid,
  kDashDot,
};

// Every coordinate is a surface point: x in drawing units, y the viewport's own vertical
// coordinate (growing downwards). Implementations map the view's window onto their pixels, so pen
// widths and dot sizes stay in device pixels whatever the zoom.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColor(Rgb color) = 0;
  virtual void SetPenWidth(int pixels) = 0;
  virtual void SetDashStyle(DashStyle style) = 0;

  // Fills the whole surface.
  virtual void Clear(Rgb color) = 0;
  virtual void DrawLine(Point from, Point to) = 0;
  // One call for many segments: the renderer batches runs of one colour and width through here.
  virtual void DrawLines(std::span<const Segment> lines) = 0;
  // Square dots of the pen width.
  virtual void DrawDots(std::span<const Point> dots) = 0;
  // Outline of the box with these opposite corners.
  virtual void DrawRectangle(Point corner, Point oppositeCorner) = 0;
  virtual void FillBox(Point corner, Point oppositeCorner, Rgb color) = 0;
  // 8-bit text (the file's code page) with its top-left corner at `at`, in the pen colour.
  virtual void DrawText(Point at, std::string_view text) = 0;
};

}  // namespace quillane
