// A canvas that remembers every call, so renderer tests (and anyone else drawing through the Canvas
// port) can check what was drawn, in what colour, width and dash style.
#pragma once

#include <string>
#include <vector>

#include "display/canvas.h"

namespace quillane {

enum class CanvasOp {
  kClear,
  kLine,  // one segment, from DrawLine or one element of DrawLines
  kDot,
  kRectangle,
  kFillBox,
  kText,
};

// One primitive with the pen state it was drawn with.
struct CanvasCall {
  CanvasOp op = CanvasOp::kLine;
  Rgb color = 0;  // pen colour, or the fill / clear colour
  int penWidth = 1;
  DashStyle dash = DashStyle::kSolid;
  Point a;
  Point b;
  std::string text;
  int batch = 0;  // which drawing call produced it, counted from 1
};

class RecordingCanvas : public Canvas {
 public:
  void SetPenColor(Rgb color) override { color_ = color; }
  void SetPenWidth(int pixels) override { width_ = pixels; }
  void SetDashStyle(DashStyle style) override { dash_ = style; }

  void Clear(Rgb color) override { Add(CanvasOp::kClear, color, {}, {}); }
  void DrawLine(Point from, Point to) override { Add(CanvasOp::kLine, color_, from, to); }
  void DrawLines(std::span<const Segment> lines) override {
    ++drawCalls_;
    for (const Segment& s : lines) Push(CanvasOp::kLine, color_, s.start, s.end);
  }
  void DrawDots(std::span<const Point> dots) override {
    ++drawCalls_;
    for (const Point& p : dots) Push(CanvasOp::kDot, color_, p, p);
  }
  void DrawRectangle(Point corner, Point oppositeCorner) override {
    Add(CanvasOp::kRectangle, color_, corner, oppositeCorner);
  }
  void FillBox(Point corner, Point oppositeCorner, Rgb color) override {
    Add(CanvasOp::kFillBox, color, corner, oppositeCorner);
  }
  void DrawText(Point at, std::string_view text) override {
    Add(CanvasOp::kText, color_, at, at);
    calls_.back().text = std::string(text);
  }

  const std::vector<CanvasCall>& Calls() const { return calls_; }
  // How many drawing calls reached the canvas (a DrawLines batch counts once).
  int DrawCalls() const { return drawCalls_; }
  void Reset() {
    calls_.clear();
    drawCalls_ = 0;
  }

 private:
  void Add(CanvasOp op, Rgb color, Point a, Point b) {
    ++drawCalls_;
    Push(op, color, a, b);
  }
  void Push(CanvasOp op, Rgb color, Point a, Point b) {
    calls_.push_back(CanvasCall{op, color, width_, dash_, a, b, {}, drawCalls_});
  }

  Rgb color_ = 0;
  int width_ = 1;
  DashStyle dash_ = DashStyle::kSolid;
  int drawCalls_ = 0;
  std::vector<CanvasCall> calls_;
};

}  // namespace quillane
