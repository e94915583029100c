// A spatial hash of points for the matching passes of cleanup and chaining.
#include "processing/point_grid.h"

#include <algorithm>
#include <cmath>

namespace quillane {
namespace {

// Cell coordinates are clamped far inside the range of int64 so that the conversion from double is
// always defined. Clamping keeps the cell function monotone, so no near pair is ever separated;
// points out there merely share cells.
constexpr double kCellLimit = 4.0e15;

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
    : reach_(2.0 * tolerance), cellSize_(4.0 * tolerance), useThird_(useThird) {}

void PointGrid::Reserve(std::size_t count) {
  cells_.reserve(count);
}

std::size_t PointGrid::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(k.y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h ^ (h >> 31));
}

std::int64_t PointGrid::CellCoordinate(double v) const {
  const double cell = std::floor(v / cellSize_);
  return static_cast<std::int64_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

bool PointGrid::CellOf(double x, double y, double z, Key& key) const {
  if (!Finite(x, y, z)) return false;
  key = Key{CellCoordinate(x), CellCoordinate(y), useThird_ ? CellCoordinate(z) : 0};
  return true;
}

bool PointGrid::QueryRange(double x, double y, double z, CellRange& range) const {
  if (!Finite(x, y, z)) return false;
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

void PointGrid::Insert(double x, double y, double z, std::uint32_t id) {
  Key key;
  if (CellOf(x, y, z, key)) cells_[key].push_back(id);
}

void PointGrid::Remove(Point p, std::uint32_t id) {
  Key key;
  if (!CellOf(p.x, p.y, 0.0, key)) return;
  const auto found = cells_.find(key);
  if (found == cells_.end()) return;
  std::vector<std::uint32_t>& ids = found->second;
  const auto at = std::find(ids.begin(), ids.end(), id);
  if (at == ids.end()) return;
  // Order inside a cell carries no meaning: callers pick the lowest index themselves.
  *at = ids.back();
  ids.pop_back();
}

}  // namespace quillane
