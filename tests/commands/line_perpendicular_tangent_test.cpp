// Line Perpendicular and Line Tangent: the foot and length of the perpendicular, a reference
// without direction, the tangent point nearer the pick, ignored picks and end points, previews.
#include <cmath>

#include "draw_fixture.h"

namespace quillane {
namespace {

class LinePerpendicularTest : public DrawTest {
 protected:
  // Starts each test from a drawing of just the reference, recorded as already saved, so any step
  // the command records comes from the perpendicular alone; the prompt check confirms the tool
  // asks for the reference before the pick is clicked.
  void StartOnReference(const Entity& reference, Point pick) {
    host.entities = {reference};
    host.lastRecorded = host.entities;
    engine.ExecuteTool("tlDrawLinePerp");
    EXPECT_EQ(host.prompt, " Click line to draw perpendicular to");
    Click(engine, host, pick);
  }
};

// Along the x axis the typed start (3, 5) has its foot at (3, 0); the end (8, 2) is carried onto
// the perpendicular through that foot, giving (3, 2). The new line takes chain 5, one above the
// reference's 4, and the reference stays selected afterwards.
TEST_F(LinePerpendicularTest, StandsOnTheStartPointsFoot) {
  StartOnReference(MakeLine({0, 0}, {10, 0}, 4), {6, 0.2});
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(host.prompt, " Line start point:  ");
  Type({"3,5"});
  EXPECT_EQ(host.prompt, " Line end point:  ");
  Type({"8,2"});
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.entities[1], MakeLine({3, 0}, {3, 2}, 5));
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 11);
}

// The reference runs along y = x, so the start (0, 4) has its foot at (2, 2); the end (5, 1) lies
// 4/√2 along the perpendicular direction (1, −1) from there, which lands on (4, 0).
TEST_F(LinePerpendicularTest, ASlantedReference) {
  StartOnReference(MakeLine({0, 0}, {4, 4}), {2, 2});
  Type({"0,4", "5,1"});
  ASSERT_EQ(host.entities.size(), 2u);
  ExpectNear(host.entities[1].start, {2, 2});
  ExpectNear(host.entities[1].end, {4, 0});
}

// The end (6, 6) lies on the reference itself, so its distance along the perpendicular is zero: no
// line is added and the command still ends.
TEST_F(LinePerpendicularTest, AnEndOnTheReferenceMakesNothingAndEnds) {
  StartOnReference(MakeLine({0, 0}, {4, 4}), {2, 2});
  Type({"0,4", "6,6"});
  EXPECT_EQ(host.entities.size(), 1u);
  EXPECT_FALSE(engine.State().commandActive);
}

// The pick is 8 units off the line, too far to take it, so the tool stays at pick stage 0 and
// selects nothing.
TEST_F(LinePerpendicularTest, AMissedPickIsIgnored) {
  StartOnReference(MakeLine({0, 0}, {10, 0}), {5, 8});
  EXPECT_EQ(engine.State().pickStage, 0);
  EXPECT_FALSE(host.entities[0].selected);
}

// A circle is accepted as the pick (stage 1) but gives no line direction: the pointer shows no
// preview, and the end click adds nothing, keeps the end-point prompt and leaves a message.
TEST_F(LinePerpendicularTest, AReferenceWithoutDirectionKeepsThePromptAndSaysWhy) {
  StartOnReference(CircleEntity({0, 0}, 2), {2, 0});
  ASSERT_EQ(engine.State().pickStage, 1);
  Type({"5,5"});
  engine.MouseMove(At(host, {7, 3}, 0));
  EXPECT_TRUE(host.overlay.lines.empty());
  Type({"7,3"});
  EXPECT_EQ(host.entities.size(), 1u);
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_EQ(host.prompt, " Line end point:  ");
  EXPECT_FALSE(host.message.empty());
}

