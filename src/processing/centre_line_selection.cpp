#include "processing/centre_line_selection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/tolerances.h"
#include "processing/chains.h"
#include "processing/point_grid.h"

namespace quillane {
namespace {

// Walks from `first` through unused selected entities joined end to start (turning entities
// round where they meet the wrong way) until the walk is back at its start. Answers the loop in
// drawing order, or nothing when the walk stops at a loose end.
EntityList WalkLoop(const EntityList& list, std::size_t first, const PointGrid& ends,
                    std::vector<bool>& used) {
  EntityList loop{list[first]};
  std::vector<std::size_t> taken{first};
  used[first] = true;
  const Point origin = list[first].start;
  bool closed = EndsTouch(list[first].end, origin);
  while (!closed) {
    const Point tail = loop.back().end;
    std::size_t next = std::numeric_limits<std::size_t>::max();
    bool reverse = false;
    ends.ForEachNear(tail, [&](std::uint32_t id) {
      const std::size_t i = id / 2;
      if (used[i] || i >= next) return;  // the lowest index wins, so the walk is repeatable
      const bool atStart = id % 2 == 0;
      if (!EndsTouch(atStart ? list[i].start : list[i].end, tail)) return;
      next = i;
      reverse = !atStart;
    });
    if (next == std::numeric_limits<std::size_t>::max()) break;
    used[next] = true;
    taken.push_back(next);
    loop.push_back(reverse ? ReverseEntity(list[next]) : list[next]);
    closed = EndsTouch(loop.back().end, origin);
  }
  if (closed) return loop;
  // A loose end: these entities are not an outline; the walk from another start may still close
  // a loop through some of them, so they are free again.
  for (std::size_t i : taken) used[i] = false;
  return {};
}

}  // namespace

CentreLineReplacement ReplaceSelectedLoopsByCentreLines(EntityList& list,
                                                        const CentreLineOptions& options) {
  CentreLineReplacement result;
  PointGrid ends(kChainTolerance);
  std::vector<bool> used(list.size(), true);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].selected) continue;
    used[i] = false;
    ends.Add(list[i].start, static_cast<std::uint32_t>(2 * i));
    ends.Add(list[i].end, static_cast<std::uint32_t>(2 * i + 1));
  }
  ends.Build();

  EntityList contours;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (used[i]) continue;
    EntityList loop = WalkLoop(list, i, ends, used);
    if (loop.empty()) continue;
    ++result.loops;
    for (Entity& e : loop) e.chain = static_cast<std::int32_t>(result.loops);
    contours.insert(contours.end(), loop.begin(), loop.end());
  }
  if (result.loops == 0) {
    for (const Entity& e : list) result.leftOpen += e.selected ? 1 : 0;
    return result;
  }
  // Every selected entity a walk used and did not give back belongs to a loop.
  std::vector<bool> inLoop(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) inLoop[i] = list[i].selected && used[i];

  EntityList strokes = CentreLinesOfContours(contours, options);
  std::int32_t highest = 0;
  EntityList kept;
  kept.reserve(list.size() - contours.size() + strokes.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (inLoop[i]) continue;
    kept.push_back(list[i]);
    highest = std::max(highest, list[i].chain);
    result.leftOpen += list[i].selected ? 1 : 0;
  }
  std::int32_t lastChain = 0;
  for (Entity& e : strokes) {
    lastChain = std::max(lastChain, e.chain);
    e.chain += highest;
    e.selected = false;
    kept.push_back(e);
  }
  result.strokes = static_cast<std::size_t>(lastChain);
  list = std::move(kept);
  return result;
}

}  // namespace quillane
