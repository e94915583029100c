// Comparing computed entities with expected ones: exact in everything but the coordinates, which
// come out of trigonometry and are compared within a small tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "model/entity.h"

namespace quillane {

// Succeeds only when kind, chain and selected match exactly and start and end lie within
// tolerance; the centre is compared only when either entity is an arc kind, so two lines pass
// whatever their centres hold.
inline testing::AssertionResult EntityNear(const Entity& actual, const Entity& expected,
                                           double tolerance = 1e-9) {
  // Each axis is checked on its own rather than by distance: with the default tolerance, (0, 0)
  // and (1e-9, 1e-9) count as near although they lie about 1.4e-9 apart.
  const auto near = [tolerance](Point a, Point b) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
  };
  const auto show = [](const Entity& e) {
    std::ostringstream text;
    // The kind is printed as its integer value, and "selected" appears only when the flag is set.
    text << "kind " << int(e.kind) << " (" << e.start.x << ", " << e.start.y << ")→(" << e.end.x
         << ", " << e.end.y << ") about (" << e.center.x << ", " << e.center.y << ") chain "
         << e.chain << (e.selected ? " selected" : "");
    return text.str();
  };
  const bool centerMatters = IsArcKind(expected.kind) || IsArcKind(actual.kind);
  if (actual.kind == expected.kind && near(actual.start, expected.start) &&
      near(actual.end, expected.end) && (!centerMatters || near(actual.center, expected.center)) &&
      actual.chain == expected.chain && actual.selected == expected.selected) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
}

// Two empty optionals match, and one empty side fails with a message naming which side it was; a
// comparison of two entities always uses the default tolerance.
inline testing::AssertionResult EntityNear(const std::optional<Entity>& actual,
                                           const std::optional<Entity>& expected) {
  if (!actual && !expected) return testing::AssertionSuccess();
  if (!actual) return testing::AssertionFailure() << "got nothing";
  if (!expected) return testing::AssertionFailure() << "got an entity, expected nothing";
  return EntityNear(*actual, *expected);
}

}  // namespace quillane