// Before the start point the preview runs from the pointer (3, 5) down to its foot (3, 0); after
// it, the end (8, −2) falls below the reference and gives (3, −2).
TEST_F(LinePerpendicularTest, PreviewsMatchTheClick) {
  StartOnReference(MakeLine({0, 0}, {10, 0}), {6, 0});
  engine.MouseMove(At(host, {3, 5}, 0));
  ASSERT_EQ(host.overlay.lines.size(), 1u);
  EXPECT_EQ(host.overlay.lines[0].from, (Point{3, 5}));
  EXPECT_EQ(host.overlay.lines[0].to, (Point{3, 0}));
  Click(engine, host, {3, 5});
  const Overlay previewed = PreviewThenClick({8, -2});
  ASSERT_EQ(previewed.lines.size(), 1u);
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(previewed.lines[0].from, host.entities[1].start);
  EXPECT_EQ(previewed.lines[0].to, host.entities[1].end);
  EXPECT_EQ(host.entities[1].end, (Point{3, -2}));
}

class LineTangentTest : public DrawTest {
 protected:
  void StartOnUnitCircle(Point pick) {
    host.entities = {CircleEntity({0, 0}, 1)};
    engine.ExecuteTool("tlDrawLineTan");
    EXPECT_EQ(host.prompt, " Select a circle or arc to draw tangent from");
    Click(engine, host, pick);
  }
};

// From (0, 3) the tangents touch the unit circle where y = r²/d = 1/3 and x = ±√(1 − 1/9) =
// ±2√2/3; the pick at (1, 0) takes the positive touch point, the pick at (−1, 0) the negative one.
TEST_F(LineTangentTest, TouchesOnTheSideNearerThePick) {
  struct Case {
    Point pick;
    double touchX;
  };
  for (const Case& c :
       {Case{{1, 0}, 2 * std::sqrt(2.0) / 3}, Case{{-1, 0}, -2 * std::sqrt(2.0) / 3}}) {
    StartOnUnitCircle(c.pick);
    EXPECT_TRUE(host.entities[0].selected);
    EXPECT_EQ(host.prompt, " Line end point:  ");
    Type({"0,3"});
    ASSERT_EQ(host.entities.size(), 2u);
    ExpectNear(host.entities[1].start, {c.touchX, 1.0 / 3});
    EXPECT_EQ(host.entities[1].end, (Point{0, 3}));
    EXPECT_EQ(host.entities[1].kind, EntityKind::kLine);
    EXPECT_FALSE(engine.State().commandActive);
  }
}

// A line offers no circle to draw a tangent from, so the click is not taken as a pick.
TEST_F(LineTangentTest, ALineIsNotPicked) {
  host.entities = {MakeLine({0, 0}, {5, 0})};
  engine.ExecuteTool("tlDrawLineTan");
  Click(engine, host, {2, 0});
  EXPECT_EQ(engine.State().pickStage, 0);
  EXPECT_FALSE(host.entities[0].selected);
}

// (0.2, 0.3) lies inside the unit circle and (0, 1) on it; neither has a tangent through it, so
// each is ignored and the command keeps waiting. EraseTyped clears the refused text before the
// next try.
TEST_F(LineTangentTest, AnEndInsideOrOnTheCircleIsIgnored) {
  StartOnUnitCircle({1, 0});
  for (const char* end : {"0.2,0.3", "0,1"}) {
    Type({end});
    EXPECT_EQ(host.entities.size(), 1u) << end;
    EXPECT_TRUE(engine.State().commandActive) << end;
    EraseTyped();
  }
}

TEST_F(LineTangentTest, PreviewMatchesTheClick) {
  StartOnUnitCircle({0, -1});
  const Overlay previewed = PreviewThenClick({4, 3});
  ASSERT_EQ(previewed.lines.size(), 1u);
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(previewed.lines[0].from, host.entities[1].start);
  EXPECT_EQ(previewed.lines[0].to, host.entities[1].end);
}

}  // namespace
}  // namespace quillane
