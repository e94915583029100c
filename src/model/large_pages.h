// Large pages for big buffers written once from start to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quillane {

// Asks the system to back the whole pages of [data, data + bytes) with large pages: each 4 KB
// touched otherwise costs the kernel a fault of its own, which on files of hundreds of megabytes
// costs more than filling them. A hint only; nothing changes where it is not supported.
inline void AskForLargePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::uintptr_t page = 4096;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// A buffer of `bytes` mapped from the system directly, large pages asked for, uncleared by us (the
// system hands it out zeroed). Throws std::bad_alloc when there is no memory; free it with
// UnmapLargePages and the same size.
inline void* MapLargePages(std::size_t bytes) {
#if defined(__linux__)
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  AskForLargePages(memory, bytes);
  return memory;
#else
  return ::operator new(bytes);
#endif
}

inline void UnmapLargePages(void* memory, std::size_t bytes) {
  if (!memory) return;
#if defined(__linux__)
  munmap(memory, bytes);
#else
  (void)bytes;
  ::operator delete(memory);
#endif
}

}  // namespace quillane
