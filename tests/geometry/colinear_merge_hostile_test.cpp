// Pieces with coordinates that are not numbers, or so large their distances overflow, must never
// merge (a merge that cannot collapse would never end).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/colinear_merge.h"

namespace quillane {
namespace {

TEST(ColinearMergeHostileTest, NonFiniteAndHugeCoordinatesNeverMerge) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {inf, nan, 1e300}) {
    // A horizontal line continued by one that runs off to a bad end.
    EntityList list = {MakeLine({0, 0}, {1, 0}, 1), MakeLine({1, 0}, {bad, 0}, 1),
                       MakeLine({0, 5}, {bad, bad}, 1), MakeLine({bad, bad}, {2, 7}, 1)};
    const std::ptrdiff_t last = MergeColinearRun(list, 1, 4, 0.0015);
    EXPECT_EQ(last, 4) << bad;
    EXPECT_EQ(list[0].end, (Point{1, 0})) << bad;
  }
}

}  // namespace
}  // namespace quillane
