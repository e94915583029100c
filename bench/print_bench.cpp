// Printing speed and size: a drawing of 20,000 lines and 2,000 arcs (a dense sample sheet is a few
// thousand) written as a one-page vector PDF on A4, and drawn into an 800 × 1131 preview box.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "display/print_page.h"
#include "geometry/list_queries.h"
#include "shell/page_output.h"

namespace quillane {
namespace {

PrintScene MakeScene() {
  // The fixed seed gives each call the same scene, so the PDF and preview benchmarks draw
  // identical drawings.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> x(0.0, 200.0), y(0.0, 120.0), turn(0.0, 6.283);
  std::uniform_real_distribution<double> length(0.5, 3.0), radius(0.3, 3.0);
  PrintScene scene;
  Point pen{x(random), y(random)};
  for (int i = 0; i < 20000; ++i) {
    // Every 20th line restarts the pen at a random point, so the 20,000 lines form 1,000 connected
    // strokes of 20 segments.
    if (i % 20 == 0) pen = {x(random), y(random)};
    const Point next = PolarPoint(pen, length(random), turn(random));
    scene.entities.push_back(MakeLine(pen, next));
    pen = next;
  }
  for (int i = 0; i < 2000; ++i) {
    const Point c{x(random), y(random)};
    const double r = radius(random);
    // Start and end sit at independent random angles on one circle, so the clockwise sweeps range
    // from near nothing to nearly a full turn.
    scene.entities.push_back(MakeArc(EntityKind::kArcClockwise, PolarPoint(c, r, turn(random)),
                                     PolarPoint(c, r, turn(random)), c));
  }
  scene.view.SetViewportSize(1600, 1000);
  ZoomWindowExtents(scene.view, ListExtents(scene.entities));
  scene.options.overviewMode = true;
  return scene;
}

void BM_WritePagePdf(benchmark::State& state) {
  const PrintScene scene = MakeScene();
  const QString path = QDir::temp().filePath("quillane-print-bench.pdf");
  const QPageLayout layout = DefaultPageLayout(QPageLayout::Portrait);
  for (auto _ : state) {
    // A non-empty result from WritePagePdf marks the benchmark as failed.
    if (!WritePagePdf(path, scene, layout, false).empty()) state.SkipWithError("write failed");
  }
  // The size is read after the loop, from the file the last iteration wrote, before it is removed.
  state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(path).size());
  state.counters["entities"] = static_cast<double>(scene.entities.size());
  QFile::remove(path);
}
BENCHMARK(BM_WritePagePdf)->Unit(benchmark::kMillisecond);

void BM_PreviewBox(benchmark::State& state) {
  const PrintScene scene = MakeScene();
  QImage image(800, 1131, QImage::Format_RGB32);
  for (auto _ : state) {
    // The painter is made inside the loop, so its setup and teardown are timed along with the
    // drawing.
    QPainter painter(&image);
    PaintPage(painter, scene, false, PageSurface::kPreview);
  }
}
BENCHMARK(BM_PreviewBox)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

int main(int argc, char** argv) {
  // The platform has to be set before QGuiApplication is built, so the program runs without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
