// Viewport redraw speed on a full-HD image: 100,000 lines and 10,000 arcs, at full view and zoomed
// in on a tenth of the drawing, each beside its floor, one QPainter drawLines call with exactly the
// segments the redraw drew.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "display/renderer.h"
#include "display/view.h"
#include "geometry/list_queries.h"
#include "shell/qpainter_canvas.h"

namespace quillane {
namespace {

constexpr int kImageWidth = 1920;
constexpr int kImageHeight = 1080;
constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 562.5;

// Strokes of 20 connected lines, each 1 to 4 units long, wandering over the drawing.
EntityList MakeLines(std::size_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0.0, kDrawingWidth), y(0.0, kDrawingHeight);
  std::uniform_real_distribution<double> length(1.0, 4.0), turn(0.0, 6.283);
  EntityList lines;
  lines.reserve(count);
  Point pen{x(random), y(random)};
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 20 == 0) pen = {x(random), y(random)};
    const Point next = PolarPoint(pen, length(random), turn(random));
    lines.push_back(MakeLine(pen, next));
    pen = next;
  }
  return lines;
}

// Arcs of radius 0.5 to 5 and sweeps up to a full turn, both directions.
EntityList MakeArcs(std::size_t count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(0.0, kDrawingWidth), y(0.0, kDrawingHeight);
  std::uniform_real_distribution<double> radius(0.5, 5.0), angle(0.0, 6.283);
  EntityList arcs;
  arcs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Point center{x(random), y(random)};
    const double r = radius(random);
    const EntityKind kind = i % 2 ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise;
    arcs.push_back(MakeArc(kind, PolarPoint(center, r, angle(random)),
                           PolarPoint(center, r, angle(random)), center));
  }
  return arcs;
}

const EntityList& Lines() {
  static const EntityList lines = MakeLines(100000);
  return lines;
}

const EntityList& Arcs() {
  static const EntityList arcs = MakeArcs(10000);
  return arcs;
}

// Full view: the whole drawing; zoomed: a window of a tenth of its area about its middle.
View MakeView(const EntityList& entities, bool zoomed) {
  View view;
  view.SetViewportSize(kImageWidth, kImageHeight);
  ZoomWindowExtents(view, ListExtents(entities));
  if (zoomed) {
    const double shrink = std::sqrt(10.0);
    const double w = view.Width() / shrink;
    const double h = view.Height() / shrink;
    SetViewWindow(view, view.ViewCenter().x - w / 2, view.ViewCenter().y - h / 2, w, h);
  }
  return view;
}

RenderOptions Options(bool overview) {
  RenderOptions options;
  options.overviewMode = overview;
  return options;
}

// Keeps every segment handed to DrawLines, in pixels, as the QPainter canvas maps them.
class SegmentCapture : public Canvas {
 public:
  SegmentCapture(const View& view)
      : left_(view.Left()),
        top_(view.Top()),
        sx_(kImageWidth / static_cast<double>(view.Width())),
        sy_(kImageHeight / static_cast<double>(view.Height())) {}
  void SetPenColor(Rgb) override {}
  void SetPenWidth(int) override {}
  void SetDashStyle(DashStyle) override {}
  void Clear(Rgb) override {}
  void DrawLine(Point a, Point b) override { Add(a, b); }
  void DrawLines(std::span<const Segment> lines) override {
    for (const Segment& s : lines) Add(s.start, s.end);
  }
  void DrawDots(std::span<const Point>) override {}
  void DrawRectangle(Point, Point) override {}
  void FillBox(Point, Point, Rgb) override {}
  void DrawText(Point, std::string_view) override {}
  std::vector<QLineF> lines;

 private:
  void Add(Point a, Point b) {
    lines.emplace_back((a.x - left_) * sx_, (a.y - top_) * sy_, (b.x - left_) * sx_,
                       (b.y - top_) * sy_);
  }
  double left_, top_, sx_, sy_;
};

void Redraw(benchmark::State& state, const EntityList& entities, bool zoomed, bool overview) {
  const View view = MakeView(entities, zoomed);
  const RenderOptions options = Options(overview);
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, view);
  std::size_t drawn = 0;
  for (auto _ : state) drawn = PlotViewport(canvas, view, entities, options).entitiesDrawn;
  state.counters["entities drawn"] = static_cast<double>(drawn);
}

void Floor(benchmark::State& state, const EntityList& entities, bool zoomed) {
  const View view = MakeView(entities, zoomed);
  SegmentCapture capture(view);
  PlotViewport(capture, view, entities, Options(true));
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(ToQColor(RenderOptions{}.colors.text), 1));
  for (auto _ : state) {
    // Cleared outside the timing, so the floor meets the cold cache a redraw meets.
    painter.fillRect(image.rect(), Qt::white);
    const auto t0 = std::chrono::steady_clock::now();
    painter.drawLines(capture.lines.data(), static_cast<int>(capture.lines.size()));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["segments"] = static_cast<double>(capture.lines.size());
}

