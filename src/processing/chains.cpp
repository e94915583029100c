// Chain sorting and the chain operations of the editing commands.
#include "processing/chains.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "processing/point_grid.h"

namespace quillane {
namespace {

// The code lets support tell this failure apart from the program's other warnings.
constexpr const char* kReChainFailure =
    "Chain sorting stopped; the order of the entities is kept. ";

// Which ends of a candidate touch the growing stroke's free ends.
struct Contact {
  std::size_t index = 0;
  bool startAtTail = false;
  bool endAtTail = false;
  bool startAtHead = false;
  bool endAtHead = false;
};

// The entities still free to join a stroke, found by their end points. Both growth passes read the
// list in order and take the first entity that touches, so the lowest index among all touching
// candidates is exactly the one a scan from the top would reach first.
class FreeEnds {
 public:
  explicit FreeEnds(const EntityList& list)
      : list_(list), ends_(kChainTolerance), used_(list.size(), 1) {
    ends_.Reserve(2 * list.size());
  }

  // Offers an entity; Build must follow the last one.
  void Add(std::size_t index) {
    ends_.Add(list_[index].start, static_cast<std::uint32_t>(index));
    ends_.Add(list_[index].end, static_cast<std::uint32_t>(index));
    used_[index] = 0;
  }
  void Build() { ends_.Build(); }
  bool IsFree(std::size_t index) const { return !used_[index]; }
  void Take(std::size_t index) { used_[index] = 1; }

  std::optional<Contact> First(Point tail, Point head) const {
    std::optional<Contact> best;
    const auto consider = [&](std::uint32_t id) {
      if (used_[id] || (best && id >= best->index)) return;
      const Entity& e = list_[id];
      Contact c{id, EndsTouch(e.start, tail), EndsTouch(e.end, tail), EndsTouch(e.start, head),
                EndsTouch(e.end, head)};
      if (c.startAtTail || c.endAtTail || c.startAtHead || c.endAtHead) best = c;
    };
    ends_.ForEachNear(tail, consider);
    ends_.ForEachNear(head, consider);
    return best;
  }

 private:
  const EntityList& list_;
  PointGrid ends_;  // starts and ends together
  std::vector<char> used_;
};

// Grows one stroke from the entity at `seed`, taking touching entities until none is left.
std::deque<Entity> GrowChain(const EntityList& list, std::size_t seed, std::int32_t chain,
                             FreeEnds& free) {
  std::deque<Entity> stroke;
  Entity first = list[seed];
  first.chain = chain;
  stroke.push_back(first);
  free.Take(seed);
  while (const auto contact = free.First(stroke.back().end, stroke.front().start)) {
    const Entity& e = list[contact->index];
    if (contact->startAtTail) {
      stroke.push_back(e);
    } else if (contact->endAtTail) {
      stroke.push_back(ReverseEntity(e));
    } else if (contact->startAtHead) {
      stroke.push_front(ReverseEntity(e));
    } else {
      stroke.push_front(e);
    }
    (contact->startAtTail || contact->endAtTail ? stroke.back() : stroke.front()).chain = chain;
    free.Take(contact->index);
  }
  return stroke;
}

ReChainResult SortIntoChains(EntityList& list, std::size_t lo, std::size_t hi) {
  const std::size_t count = hi - lo + 1;
  // Taken marks live beside the list rather than in the selected flags, so entities that arrive
  // selected are sorted like the rest instead of being left out (and overwritten) on write-back.
  FreeEnds free(list);
  for (std::size_t i = lo; i <= hi; ++i) free.Add(i);
  free.Build();

  EntityList sorted;
  sorted.reserve(count);
  std::int32_t chain = 1;
  for (std::size_t next = lo; next <= hi; ++next) {
    if (!free.IsFree(next)) continue;
    const std::deque<Entity> stroke = GrowChain(list, next, chain++, free);
    sorted.insert(sorted.end(), stroke.begin(), stroke.end());
  }
  // Entities of a stroke touch within the chain tolerance; closing the gaps exactly lets later
  // passes (colinear merge, end snaps, plotting) see one continuous path.
  for (std::size_t k = 0; k + 1 < sorted.size(); ++k) {
    if (EndsTouch(sorted[k].end, sorted[k + 1].start)) sorted[k].end = sorted[k + 1].start;
  }
  for (std::size_t k = 0; k < count; ++k) {
    sorted[k].selected = false;
    list[lo + k] = sorted[k];
  }
  return {chain - 1, {}};
}

// The 0-based positions of a chain's entities, in list order.
std::vector<std::size_t> ChainPositions(const EntityList& list, std::int32_t chain) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].chain == chain) positions.push_back(i);
  return positions;
}

}  // namespace

