// Curved entities (splines, ellipses) turned into lines and arcs on a second thread while the
// main thread goes on reading the drawing: they are independent of each other and of what
// follows them, and fitting them is a good part of a read. Work goes over in whole batches and
// comes back in whole batches: nothing is shared while either side works on it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "import/dxf_chunks.h"
#include "import/dxf_entities.h"
#include "model/entity.h"

namespace quillane {

// Entities of one layer converted together, in the order they were read.
struct DXFShapeBatch {
  // The first `count` are the entities; the rest are kept for their buffers' memory.
  std::vector<DXFPending> jobs;
  std::size_t count = 0;
  DXFEntityChunks* out = nullptr;  // where the jobs' finite lines and arcs go, one after another
  std::size_t made = 0;            // how many of them
  std::vector<std::size_t> ends;   // where each job's entities end in `out`
  std::uint64_t dropped = 0;       // entities left out for coordinates too large to hold
  std::size_t bound = 0;           // the most the jobs can make, by DXFShapeBound
  std::uint64_t sequence = 0;      // the order it was handed to the worker in
  std::exception_ptr failure;      // what stopped the conversion (memory ran out)
  bool done = false;               // guarded by the worker's mutex
};

class DXFShapeWorker {
 public:
  DXFShapeWorker() = default;
  DXFShapeWorker(const DXFShapeWorker&) = delete;
  DXFShapeWorker& operator=(const DXFShapeWorker&) = delete;
  // Batches not begun are left; the one being converted is finished first.
  ~DXFShapeWorker();

  // The batch belongs to the worker until Wait has returned for it.
  // Batches are converted in the order they are submitted.
  void Submit(DXFShapeBatch* batch);
  // Rethrows what stopped the batch's conversion.
  void Wait(DXFShapeBatch* batch);
  // Whether Wait would return at once.
  bool Done(const DXFShapeBatch* batch);
  // The entities of a converted batch, to be filled again: their lists keep their memory, so
  // that the reader does not allocate afresh for each spline it hands over.
  std::vector<DXFPending> Spare();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<DXFShapeBatch*> queue_;
  std::vector<std::vector<DXFPending>> spare_;
  std::uint64_t submitted_ = 0;
  bool stop_ = false;
  std::thread thread_;  // started with the first batch
};

// The upper bound on what the entity (a spline or an ellipse) makes, or 0 when it cannot be
// known beforehand and the entity is converted where it stands.
std::size_t DXFShapeBound(const DXFPending& pending);

// One layer's batches, taken back one job at a time in the order they were added.
class DXFShapeQueue {
 public:
  static constexpr std::size_t kBatch = 64;

  // Takes the entity, which makes at most `bound` entities; `job` is left with an earlier
  // entity's contents, to be reset.
  void Add(DXFPending& job, std::size_t bound, DXFShapeWorker& worker);
  // Hands on the batch being filled, if any.
  void Send(DXFShapeWorker& worker);
  // Waits for every batch handed on and not yet counted; adds what they made and dropped.
  // Answers the sum of their bounds.
  std::size_t Count(DXFShapeWorker& worker, std::size_t& made, std::uint64_t& dropped);
  // Count without waiting: only the batches already converted, from the front.
  std::size_t CountDone(DXFShapeWorker& worker, std::size_t& made, std::uint64_t& dropped);
  // Count for the first batch handed on and not yet counted only, waiting for it.
  std::size_t CountFirst(DXFShapeWorker& worker, std::size_t& made, std::uint64_t& dropped);
  // When that batch was submitted; none: the largest value.
  std::uint64_t FirstSubmitted() const;
  // Hands the next job's entities to `take` as runs of (first, count), freeing what was taken.
  // Only after Count.
  template <typename Take>
  void Next(Take&& take) {
    if (taken_ == batches_.front()->ends.size()) {
      batches_.pop_front();
      taken_ = 0;
    }
    out_->HandOut(batches_.front()->ends[taken_++], take);
  }

 private:
  std::deque<std::unique_ptr<DXFShapeBatch>> batches_;
  // The worker's entities of all the batches: chunks of their own, as it writes them while
  // the reader writes the layer's.
  std::unique_ptr<DXFEntityChunks> out_ = std::make_unique<DXFEntityChunks>();
  std::size_t sent_ = 0;     // batches handed to the worker, from the front
  std::size_t counted_ = 0;  // batches whose entities were counted, from the front
  std::size_t taken_ = 0;    // jobs of the front batch taken
};

}  // namespace quillane
