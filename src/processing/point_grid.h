// A spatial hash of points for the matching passes of cleanup and chaining: it answers "which
// points may lie within the tolerance of this one" without scanning the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/entity.h"

namespace quillane {

// Filled once (Add, then Build) and queried many times. Holds ids at points of up to three
// coordinates (the third is free for a radius). A query returns a superset of the ids whose every
// coordinate is within the tolerance of the query's; callers run their own exact test and skip ids
// they have used up, so the grid only prunes and never decides. Points with a non-finite
// coordinate are not stored and queries at them find nothing: their distances are NaN or infinite
// and no tolerance test can pass.
class PointGrid {
 public:
  explicit PointGrid(double tolerance, bool useThird = false);

  void Reserve(std::size_t count) { pending_.reserve(count); }
  void Add(Point p, std::uint32_t id) { Add(p.x, p.y, 0.0, id); }
  void Add(double x, double y, double z, std::uint32_t id);
  // Sorts the points into their cells; call after the last Add and before the first query.
  void Build();

  // Calls visit(id) for every id stored in the cells a point within the tolerance could occupy.
  // An id is visited once for each of its points that lies in those cells.
  template <class Visit>
  void ForEachNear(Point p, Visit&& visit) const {
    ForEachNear(p.x, p.y, 0.0, visit);
  }
  template <class Visit>
  void ForEachNear(double x, double y, double z, Visit&& visit) const {
    CellRange range;
    if (!QueryRange(x, y, z, range)) return;
    for (std::int64_t cx = range.lo[0]; cx <= range.hi[0]; ++cx)
      for (std::int64_t cy = range.lo[1]; cy <= range.hi[1]; ++cy)
        for (std::int64_t cz = range.lo[2]; cz <= range.hi[2]; ++cz) {
          const Span span = Find(Key{cx, cy, cz});
          for (std::uint32_t k = span.begin; k < span.end; ++k) visit(entries_[k].id);
        }
  }

 private:
  struct Key {
    std::int64_t x, y, z;
    friend bool operator==(const Key&, const Key&) = default;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  struct Entry {
    Key key;
    std::uint32_t id;
  };
  // One occupied cell of the open-addressing table: its key's hash and its run of entries.
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;  // begin == end marks an empty slot
  };
  struct Span {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  struct CellRange {
    std::int64_t lo[3];
    std::int64_t hi[3];
  };

  static std::uint64_t Hash(const Key& key);
  std::int64_t CellCoordinate(double v) const;
  bool QueryRange(double x, double y, double z, CellRange& range) const;
  Span Find(const Key& key) const;

  double reach_;     // how far around a query point is searched; larger than the tolerance
  double cellSize_;  // cell edge
  bool useThird_;
  std::vector<Entry> pending_;  // added, not yet built
  std::vector<Entry> entries_;  // sorted by cell
  std::vector<Slot> slots_;     // a power of two in size, at most half full
};

}  // namespace quillane
