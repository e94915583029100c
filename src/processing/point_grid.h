// A spatial hash of points for the matching passes of cleanup and chaining: it answers "which
// points may lie within the tolerance of this one" without scanning the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/entity.h"

namespace quillane {

// Holds ids at points of up to three coordinates (the third is free for a radius). A query returns
// a superset of the ids whose every coordinate is within the tolerance of the query's; callers
// still run their own exact test, so the grid only prunes and never decides. Points with a
// non-finite coordinate are not stored and queries at them find nothing: their distances are NaN
// or infinite and no tolerance test can pass.
class PointGrid {
 public:
  explicit PointGrid(double tolerance, bool useThird = false);

  void Reserve(std::size_t count);
  void Insert(Point p, std::uint32_t id) { Insert(p.x, p.y, 0.0, id); }
  void Insert(double x, double y, double z, std::uint32_t id);
  // Removes one stored (id, point) pair; the point must be the one it was inserted with.
  void Remove(Point p, std::uint32_t id);

  // Calls visit(id) for every id stored in the cells a point within the tolerance could occupy.
  // An id may be visited more than once when it was inserted at several points.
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
          const auto found = cells_.find(Key{cx, cy, cz});
          if (found == cells_.end()) continue;
          for (const std::uint32_t id : found->second) visit(id);
        }
  }

 private:
  struct Key {
    std::int64_t x, y, z;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct CellRange {
    std::int64_t lo[3];
    std::int64_t hi[3];
  };

  bool CellOf(double x, double y, double z, Key& key) const;
  bool QueryRange(double x, double y, double z, CellRange& range) const;
  std::int64_t CellCoordinate(double v) const;

  double reach_;     // how far around a query point is searched; larger than the tolerance
  double cellSize_;  // cell edge
  bool useThird_;
  std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> cells_;
};

}  // namespace quillane
