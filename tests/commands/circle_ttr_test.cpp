// Circle Tangent, Tangent, Radius: the picks, the radius from the click, the candidate nearest
// the click, the typed radius at the pointer, refused radii and the preview.
#include "draw_fixture.h"

namespace quillane {
namespace {

// PickAxes leaves the command at its third prompt with both axes picked. The short third line
// exists only to show that an earlier selection is cleared when the command starts.
class CircleTtrTest : public DrawTest {
 protected:
  // The lines y = 0 and x = 0, both long, picked in that order.
  void PickAxes() {
    host.entities = {MakeLine({-10, 0}, {10, 0}), MakeLine({0, -10}, {0, 10}),
                     MakeLine({-9, -9}, {-8, -9})};
    host.entities[2].selected = true;
    // Records the starting list as the last step, so the later change check sees only what the
    // command adds.
    host.lastRecorded = host.entities;
    engine.ExecuteTool("tlDrawCircleTTR");
    EXPECT_FALSE(host.entities[2].selected);
    EXPECT_EQ(host.prompt, " First entity to be tangent to ([m]ark center=no):  ");
    Click(engine, host, {5, 0});
    EXPECT_EQ(host.prompt, " Second entity to be tangent to ([m]ark center=no):  ");
    Click(engine, host, {0, 5});
    EXPECT_EQ(host.prompt, " Center of circle or [r]adius ([m]ark center=no):  ");
  }
};

// The click fixes both the radius and which of the four tangent circles is made. Here (1, 1.2)
// gives centre (1, 1) and radius 1; the preview case (3, -2) gives centre (2, -2) and radius 2.
// Each time the radius is the click's distance to the nearer axis.
TEST_F(CircleTtrTest, TheClickGivesTheRadiusAndChoosesTheCandidate) {
  PickAxes();
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_TRUE(host.entities[1].selected);
  Type({"1,1.2"});
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_EQ(host.entities[3], CircleEntity({1, 1}, 1));
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 24);
}

// A second pick on the first line, or a click on empty space, leaves the pick stage at 1.
TEST_F(CircleTtrTest, PickingTheFirstEntityAgainIsIgnored) {
  host.entities = {MakeLine({-10, 0}, {10, 0}), MakeLine({0, -10}, {0, 10})};
  engine.ExecuteTool("tlDrawCircleTTR");
  Click(engine, host, {5, 0});
  Click(engine, host, {6, 0});
  EXPECT_EQ(engine.State().pickStage, 1);
  Click(engine, host, {20, 20});  // nothing there
  EXPECT_EQ(engine.State().pickStage, 1);
}

// R2 allows centres at (±2, ±2), and the pointer at (-3, 4) is nearest (-2, 2). With marking on,
// the cross follows the circle.
TEST_F(CircleTtrTest, ATypedRadiusTakesTheCandidateNearestThePointer) {
  PickAxes();
  host.settings.general.markCenterPoints = true;
  engine.MouseMove(At(host, {-3, 4}, 0));
  Type({"R2"});
  ASSERT_EQ(host.entities.size(), 6u);
  EXPECT_EQ(host.entities[3], CircleEntity({-2, 2}, 2));
  EXPECT_EQ(host.entities[4], MakeLine({-2.25, 2}, {-1.75, 2}, 0));
  EXPECT_FALSE(engine.State().commandActive);
}

// Each refused radius leaves the command running at the same step. (3, 0) lies on the first line,
// where the radius taken from the click would be 0.
TEST_F(CircleTtrTest, ARadiusOfZeroOrLessIsRefused) {
  PickAxes();
  Type({"R0"});
  EraseTyped();
  Type({"R-2"});
  EraseTyped();
  Type({"3,0"});  // on the first line: a radius of 0
  EXPECT_EQ(host.entities.size(), 3u);
  EXPECT_TRUE(engine.State().commandActive);
}

// The picks are the parallel lines y = 0 and y = 2. The point (3, 1) gives no candidate, so
// nothing is made and the command keeps waiting.
TEST_F(CircleTtrTest, NoCandidateIgnoresThePoint) {
  host.entities = {MakeLine({-10, 0}, {10, 0}), MakeLine({-10, 2}, {10, 2})};
  engine.ExecuteTool("tlDrawCircleTTR");
  Click(engine, host, {5, 0});
  Click(engine, host, {5, 2});
  Type({"3,1"});
  EXPECT_EQ(host.entities.size(), 2u);
  EXPECT_TRUE(engine.State().commandActive);
}

TEST_F(CircleTtrTest, PreviewMatchesTheClick) {
  PickAxes();
  // Pointer (3, -2) is 2 from the x axis and 3 from the y axis, so the preview and the click both
  // give radius 2 about (2, -2).
  const Overlay previewed = PreviewThenClick({3, -2});
  ASSERT_EQ(host.entities.size(), 4u);
  ExpectPreviewMatches(previewed, host.entities[3]);
  EXPECT_EQ(host.entities[3], CircleEntity({2, -2}, 2));
}

}  // namespace
}  // namespace quillane
