// A layer's entities while the drawing is read: fixed chunks that never move, so the list grows
// without copies, and that are given back one by one as the drawing's list is put together, so
// the entities are never held twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "model/entity.h"
#include "model/large_pages.h"

namespace quillane {

class DXFEntityChunks {
 public:
  // Two megabytes each, mapped from the system directly: the allocator would serve chunks of this
  // size from its heap once one had been freed, and keep their memory when they are freed out of
  // order. At this size the system can back a chunk with one large page: one fault, not 512.
  static constexpr std::size_t kBytes = std::size_t{1} << 21;
  static constexpr std::size_t kChunk = kBytes / sizeof(Entity);

  DXFEntityChunks() = default;
  DXFEntityChunks(const DXFEntityChunks&) = delete;
  DXFEntityChunks& operator=(const DXFEntityChunks&) = delete;
  DXFEntityChunks(DXFEntityChunks&& other) noexcept
      : chunks_(std::move(other.chunks_)), size_(other.size_), taken_(other.taken_) {
    other.chunks_.clear();
  }
  ~DXFEntityChunks() {
    for (Entity* chunk : chunks_) Free(chunk);
  }

  void push_back(const Entity& e) {
    if (size_ % kChunk == 0) {
      chunks_.push_back(static_cast<Entity*>(MapLargePages(kBytes)));
    }
    new (chunks_.back() + size_ % kChunk) Entity(e);
    ++size_;
  }
  std::size_t size() const { return size_; }

  // Hands entities [taken, to) to `take` as runs of (first, count), freeing each chunk once all of
  // it is taken; `to` never falls below an earlier call's.
  template <typename Take>
  void HandOut(std::size_t to, Take&& take) {
    while (taken_ < to) {
      const std::size_t chunk = taken_ / kChunk, at = taken_ % kChunk;
      const std::size_t n = std::min(to - taken_, kChunk - at);
      take(static_cast<const Entity*>(chunks_[chunk] + at), n);
      taken_ += n;
      if (taken_ % kChunk == 0 || taken_ == size_) {
        Free(chunks_[chunk]);
        chunks_[chunk] = nullptr;
      }
    }
  }

  // HandOut appending to `out`.
  void MoveInto(std::size_t to, EntityList& out) {
    HandOut(to, [&out](const Entity* first, std::size_t n) {
      out.insert(out.end(), first, first + n);
    });
  }

 private:
  static void Free(Entity* chunk) { UnmapLargePages(chunk, kBytes); }

  std::vector<Entity*> chunks_;
  std::size_t size_ = 0;
  std::size_t taken_ = 0;
};

}  // namespace quillane
