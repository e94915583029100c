// Splines and ellipses are converted on a second thread while the drawing is read: the result
// must be what reading them one by one gives, in file order, and the entity bound must keep the
// same first entities as if nothing were converted ahead.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "import/dxf_lines.h"
#include "import/dxf_reader.h"
#include "import/dxf_shape_worker.h"
#include "import/dxf_test_support.h"

namespace quillane {
namespace {

using dxf_test::Drawing;
using dxf_test::Line;
using dxf_test::Pairs;

std::string Number(double v) {
  return std::to_string(v);
}

// One entity of a mixed drawing on `layer`: mostly splines and ellipses, so that every layer
// fills several of the worker's batches, between lines, arcs and inserts.
std::string Item(std::mt19937& random, const std::string& layer) {
  std::uniform_real_distribution<double> at(-100.0, 100.0), size(0.5, 20.0);
  const double x = at(random), y = at(random);
  switch (random() % 6) {
    case 0:
    case 1: {
      std::string text = Pairs({"0", "SPLINE", "8", layer, "71", "3", "73", "7"});
      for (int i = 0; i < 7; ++i)
        text += Pairs({"10", Number(x + 3.0 * i), "20", Number(y + size(random) / 4.0)});
      return text;
    }
    case 2:
    case 3:
      return Pairs({"0", "ELLIPSE", "8", layer, "10", Number(x), "20", Number(y), "11",
                    Number(size(random)), "21", Number(size(random)), "40", "0.5", "41",
                    Number(size(random) / 10.0), "42", Number(size(random) / 3.0)});
    case 4:
      return Line(layer, Number(x), Number(y), Number(x + 1.0), Number(y + 2.0));
    default:
      return random() % 2 ? Pairs({"0", "INSERT", "8", layer, "2", "B", "10", Number(x), "20",
                                   Number(y), "50", Number(size(random))})
                          : Pairs({"0", "ARC", "8", layer, "10", Number(x), "20", Number(y), "40",
                                   Number(size(random)), "50", "10", "51", "200"});
  }
}

const std::string& Block() {
  static const std::string block =
      Pairs({"0", "BLOCK", "8", "0", "2", "B", "10", "1", "20", "2"}) +
      Line("0", "0", "0", "4", "1") +
      Pairs({"0", "ELLIPSE", "8", "0", "10", "1", "20", "1", "11", "3", "21", "0", "40", "0.5"}) +
      Pairs({"0", "ENDBLK"});
  return block;
}

TEST(DXFShapeWorkerTest, EachLayerIsItsEntitiesReadOneByOneInFileOrder) {
  std::mt19937 random(29);
  const std::vector<std::string> layers = {"A", "B", "C"};
  std::string entities;
  std::vector<EntityList> expected(layers.size());
  for (int i = 0; i < 600; ++i) {
    const std::size_t layer = random() % layers.size();
    const std::string item = Item(random, layers[layer]);
    entities += item;
    const EntityList alone = ReadDXFText(Drawing(item, Block())).entities;
    expected[layer].insert(expected[layer].end(), alone.begin(), alone.end());
  }
  const DXFReadResult result = ReadDXFText(Drawing(entities, Block()));
  ASSERT_EQ(result.layers.size(), layers.size());
  for (const DXFLayer& layer : result.layers) {
    const std::size_t index = static_cast<std::size_t>(layer.name[0] - 'A');
    ASSERT_LT(index, expected.size());
    const EntityList got(result.entities.begin() + static_cast<std::ptrdiff_t>(layer.first),
                         result.entities.begin() + static_cast<std::ptrdiff_t>(layer.last));
    EXPECT_EQ(got, expected[index]) << layer.name;
  }
}

TEST(DXFShapeWorkerTest, TheBoundKeepsTheFirstEntitiesOfTheFile) {
  std::mt19937 random(7);
  std::string entities;
  for (int i = 0; i < 400; ++i) {
    std::string item = Item(random, "0");
    // Inserts are placed after the reading: a layer without them is its file order.
    if (item.find("INSERT") == std::string::npos) entities += item;
  }
  // Lines after an ellipse: a bound among them must count the ellipse's lines first.
  entities += Pairs({"0", "ELLIPSE", "8", "0", "11", "5", "40", "0.5", "41", "0", "42", "6"});
  for (int i = 0; i < 200; ++i) entities += Line("0", "0", std::to_string(i), "1", "0");
  // An ellipse too large to hold is left out wherever it is converted.
  entities += Pairs({"0", "ELLIPSE", "8", "0", "10", "1e308", "20", "0", "11", "1e308", "21", "0",
                     "40", "1", "41", "0", "42", "6"});
  const DXFReadResult whole = ReadDXFText(Drawing(entities));
  const std::size_t all = whole.entities.size();
  ASSERT_GT(all, 2000u);
  ASSERT_EQ(whole.warnings.size(), 1u);
  EXPECT_NE(whole.warnings[0].find("coordinates too large"), std::string::npos);
  // Bounds far below, near and above what the drawing makes; the larger ones let entities go to
  // the worker until what they might make comes near the bound. (A bound reached while a
  // spline's points are read stops there and draws the points read: not a prefix, not tested.)
  const std::size_t bounds[] = {0, 131, all / 2, all - 100, all - 1, all, all + 1, 60000, 400000};
  for (const std::size_t bound : bounds) {
    DXFLimits limits;
    limits.maxEntities = bound;
    const DXFReadResult result = ReadDXFText(Drawing(entities), limits);
    const std::size_t kept = std::min(bound, all);
    ASSERT_EQ(result.entities.size(), kept) << bound;
    EXPECT_TRUE(std::equal(result.entities.begin(), result.entities.end(), whole.entities.begin()))
        << bound;
    const bool stopped =
        !result.warnings.empty() && result.warnings[0].find("reading stopped") != std::string::npos;
    EXPECT_EQ(stopped, bound < all) << bound;
  }
}

// An ellipse as the reader holds it once its groups are read.
DXFPending Ellipse(double x, double sweep) {
  DXFPending pending;
  DXFPolyline polyline;
  DXFNumbers numbers;
  pending.Reset(DXFKind::kEllipse);
  for (const auto& [code, value] : std::vector<std::pair<int, std::string>>{
           {10, Number(x)}, {11, "5"}, {21, "1"}, {40, "0.5"}, {41, "0"}, {42, Number(sweep)}})
    TakeGroup(pending, polyline, code, value, numbers);
  return pending;
}

// Near the entity bound the reader counts what the worker has finished, then waits for one
// batch at a time: the counts must add up to what waiting for everything gives, each batch
// counted once.
TEST(DXFShapeWorkerTest, FinishedBatchesAreCountedOnceWithoutWaiting) {
  constexpr int kJobs = 3 * static_cast<int>(DXFShapeQueue::kBatch) + 5;
  const auto fill = [](DXFShapeQueue& queue, DXFShapeWorker& worker) {
    for (int i = 0; i < kJobs; ++i) {
      DXFPending job = Ellipse(i, 1.0 + (i % 50) / 10.0);
      queue.Add(job, DXFShapeBound(job), worker);
    }
  };
  std::size_t all = 0;
  std::uint64_t dropped = 0;
  {
    DXFShapeWorker worker;
    DXFShapeQueue queue;
    fill(queue, worker);
    EXPECT_EQ(queue.Count(worker, all, dropped), kJobs * DXFShapeBound(Ellipse(0, 1)));
  }
  ASSERT_GT(all, static_cast<std::size_t>(kJobs));

  DXFShapeWorker worker;
  DXFShapeQueue queue;
  fill(queue, worker);
  // The three full batches went to the worker as they filled; the last five wait in the queue.
  // The first is waited for alone, the others counted once finished.
  std::size_t made = 0;
  std::size_t bound = queue.CountFirst(worker, made, dropped);
  EXPECT_EQ(bound, DXFShapeQueue::kBatch * 128);
  EXPECT_GT(made, 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (bound < 3 * DXFShapeQueue::kBatch * 128 && std::chrono::steady_clock::now() < deadline) {
    bound += queue.CountDone(worker, made, dropped);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(bound, 3 * DXFShapeQueue::kBatch * 128);
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, all);
  // Nothing more is done until the last batch is handed on.
  EXPECT_EQ(queue.CountDone(worker, made, dropped), 0u);
  EXPECT_EQ(queue.Count(worker, made, dropped), 5u * 128);
  EXPECT_EQ(made, all);
}

TEST(DXFShapeWorkerTest, ACancelledReadEndsWithCurvesStillBeingConverted) {
  // The reader looks at the cancel flag every thousand pairs or so: by then batches of ellipses
  // are with the worker, which must stop before what it works on is freed.
  std::string entities;
  for (int i = 0; i < 2000; ++i)
    entities += Pairs({"0", "ELLIPSE", "8", "0", "11", "5", "40", "0.5", "41", "0", "42", "6"});
  const dxf_test::TempFolder folder("dxf-shape-cancel");
  const std::string path = folder.Write("curves.dxf", Drawing(entities));
  DXFReadControl control;
  control.cancel = true;
  const DXFReadResult result = ReadDXFFile(path, &control);
  EXPECT_EQ(result.status, DXFReadStatus::kCancelled);
  EXPECT_TRUE(result.entities.empty());
}

}  // namespace
}  // namespace quillane
