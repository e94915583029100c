// Straightforward, pair-by-pair versions of cleanup, chain sorting, colinear merging and chain
// selection, written step by step from the rules; the fast versions must give exactly their result.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/entity.h"
#include "processing/chains.h"
#include "processing/cleanup.h"

namespace quillane::reference {

// A line counts as zero-length when its ends lie closer than kCoincidence; Colinear also uses it
// to find the lines its merges collapsed.
inline bool LineIsZero(const Entity& e) {
  return Distance(e.start, e.end) < kCoincidence;
}

// Two lines match in either direction: same start and end, or each end on the other's opposite
// end. A line never matches an arc.
inline bool Duplicate(const Entity& i, const Entity& j) {
  if (!i.IsArc() && !j.IsArc()) {
    return (Distance(i.start, j.start) < kCoincidence && Distance(i.end, j.end) < kCoincidence) ||
           (Distance(i.start, j.end) < kCoincidence && Distance(i.end, j.start) < kCoincidence);
  }
  if (i.IsArc() && j.IsArc()) {
    if (!(Distance(i.center, j.center) < kCoincidence)) return false;
    double js = PointAngle(j.center, j.start);
    double je = PointAngle(j.center, j.end);
    // An arc of the other turning direction runs from j's end to j's start, so j's end angles are
    // swapped before comparing; sweep and radius must still agree.
    if (i.kind != j.kind) std::swap(js, je);
    return std::fabs(PointAngle(i.center, i.start) - js) < kCoincidence &&
           std::fabs(PointAngle(i.center, i.end) - je) < kCoincidence &&
           std::fabs(ArcSweep(i) - ArcSweep(j)) < kCoincidence &&
           std::fabs(Distance(i.center, i.start) - Distance(j.center, j.start)) < kCoincidence;
  }
  return false;
}

// Chain sorting over 0-based lo..hi, taken marks in the selected flags, one entity per scan.
inline void ReChain(EntityList& list, std::size_t lo, std::size_t hi) {
  // A range of one entity (or an empty one) is left untouched, flags included.
  if (!(lo < hi)) return;
  EntityList w;
  std::int32_t c = 1;
  for (;;) {
    // Each new chain begins at the first untaken entity in the range. The selected flags serve as
    // taken marks, so the caller must enter with them cleared over lo..hi.
    std::size_t first = hi + 1;
    for (std::size_t k = lo; k <= hi; ++k)
      if (!list[k].selected) {
        first = k;
        break;
      }
    if (first > hi) break;
    std::size_t headPos = w.size();
    list[first].chain = c;
    w.push_back(list[first]);
    list[first].selected = true;
    // After each entity is taken the scan restarts at lo, so of several candidates the lowest
    // index always wins; the fast version must pick in the same order.
    for (bool took = true; took;) {
      took = false;
      for (std::size_t k = lo; k <= hi && !took; ++k) {
        Entity& e = list[k];
        if (e.selected) continue;
        // The tail is tried before the head, and an entity's start before its end. An entity that
        // meets the chain with the wrong end is reversed so the chain keeps one direction.
        const Point tail = w.back().end;
        // w holds every chain built so far; headPos marks where the current one begins, so
        // head-side entities are inserted there rather than at w's front.
        const Point head = w[headPos].start;
        Entity taken = e;
        taken.chain = c;
        const auto headAt = w.begin() + static_cast<std::ptrdiff_t>(headPos);
        if (Distance(e.start, tail) < kChainTolerance) {
          w.push_back(taken);
        } else if (Distance(e.end, tail) < kChainTolerance) {
          w.push_back(ReverseEntity(taken));
        } else if (Distance(e.start, head) < kChainTolerance) {
          w.insert(headAt, ReverseEntity(taken));
        } else if (Distance(e.end, head) < kChainTolerance) {
          w.insert(headAt, taken);
        } else {
          continue;
        }
        e.selected = true;
        took = true;
      }
    }
    ++c;
  }
  // Ends within kChainTolerance of the next piece's start are snapped onto it, for any
  // neighbouring pair in w, including the last piece of one chain and the first of the next.
  for (std::size_t k = 0; k + 1 < w.size(); ++k)
    if (Distance(w[k].end, w[k + 1].start) < kChainTolerance) w[k].end = w[k + 1].start;
  for (std::size_t k = 0; k < w.size(); ++k) {
    list[lo + k] = w[k];
    list[lo + k].selected = false;
  }
}

// Colinear merging over 0-based lo..hi; answers the new 0-based last index.
inline std::size_t Colinear(EntityList& list, std::size_t lo, std::size_t hi, double d) {
  // Each pass merges pairs, then compacts the range; the loop repeats until a pass merges nothing
  // or one entity is left.
  std::size_t n = hi - lo + 1;
  if (n < 2) return hi;
  for (;;) {
    bool merged = false;
    // Lines (0,0)-(5,0) and (5,0)-(10,0) give 5 + 5 - 10 = 0 < d and are both axis-aligned, so the
    // first becomes (0,0)-(10,0).
    for (std::size_t j = lo; j + 1 <= lo + n - 1; ++j) {
      Entity& a = list[j];
      Entity& b = list[j + 1];
      bool merge = false;
      if (!a.IsArc() && !b.IsArc()) {
        const bool axisA = a.start.x == a.end.x || a.start.y == a.end.y;
        const bool axisB = b.start.x == b.end.x || b.start.y == b.end.y;
        merge = Distance(a.end, b.start) < kCoincidence &&
                std::fabs(Distance(a.start, a.end) + Distance(b.start, b.end) -
                          Distance(a.start, b.end)) < d &&
                axisA == axisB;
        // The absorbed entity is collapsed rather than erased, so indices stay valid for the rest
        // of the pass; an arc is marked by moving its centre onto its end.
        if (merge) {
          a.end = b.end;
          b.start = b.end;
        }
      } else if (a.IsArc() && b.IsArc() && a.kind == b.kind) {
        merge = Distance(a.end, b.start) < kCoincidence && ArcSweep(a) + ArcSweep(b) <= kFullTurn &&
                Distance(a.center, b.center) < d;
        if (merge) {
          a.end = b.end;
          b.start = b.end;
          b.center = b.end;
        }
      }
      if (merge) {
        merged = true;
        // Skips the collapsed partner so it is not merged into the next entity in the same pass.
        ++j;
      }
    }
    std::size_t marked = 0;
    for (std::size_t k = lo; k <= lo + n - 1; ++k) {
      Entity& e = list[k];
      // Lines that were already zero-length before this call are dropped here too.
      e.selected = e.IsArc() ? e.start == e.center : LineIsZero(e);
      if (e.selected) ++marked;
    }
    n -= marked;
    std::size_t kept = lo;
    // Entities after hi move down with the range, so the list shrinks by the number dropped.
    for (std::size_t k = lo; k < list.size(); ++k) {
      const bool inRange = k <= hi;
      if (!(inRange && list[k].selected)) list[kept++] = list[k];
    }
    list.resize(kept);
    hi = lo + n - 1;
    if (!(merged && n > 1)) return lo + n - 1;
  }
}

inline CleanupResult Cleanup(EntityList& list, const CleanupOptions& options) {
  const std::size_t before = list.size();
  for (Entity& e : list) e.selected = false;
  if (options.removeZeroLengthObjects) {
    // Arcs are judged by sweep, lines by length.
    for (Entity& e : list)
      if (e.IsArc() ? ArcSweep(e) < kCoincidence : LineIsZero(e)) e.selected = true;
  }
  if (options.removeDuplicateObjects) {
    // Of each matching pair the earlier entity stays and the later one is marked.
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j)
        if (!list[j].selected && Duplicate(list[i], list[j])) list[j].selected = true;
  }
  EntityList kept;
  for (const Entity& e : list)
    if (!e.selected) kept.push_back(e);
  list = kept;
  if (options.reChainGeometry && !list.empty()) ReChain(list, 0, list.size() - 1);
  if (options.removeColinearObjects && !list.empty())
    Colinear(list, 0, list.size() - 1, options.colinearTolerance);
  // The count covers entities dropped by all steps, colinear merges included; for example r = 3
  // gives "Cleanup complete, 3 entities were removed".
  const std::size_t r = before - list.size();
  CleanupResult result;
  result.removed = r;
  result.message = r < 1    ? "Cleanup complete"
                   : r == 1 ? "Cleanup complete, 1 entity was removed"
                            : "Cleanup complete, " + std::to_string(r) + " entities were removed";
  return result;
}

// Chain selection from the 0-based entity i, one entity per scan from the top.
inline void SelectChain(EntityList& list, std::size_t i, bool v) {
  // i must be a valid index. Entities whose flag already equals v count as taken and neither join
  // nor extend the chain.
  Point head = list[i].start;
  Point tail = list[i].end;
  list[i].selected = v;
  for (bool found = true; found;) {
    found = false;
    for (Entity& e : list) {
      if (e.selected == v) continue;
      // Each match moves the chain's open end to the entity's far end, and the pass stops at the
      // first match so the next search starts from the top again.
      if (Distance(e.start, tail) < kChainTolerance) {
        tail = e.end;
      } else if (Distance(e.end, tail) < kChainTolerance) {
        tail = e.start;
      } else if (Distance(e.end, head) < kChainTolerance) {
        head = e.start;
      } else if (Distance(e.start, head) < kChainTolerance) {
        head = e.end;
      } else {
        continue;
      }
      e.selected = v;
      found = true;
      break;
    }
  }
}

}  // namespace quillane::reference
