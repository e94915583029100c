// Sketch, Arc Fit and Measure: strokes of short raw lines drawn at once and kept as one step, runs
// of selected lines fitted with arcs, and a measurement that changes nothing.
#include <cmath>

#include "draw_fixture.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// A left-button drag: press at the first point, a move to every point, release at the last.
void Drag(CommandEngine& engine, const FakeHost& host, const std::vector<Point>& points) {
  engine.MouseDown(At(host, points.front()));
  for (const Point& p : points) engine.MouseMove(At(host, p, kLeftButton));
  engine.MouseUp(At(host, points.back()));
}

// Points along x from `from` to `to` in steps of `step`.
std::vector<Point> AlongX(double from, double to, double step, double y) {
  std::vector<Point> points;
  const auto count = static_cast<int>(std::lround((to - from) / step));
  for (int i = 0; i <= count; ++i) points.push_back({from + i * step, y});
  return points;
}

class SketchTest : public DrawTest {
 protected:
  // 0.05 units per pixel: every point of a 0.05 drag sits on a pixel.
  void SetUp() override { host.SetWindow(-5, -5, 10, 10); }
};

TEST_F(SketchTest, ADragInSmallStepsGivesLinesLongerThanTheStep) {
  engine.ExecuteTool("tlDrawSketch");
  EXPECT_EQ(host.prompt, "Click to draw on the viewport");
  engine.MouseDown(At(host, {0, 0}));
  const int redrawsAtPress = host.redraws;
  for (const Point& p : AlongX(0, 1, 0.05, 0)) engine.MouseMove(At(host, p, kLeftButton));
  // Each line was drawn at once, without a redraw of the picture.
  EXPECT_EQ(host.redraws, redrawsAtPress);
  EXPECT_EQ(host.drawnOnPicture, host.entities);
  engine.MouseUp(At(host, {1, 0}));
  EXPECT_GT(host.redraws, redrawsAtPress);

  ASSERT_EQ(host.entities.size(), 6u);  // vertices at 0.15, 0.3, ..., 0.9
  for (std::size_t i = 0; i < host.entities.size(); ++i) {
    const Entity& e = host.entities[i];
    EXPECT_EQ(e.kind, EntityKind::kLine) << i;
    EXPECT_EQ(e.chain, 0) << i;
    EXPECT_FALSE(e.selected) << i;
    ExpectNear(e.start, {0.15 * static_cast<double>(i), 0}, 1e-6);
    ExpectNear(e.end, {0.15 * static_cast<double>(i + 1), 0}, 1e-6);
    if (i > 0) {
      EXPECT_EQ(e.start, host.entities[i - 1].end) << i;
    }
  }
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(SketchTest, AllStrokesOfARunAreOneStep) {
  engine.ExecuteTool("tlDrawSketch");
  Drag(engine, host, AlongX(0, 1, 0.25, 0));
  Drag(engine, host, AlongX(0, 1, 0.25, 2));
  ASSERT_EQ(host.entities.size(), 8u);
  // The second stroke starts at its own press, not at the end of the first.
  ExpectNear(host.entities[4].start, {0, 2}, 1e-6);
  engine.EscapePressed();
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 22);
  EXPECT_EQ(host.steps[0].second.size(), 8u);
}

TEST_F(SketchTest, APressWithoutMovingCreatesNothing) {
  engine.ExecuteTool("tlDrawSketch");
  engine.MouseDown(At(host, {1, 1}));
  engine.MouseMove(At(host, {1, 1}, kLeftButton));
  engine.MouseUp(At(host, {1, 1}));
  engine.EscapePressed();
  EXPECT_TRUE(host.entities.empty());
  EXPECT_TRUE(host.steps.empty());
}

