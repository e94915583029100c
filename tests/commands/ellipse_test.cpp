// The ellipse commands: the closed stroke of chords, its chord count against the arc resolution,
// the box the ellipse touches, the centre mark, tiny and flat boxes, and the preview.
#include <cmath>

#include "commands/ellipse.h"
#include "draw_fixture.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

class EllipseTest : public DrawTest {
 protected:
  // The chords form one closed stroke of kind-0 lines from `top` back to it, every vertex on the
  // ellipse about `center` with the semi-axes rx and ry.
  void ExpectClosedEllipse(std::size_t count, Point center, double rx, double ry) {
    ASSERT_GE(host.entities.size(), count);
    const Point top{center.x, center.y + ry};
    EXPECT_EQ(host.entities[0].start, top);
    // The walk may land on the top itself, to within rounding, instead of closing with a line.
    ExpectNear(host.entities[count - 1].end, top, 1e-12);
    for (std::size_t i = 0; i < count; ++i) {
      const Entity& e = host.entities[i];
      EXPECT_EQ(e.kind, EntityKind::kSegmentLine);
      EXPECT_EQ(e.chain, host.entities[0].chain);
      if (i > 0) {
        EXPECT_EQ(e.start, host.entities[i - 1].end);
      }
      const double u = (e.end.x - center.x) / rx;
      const double v = (e.end.y - center.y) / ry;
      EXPECT_NEAR(u * u + v * v, 1.0, 1e-9) << i;
    }
  }
};

TEST_F(EllipseTest, FromCenterWalksClockwiseFromTheTop) {
  engine.ExecuteTool("tlDrawEllipse");
  EXPECT_EQ(host.prompt, " Ellipse center point ([m]ark center=no):  ");
  Type({"0,0"});
  EXPECT_EQ(host.prompt, " Corner point ([m]ark center=no):  ");
  Type({"4,2"});
  ASSERT_EQ(host.entities.size(), 32u);
  ExpectClosedEllipse(32, {0, 0}, 4, 2);
  // 31 steps of 0.2000834 radians, then the closing line.
  ExpectNear(host.entities[0].end,
             {4 * std::cos(kQuarterTurn - 0.2000834), 2 * std::sin(kQuarterTurn - 0.2000834)},
             1e-6);
  EXPECT_GT(host.entities[0].end.x, 0.0);
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 16);
}

TEST_F(EllipseTest, ChordCountFollowsTheArcResolution) {
  struct Case {
    int resolution;
    std::size_t chords;
  };
  // Chord heights 0.01, 0.001 (100 clamped up) and 0.1 (0 and below clamped down).
  for (const Case& c : {Case{90, 32}, Case{100, 100}, Case{0, 10}, Case{-50, 10}}) {
    host.entities.clear();
    host.settings.general.arcResolution = c.resolution;
    engine.ExecuteTool("tlDrawEllipse");
    Type({"0,0", "4,2"});
    EXPECT_EQ(host.entities.size(), c.chords) << c.resolution;
    ExpectClosedEllipse(host.entities.size(), {0, 0}, 4, 2);
  }
}

TEST_F(EllipseTest, FromCornerIsInscribedInTheBox) {
  engine.ExecuteTool("tlDrawEllipseFromCorner");
  EXPECT_EQ(host.prompt, " First corner ([m]ark center=no):  ");
  Type({"0,0", "4,2"});
  ASSERT_FALSE(host.entities.empty());
  ExpectClosedEllipse(host.entities.size(), {2, 1}, 2, 1);
}

TEST_F(EllipseTest, ALeftCornerWalksTheOtherWayRound) {
  engine.ExecuteTool("tlDrawEllipse");
  Type({"0,0", "-4,2"});
  ASSERT_EQ(host.entities.size(), 32u);
  ExpectClosedEllipse(32, {0, 0}, 4, 2);
  EXPECT_LT(host.entities[0].end.x, 0.0);
}

TEST_F(EllipseTest, MarkCenterFollowsTheChords) {
  host.settings.general.markCenterPoints = true;
  engine.ExecuteTool("tlDrawEllipseFromCorner");
  Type({"0,0", "4,2"});
  ASSERT_GE(host.entities.size(), 2u);
  const std::size_t n = host.entities.size();
  EXPECT_EQ(host.entities[n - 2], MakeLine({1.75, 1}, {2.25, 1}, 0));
  EXPECT_EQ(host.entities[n - 1], MakeLine({2, 0.75}, {2, 1.25}, 0));
}

TEST_F(EllipseTest, AFlatBoxEndsWithNothing) {
  for (const char* tool : {"tlDrawEllipse", "tlDrawEllipseFromCorner"}) {
    for (const char* corner : {"3,0", "0,3"}) {
      engine.ExecuteTool(tool);
      Type({"0,0", corner});
      EXPECT_TRUE(host.entities.empty()) << tool << " " << corner;
      EXPECT_FALSE(engine.State().commandActive);
    }
  }
}

TEST_F(EllipseTest, ATinyEllipseStillGoesRound) {
  // Radius 0.001 under a chord height of 0.01: at least the four quarter points.
  engine.ExecuteTool("tlDrawEllipse");
  Type({"0,0", "0.002,0.001"});
  ASSERT_EQ(host.entities.size(), 4u);
  ExpectClosedEllipse(4, {0, 0}, static_cast<float>(0.002), static_cast<float>(0.001));
}

TEST_F(EllipseTest, PreviewIsTheEllipseTheClickMakes) {
  for (const char* tool : {"tlDrawEllipse", "tlDrawEllipseFromCorner"}) {
    host.entities.clear();
    engine.ExecuteTool(tool);
    Type({"1,1"});
    const Overlay previewed = PreviewThenClick({-5, 4});
    ASSERT_EQ(previewed.arcs.size(), 1u) << tool;
    const OverlayArc& drawn = previewed.arcs[0];
    ASSERT_GT(drawn.ellipseRatio, 0.0);
    ASSERT_FALSE(host.entities.empty());
    const double ry = drawn.arc.radius;
    ExpectClosedEllipse(host.entities.size(), drawn.arc.center, ry * drawn.ellipseRatio, ry);
  }
}

}  // namespace
}  // namespace quillane
