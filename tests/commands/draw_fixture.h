// The fixture the drawing-command tests share: an engine over a fake editor whose whole units sit
// on pixels, with checks for points and for a preview that must match the click.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine_helpers.h"
#include "geometry/primitives.h"

namespace quillane {

inline void ExpectNear(Point actual, Point expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0.2 units per pixel: every whole-unit point sits on a pixel.
    host.SetWindow(-20, -20, 40, 40);
  }

  // Types each point into the command line.
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) TypeLine(engine, line);
  }

  // Erases an ignored entry down to the prompt, as the user would before typing again.
  void EraseTyped() {
    while (engine.CommandLineKey(LineKey::kBackspace, "").passed) {
    }
  }

  // Moves the pointer to p, keeps what the preview drew, then clicks at p.
  Overlay PreviewThenClick(Point p, int shift = 0) {
    engine.MouseMove(At(host, p, 0, shift));
    const Overlay previewed = host.overlay;
    Click(engine, host, p, kLeftButton, shift);
    return previewed;
  }

  // The only arc the preview drew is the entity the click created.
  void ExpectPreviewMatches(const Overlay& previewed, const Entity& created) {
    ASSERT_EQ(previewed.arcs.size(), 1u);
    EXPECT_EQ(previewed.arcs[0].arc, ToArcRecord(created));
    ASSERT_EQ(previewed.centerBoxes.size(), 1u);
    EXPECT_EQ(previewed.centerBoxes[0], created);
  }

  FakeHost host;
  CommandEngine engine{host};
};

}  // namespace quillane
