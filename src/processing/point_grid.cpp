// A spatial hash of points for the matching passes of cleanup and chaining.
#include "processing/point_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quillane {
namespace {

// Cell coordinates are clamped far inside the range of int64 so that the conversion from double is
// always defined. Clamping keeps the cell function monotone, so no near pair is ever separated;
// points out there merely share cells.
constexpr double kCellLimit = 4.0e15;

// Cells are wide against the search reach, so most queries fall inside one cell per axis; drawing
// points are sparse at this scale, so cells stay short.
constexpr double kCellsPerTolerance = 16.0;

bool Finite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace

// The tolerance tests are "computed distance below t". Rounding can let a pair whose exact
// coordinate difference is a hair above t pass, so the search reaches twice as far. The query range
// is found by rounding (v − reach) and (v + reach) to cells; rounding is monotone and every stored
// coordinate is a double itself, so a stored point within the reach always falls inside the range,
// also exactly on a cell border.
PointGrid::PointGrid(double tolerance, bool useThird)
    : reach_(2.0 * tolerance), cellSize_(kCellsPerTolerance * tolerance), useThird_(useThird) {}

std::uint64_t PointGrid::Hash(const Key& key) {
  // splitmix64 finaliser over the three coordinates.
  std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(key.y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(key.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

std::int64_t PointGrid::CellCoordinate(double v) const {
  const double cell = std::floor(v / cellSize_);
  return static_cast<std::int64_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

bool PointGrid::QueryRange(double x, double y, double z, CellRange& range) const {
  if (slots_.empty() || !Finite(x, y, z)) return false;
  const double v[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == 2 && !useThird_) {
      range.lo[2] = range.hi[2] = 0;
      continue;
    }
    range.lo[axis] = CellCoordinate(v[axis] - reach_);
    range.hi[axis] = CellCoordinate(v[axis] + reach_);
  }
  return true;
}

void PointGrid::Add(double x, double y, double z, std::uint32_t id) {
  if (!Finite(x, y, z)) return;
  pending_.push_back(
      Entry{Key{CellCoordinate(x), CellCoordinate(y), useThird_ ? CellCoordinate(z) : 0}, id});
}

void PointGrid::Build() {
  entries_ = std::move(pending_);
  pending_.clear();
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.key < b.key || (a.key == b.key && a.id < b.id);
  });
  slots_.assign(std::bit_ceil(2 * entries_.size() + 2), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t begin = 0; begin < entries_.size();) {
    std::size_t end = begin + 1;
    while (end < entries_.size() && entries_[end].key == entries_[begin].key) ++end;
    const std::uint64_t hash = Hash(entries_[begin].key);
    std::size_t at = hash & mask;
    while (slots_[at].begin != slots_[at].end) at = (at + 1) & mask;
    slots_[at] = Slot{hash, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)};
    begin = end;
  }
}

PointGrid::Span PointGrid::Find(const Key& key) const {
  const std::uint64_t hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.begin == slot.end) return {};
    if (slot.hash == hash && entries_[slot.begin].key == key) return {slot.begin, slot.end};
  }
}

}  // namespace quillane
