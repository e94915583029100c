// Merging of consecutive pieces that continue each other (straight runs, arcs about one centre),
// the first step of arc fitting.
#pragma once

#include <cstddef>
#include <limits>

#include "model/entity.h"

namespace quillane {

// Merges, within entries first to last (1-based), each line with the next when they join and
// the detour through the joint is below `tolerance`, and each arc with the next of the same kind
// about (nearly) the same centre; repeats until nothing merges. Every zero-length line and
// radius-0 arc of the range is removed and the selected flags of the range are cleared. Answers
// the range's new last position. With a finite `maxDeviation` a merge is also refused when a
// joint it would drop (or one dropped before into either piece) could lie that far or farther
// from the merged piece: the detour test alone lets a joint stray far from the line of a long pair.
std::ptrdiff_t MergeColinearRun(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last,
                                double tolerance,
                                double maxDeviation = std::numeric_limits<double>::infinity());

}  // namespace quillane