TEST_F(SketchTest, PointsAreNeverSnappedAndNothingIsSelected) {
  // Grid snap and object snap are on; an end point lies right beside the stroke.
  host.entities = {MakeLine({0.3, 0.05}, {0.3, 3}, 1)};
  engine.ExecuteTool("tlDrawSketch");
  Drag(engine, host, {{0.1, 0.1}, {0.35, 0.1}});
  ASSERT_EQ(host.entities.size(), 2u);
  ExpectNear(host.entities[1].start, {0.1, 0.1}, 1e-6);
  ExpectNear(host.entities[1].end, {0.35, 0.1}, 1e-6);
  // A release over an entity does not select it; hovering shows no crosshair.
  Drag(engine, host, {{0.3, 1}, {0.3, 1}});
  EXPECT_FALSE(host.entities[0].selected);
  engine.MouseMove(At(host, {2, 2}, 0));
  EXPECT_TRUE(host.overlay.markers.empty());
}

TEST_F(SketchTest, TypedPointsContinueTheStrokeLikeMoves) {
  engine.ExecuteTool("tlDrawSketch");
  // Before any press the first typed point starts the stroke.
  Type({"2,2", "2.05,2", "2.2,2"});
  ASSERT_EQ(host.entities.size(), 1u);
  ExpectNear(host.entities[0].start, {2, 2}, 1e-6);
  ExpectNear(host.entities[0].end, {2.2, 2}, 1e-6);
  // After a press, typed points continue from the pointer's stroke.
  Drag(engine, host, {{0, 0}, {0.5, 0}});
  Type({"0.5,1"});
  ASSERT_EQ(host.entities.size(), 3u);
  ExpectNear(host.entities[2].start, {0.5, 0}, 1e-6);
  ExpectNear(host.entities[2].end, {0.5, 1}, 1e-6);
}

TEST_F(SketchTest, ANewRunNeverJoinsTheLastStrokeOfAnEarlierOne) {
  engine.ExecuteTool("tlDrawSketch");
  Drag(engine, host, {{0, 0}, {1, 0}});
  engine.EscapePressed();
  engine.ExecuteTool("tlDrawSketch");
  Type({"3,3"});
  EXPECT_EQ(host.entities.size(), 1u);
}

// ---- Arc Fit ----

// Ten entities: three chords of an arc of radius 5 at positions 3 to 5, lines elsewhere.
EntityList TenEntities() {
  EntityList list;
  for (int i = 0; i < 2; ++i) list.push_back(MakeLine({-10, i * 1.0}, {-8, i * 1.0}, 1));
  for (int i = 0; i < 3; ++i) {
    const double a = 20.0 * i * kDegree;
    const double b = 20.0 * (i + 1) * kDegree;
    list.push_back(MakeLine(PolarPoint({0, 0}, 5, a), PolarPoint({0, 0}, 5, b), 2));
  }
  for (int i = 0; i < 5; ++i) list.push_back(MakeLine({-10, 5.0 + i}, {-7, 6.0 + i}, 3 + i));
  return list;
}

class ArcFitTest : public DrawTest {};

TEST_F(ArcFitTest, FitsTheRunOfThreeAndLeavesASingleLineDeselected) {
  host.entities = TenEntities();
  const EntityList before = host.entities;
  for (int position : {3, 4, 5, 9}) host.entities[position - 1].selected = true;
  engine.ExecuteTool("tlDrawArcFit");

  ASSERT_EQ(host.entities.size(), 8u);
  const Entity& arc = host.entities[2];
  EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
  ExpectNear(arc.start, before[2].start);
  ExpectNear(arc.end, before[4].end);
  ExpectNear(arc.center, {0, 0}, 1e-9);
  // The others keep their order, line 9 (now 7) included, and nothing stays selected.
  EXPECT_EQ(host.entities[0], before[0]);
  EXPECT_EQ(host.entities[1], before[1]);
  for (std::size_t i = 3; i < 8; ++i) EXPECT_EQ(host.entities[i], before[i + 2]) << i;
  for (const Entity& e : host.entities) EXPECT_FALSE(e.selected);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 23);
  EXPECT_TRUE(host.editFlag);
}