void BM_LinesFull(benchmark::State& s) {
  Redraw(s, Lines(), false, true);
}
void BM_LinesFullFloor(benchmark::State& s) {
  Floor(s, Lines(), false);
}
void BM_LinesZoomed(benchmark::State& s) {
  Redraw(s, Lines(), true, true);
}
void BM_LinesZoomedFloor(benchmark::State& s) {
  Floor(s, Lines(), true);
}
void BM_ArcsFull(benchmark::State& s) {
  Redraw(s, Arcs(), false, true);
}
void BM_ArcsFullFloor(benchmark::State& s) {
  Floor(s, Arcs(), false);
}
void BM_ArcsZoomed(benchmark::State& s) {
  Redraw(s, Arcs(), true, true);
}
void BM_ArcsZoomedFloor(benchmark::State& s) {
  Floor(s, Arcs(), true);
}
// Redraw and floor alternately in one loop, timed in thread CPU time so both see the same machine
// load; the ratio of their best times is the figure to watch (goal: at most 1.3).
// This thread's CPU time in milliseconds: other programs sharing the machine do not count.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void Paired(benchmark::State& state, const EntityList& entities, bool zoomed) {
  const View view = MakeView(entities, zoomed);
  const RenderOptions options = Options(true);
  SegmentCapture capture(view);
  PlotViewport(capture, view, entities, options);
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, view);
  const QPen floorPen(ToQColor(options.colors.text), 1);
  double bestRedraw = 1e9, bestFloor = 1e9;
  for (auto _ : state) {
    const double t0 = ThreadMilliseconds();
    PlotViewport(canvas, view, entities, options);
    const double redraw = ThreadMilliseconds() - t0;
    // The floor starts from a freshly cleared image too, so it meets the same cold cache, but the
    // clear is not part of its time.
    painter.fillRect(image.rect(), Qt::white);
    const double t1 = ThreadMilliseconds();
    painter.setPen(floorPen);
    painter.drawLines(capture.lines.data(), static_cast<int>(capture.lines.size()));
    const double floor = ThreadMilliseconds() - t1;
    bestRedraw = std::min(bestRedraw, redraw);
    bestFloor = std::min(bestFloor, floor);
    state.SetIterationTime((redraw + floor) / 1000.0);
  }
  state.counters["best redraw ms"] = bestRedraw;
  state.counters["best floor ms"] = bestFloor;
  state.counters["ratio"] = bestRedraw / bestFloor;
}

void BM_PairedLinesFull(benchmark::State& s) {
  Paired(s, Lines(), false);
}
void BM_PairedLinesZoomed(benchmark::State& s) {
  Paired(s, Lines(), true);
}
void BM_PairedArcsFull(benchmark::State& s) {
  Paired(s, Arcs(), false);
}
void BM_PairedArcsZoomed(benchmark::State& s) {
  Paired(s, Arcs(), true);
}

// The renderer's own share: culling, chords and batching into a canvas that draws nothing.
class NullCanvas : public Canvas {
 public:
  void SetPenColor(Rgb) override {}
  void SetPenWidth(int) override {}
  void SetDashStyle(DashStyle) override {}
  void Clear(Rgb) override {}
  void DrawLine(Point, Point) override {}
  void DrawLines(std::span<const Segment> lines) override {
    benchmark::DoNotOptimize(lines.data());
  }
  void DrawDots(std::span<const Point>) override {}
  void DrawRectangle(Point, Point) override {}
  void FillBox(Point, Point, Rgb) override {}
  void DrawText(Point, std::string_view) override {}
};

void OwnCost(benchmark::State& state, const EntityList& entities, bool zoomed) {
  const View view = MakeView(entities, zoomed);
  NullCanvas canvas;
  for (auto _ : state) PlotViewport(canvas, view, entities, Options(true));
}

void BM_OwnCostLinesFull(benchmark::State& s) {
  OwnCost(s, Lines(), false);
}
void BM_OwnCostLinesZoomed(benchmark::State& s) {
  OwnCost(s, Lines(), true);
}
void BM_OwnCostArcsFull(benchmark::State& s) {
  OwnCost(s, Arcs(), false);
}
void BM_OwnCostArcsZoomed(benchmark::State& s) {
  OwnCost(s, Arcs(), true);
}

// Clearing the image, the one cost of a redraw the floor leaves out.
void BM_ClearOnly(benchmark::State& state) {
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, MakeView(Lines(), false));
  for (auto _ : state) canvas.Clear(RenderOptions{}.colors.background);
}
// The Character Editor's way, with a start marker on every stroke, for comparison.
void BM_LinesFullWithMarkers(benchmark::State& s) {
  Redraw(s, Lines(), false, false);
}
void BM_ArcsFullWithMarkers(benchmark::State& s) {
  Redraw(s, Arcs(), false, false);
}

BENCHMARK(BM_LinesFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesFullFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesZoomedFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsFullFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsZoomedFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedLinesFull)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedLinesZoomed)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedArcsFull)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedArcsZoomed)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnCostLinesFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnCostLinesZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnCostArcsFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnCostArcsZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesFullWithMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsFullWithMarkers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

int main(int argc, char** argv) {
  // Offscreen, so the benchmark runs without a display.
  static int appArgc = 3;
  static char name[] = "render_bench", flag[] = "-platform", platform[] = "offscreen";
  static char* appArgv[] = {name, flag, platform, nullptr};
  QGuiApplication app(appArgc, appArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