bool EndsTouch(Point a, Point b) {
  return Distance(a, b) < kChainTolerance;
}

ReChainResult ReChainGeometry(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last) {
  first = std::max<std::ptrdiff_t>(first, 1);
  last = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(list.size()));
  if (first >= last) return {};
  try {
    return SortIntoChains(list, static_cast<std::size_t>(first - 1),
                          static_cast<std::size_t>(last - 1));
  } catch (const std::exception& failure) {
    // Only resource exhaustion can get here; the list is written back only after the sort has
    // succeeded, so it is still whole.
    return {0, std::string(kReChainFailure) + failure.what()};
  }
}

Entity ReverseEntity(const Entity& entity) {
  Entity reversed = entity;
  std::swap(reversed.start, reversed.end);
  if (entity.kind == EntityKind::kArcClockwise) {
    reversed.kind = EntityKind::kArcCounterClockwise;
  } else if (entity.kind == EntityKind::kArcCounterClockwise) {
    reversed.kind = EntityKind::kArcClockwise;
  }
  return reversed;
}

bool ReverseChain(EntityList& list, std::int32_t chain) {
  // Working on the chain's own places rather than on the block from its first to its last entity
  // keeps any other stroke that sits inside that block as it is.
  const std::vector<std::size_t> positions = ChainPositions(list, chain);
  if (positions.empty()) return false;
  std::vector<Entity> reversed;
  reversed.reserve(positions.size());
  for (auto at = positions.rbegin(); at != positions.rend(); ++at)
    reversed.push_back(ReverseEntity(list[*at]));
  for (std::size_t k = 0; k < positions.size(); ++k) {
    reversed[k].selected = false;
    list[positions[k]] = reversed[k];
  }
  return true;
}

bool MoveChainStart(EntityList& list, Point p) {
  const auto picked = std::find_if(list.begin(), list.end(), [p](const Entity& e) {
    return Distance(e.start, p) < kCoincidence;
  });
  if (picked == list.end() || picked->chain == 0) return false;
  const std::vector<std::size_t> positions = ChainPositions(list, picked->chain);
  if (Distance(list[positions.back()].end, list[positions.front()].start) > kChainTolerance)
    return false;
  const auto pickedAt = static_cast<std::size_t>(picked - list.begin());
  const auto offset = static_cast<std::size_t>(
      std::find(positions.begin(), positions.end(), pickedAt) - positions.begin());
  std::vector<Entity> rotated;
  rotated.reserve(positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k)
    rotated.push_back(list[positions[(offset + k) % positions.size()]]);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    rotated[k].selected = false;
    list[positions[k]] = rotated[k];
  }
  return true;
}

std::size_t SelectChain(EntityList& list, std::ptrdiff_t position, bool select) {
  if (position < 1 || position > static_cast<std::ptrdiff_t>(list.size())) return 0;
  const auto picked = static_cast<std::size_t>(position - 1);
  Point head = list[picked].start;
  Point tail = list[picked].end;
  list[picked].selected = select;
  FreeEnds free(list);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].selected != select) free.Add(i);
  free.Build();
  std::size_t set = 1;
  while (const auto contact = free.First(tail, head)) {
    Entity& e = list[contact->index];
    // Growth follows whichever end touches, in this order of preference, so a stroke drawn in
    // mixed directions is still found whole.
    if (contact->startAtTail) {
      tail = e.end;
    } else if (contact->endAtTail) {
      tail = e.start;
    } else if (contact->endAtHead) {
      head = e.start;
    } else {
      head = e.end;
    }
    free.Take(contact->index);
    e.selected = select;
    ++set;
  }
  return set;
}

}  // namespace quillane