TEST_F(ArcFitTest, ArcsAndShortRunsComeOutUnchangedAndDeselected) {
  struct Case {
    const char* name;
    std::vector<int> selected;
  };
  for (const Case& c :
       {Case{"arcs only", {}}, Case{"a run of two", {3, 4}}, Case{"two single lines", {3, 5}}}) {
    host.entities = TenEntities();
    host.entities.push_back(MakeArc(EntityKind::kArcClockwise, {1, 0}, {-1, 0}, {0, 0}, 9));
    host.entities.push_back(CircleEntity({4, 4}, 1));
    host.lastRecorded = host.entities;
    host.steps.clear();
    const EntityList before = host.entities;
    host.entities[10].selected = true;
    host.entities[11].selected = true;
    for (int position : c.selected)
      host.entities[static_cast<std::size_t>(position - 1)].selected = true;
    const int redraws = host.redraws;
    engine.ExecuteTool("miDrawArcFit");
    EXPECT_EQ(host.entities, before) << c.name;
    EXPECT_TRUE(host.steps.empty()) << c.name;
    EXPECT_GT(host.redraws, redraws) << c.name;
  }
}

TEST_F(ArcFitTest, ARunningCommandKeepsItsOwnStep) {
  host.entities = TenEntities();
  for (int position : {3, 4, 5}) host.entities[position - 1].selected = true;
  engine.ExecuteTool("tlDrawLine");
  Type({"0,-5", "1,-5"});
  engine.ExecuteTool("tlDrawArcFit");
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.steps.size(), 2u);
  EXPECT_EQ(host.steps[0].first, 10);
  EXPECT_EQ(host.steps[0].second.size(), 11u);
  EXPECT_EQ(host.steps[1].first, 23);
  EXPECT_EQ(host.steps[1].second.size(), 9u);
}

TEST_F(ArcFitTest, NothingToFitLeavesARunningCommandGoing) {
  host.entities = {MakeLine({0, 0}, {1, 0}, 1)};
  host.entities[0].selected = true;
  engine.ExecuteTool("tlDrawLine");
  Type({"0,-5"});
  engine.ExecuteTool("tlDrawArcFit");
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_FALSE(host.entities[0].selected);
  Type({"1,-5"});
  EXPECT_EQ(host.entities.size(), 2u);
}

// ---- Measure ----

class MeasureTest : public DrawTest {
 protected:
  void ExpectMeasured(const char* delta, const char* length, const char* angle) {
    EXPECT_EQ(host.deltaCaption, "Delta");
    EXPECT_EQ(host.info[InfoBox::kDelta], delta);
    EXPECT_EQ(host.info[InfoBox::kLength], length);
    EXPECT_EQ(host.info[InfoBox::kAngle], angle);
  }
};

TEST_F(MeasureTest, ShowsDistanceAndAngleAndChangesNothing) {
  host.entities = {MakeLine({-5, -5}, {-4, -5}, 1)};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("tlToolsMeasure");
  EXPECT_EQ(host.prompt, " Point to measure from:  ");
  Click(engine, host, {0.2, -0.2});  // grid snap gives (0, 0)
  EXPECT_EQ(host.prompt, " Point to measure to:  ");

  engine.MouseMove(At(host, {3.2, 3.8}, 0));
  ExpectMeasured("3.000, 4.000", "5.000", "53.130");
  EXPECT_TRUE(host.overlay.lines.empty());
  EXPECT_EQ(host.overlay.markers.size(), 1u);

  host.info.clear();
  Type({"3,4"});
  EXPECT_EQ(host.info[InfoBox::kStart], "0.000, 0.000");
  EXPECT_EQ(host.info[InfoBox::kEnd], "3.000, 4.000");
  ExpectMeasured("3.000, 4.000", "5.000", "53.130");
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_EQ(host.entities.size(), 1u);
  EXPECT_TRUE(host.steps.empty());
  EXPECT_FALSE(host.editFlag);
}

TEST_F(MeasureTest, OrthoFromTheFirstPointInPreviewAndClick) {
  engine.ExecuteTool("miToolsMeasure");
  Type({"0,0"});
  engine.MouseMove(At(host, {10, 4}, 0, kShiftKey));
  ExpectMeasured("10.770, 0.000", "10.770", "0.000");
  host.info.clear();
  Click(engine, host, {10, 4}, kLeftButton, kShiftKey);
  ExpectMeasured("10.770, 0.000", "10.770", "0.000");
}

}  // namespace
}  // namespace quillane
