// Curved entities converted on a second thread.
#include "import/dxf_shape_worker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/tolerances.h"

namespace quillane {

namespace {

bool IsFinite(const Entity& e) {
  return std::isfinite(e.start.x) && std::isfinite(e.start.y) && std::isfinite(e.end.x) &&
         std::isfinite(e.end.y) && std::isfinite(e.center.x) && std::isfinite(e.center.y);
}

void Convert(DXFShapeBatch& batch) {
  EntityList made;
  batch.ends.reserve(batch.count);
  for (std::size_t i = 0; i < batch.count; ++i) {
    const DXFPending& job = batch.jobs[i];
    made.clear();
    ConvertEntity(job, made);
    for (const Entity& e : made) {
      if (IsFinite(e)) {
        batch.out->push_back(e);
        ++batch.made;
      } else {
        ++batch.dropped;
      }
    }
    batch.ends.push_back(batch.out->size());
  }
}

}  // namespace

DXFShapeWorker::~DXFShapeWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DXFShapeWorker::Submit(DXFShapeBatch* batch) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch->sequence = submitted_++;
    queue_.push_back(batch);
  }
  changed_.notify_all();
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void DXFShapeWorker::Wait(DXFShapeBatch* batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [batch] { return batch->done; });
  if (batch->failure) std::rethrow_exception(batch->failure);
}

bool DXFShapeWorker::Done(const DXFShapeBatch* batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  return batch->done;
}

std::vector<DXFPending> DXFShapeWorker::Spare() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return {};
  std::vector<DXFPending> jobs = std::move(spare_.back());
  spare_.pop_back();
  return jobs;
}

void DXFShapeWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    DXFShapeBatch* batch = queue_.front();
    queue_.pop_front();
    lock.unlock();
    try {
      Convert(*batch);
    } catch (...) {
      // Whatever stopped it reaches the reader as it would have where the curve stood.
      batch->failure = std::current_exception();
    }
    lock.lock();
    spare_.push_back(std::move(batch->jobs));
    batch->done = true;
    changed_.notify_all();
  }
}

std::size_t DXFShapeBound(const DXFPending& pending) {
  switch (pending.kind) {
    case DXFKind::kEllipse:
      // One turn in 3-degree steps, one more for rounding and the last to the end.
      return 128;
    case DXFKind::kSpline: {
      // The fitted curve has at most these points (closed curves wrap round up to the highest
      // degree read, fit points gain two tangent points): the piece bound for that many, then
      // one chord per stretch between corners, and a line for a curve too short for a piece.
      const DXFSpline& s = pending.spline;
      const std::size_t points = s.controls.size() + s.fits.size() + 32;
      const std::size_t pieces = std::min<std::size_t>(
          kMaxImportCurvePoints, kMaxImportPiecesPerControlPoint * (points + 1));
      return pieces + points + 4;
    }
    default:
      return 0;
  }
}

void DXFShapeQueue::Add(DXFPending& job, std::size_t bound, DXFShapeWorker& worker) {
  if (batches_.size() == sent_) {
    batches_.push_back(std::make_unique<DXFShapeBatch>());
    batches_.back()->out = out_.get();
    batches_.back()->jobs = worker.Spare();
    batches_.back()->jobs.reserve(kBatch);
  }
  DXFShapeBatch& batch = *batches_.back();
  batch.bound += bound;
  // The reader gets an earlier entity's buffers in exchange.
  if (batch.count < batch.jobs.size()) {
    std::swap(batch.jobs[batch.count], job);
  } else {
    batch.jobs.push_back(std::move(job));
  }
  if (++batch.count == kBatch) Send(worker);
}

void DXFShapeQueue::Send(DXFShapeWorker& worker) {
  if (batches_.size() == sent_) return;
  worker.Submit(batches_.back().get());
  ++sent_;
}

std::size_t DXFShapeQueue::Count(DXFShapeWorker& worker, std::size_t& made,
                                 std::uint64_t& dropped) {
  Send(worker);
  std::size_t bound = 0;
  for (; counted_ < sent_; ++counted_) {
    DXFShapeBatch& batch = *batches_[counted_];
    worker.Wait(&batch);
    made += batch.made;
    dropped += batch.dropped;
    bound += batch.bound;
  }
  return bound;
}

std::size_t DXFShapeQueue::CountFirst(DXFShapeWorker& worker, std::size_t& made,
                                      std::uint64_t& dropped) {
  if (counted_ == sent_) return 0;
  DXFShapeBatch& batch = *batches_[counted_];
  worker.Wait(&batch);
  ++counted_;
  made += batch.made;
  dropped += batch.dropped;
  return batch.bound;
}

std::uint64_t DXFShapeQueue::FirstSubmitted() const {
  // Set before Submit returned, on this thread: read without the worker's lock.
  return counted_ < sent_ ? batches_[counted_]->sequence : ~std::uint64_t{0};
}

std::size_t DXFShapeQueue::CountDone(DXFShapeWorker& worker, std::size_t& made,
                                     std::uint64_t& dropped) {
  std::size_t bound = 0;
  for (; counted_ < sent_ && worker.Done(batches_[counted_].get()); ++counted_) {
    DXFShapeBatch& batch = *batches_[counted_];
    // A failed batch is left for the counts that wait: they rethrow where the reader waits.
    if (batch.failure) break;
    made += batch.made;
    dropped += batch.dropped;
    bound += batch.bound;
  }
  return bound;
}

}  // namespace quillane
