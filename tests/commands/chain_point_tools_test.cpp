// Reverse Chain, Move Chain Start, Move Point and Adjust Radius: picks and End snaps, what each
// does to the list, the points they ignore, and previews that match the click.
#include "draw_fixture.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

class ChainPointTest : public DrawTest {
 protected:
  // 0.1 units per pixel: the pick aperture is 0.8 units and the snap aperture 1 unit. Object snap
  // is off, so only the End snap these commands force can grab a vertex.
  void SetUp() override {
    host.SetWindow(-10, -10, 20, 20);
    host.settings.general.objectSnapOn = false;
  }

  void Start(const char* tool, const EntityList& list) {
    host.entities = list;
    host.lastRecorded = list;
    engine.ExecuteTool(tool);
  }

  void ExpectOneStep(int code) {
    EXPECT_FALSE(engine.State().commandActive);
    ASSERT_EQ(host.steps.size(), 1u);
    EXPECT_EQ(host.steps[0].first, code);
  }

  void ExpectStillWaiting(const char* prompt) {
    EXPECT_TRUE(engine.State().commandActive);
    EXPECT_EQ(host.prompt, prompt);
    EXPECT_TRUE(host.steps.empty());
  }
};

// ---- Reverse Chain ----

TEST_F(ChainPointTest, ReverseChainTurnsTheClickedStrokeAround) {
  const Point a{0, 0}, b{2, 0}, c{2, 2}, d{4, 2};
  const Entity other = MakeLine({-5, -5}, {-4, -5}, 1);
  struct Case {
    const char* name;
    EntityList stroke;    // positions 4 onwards, chain 2
    EntityList reversed;  // the same positions afterwards
  };
  const Entity arc = MakeArc(EntityKind::kArcClockwise, c, d, {3, 2}, 2);
  const Entity reversedArc = MakeArc(EntityKind::kArcCounterClockwise, d, c, {3, 2}, 2);
  for (const Case& k : {Case{"two lines",
                             {MakeLine(a, b, 2), MakeLine(b, c, 2)},
                             {MakeLine(c, b, 2), MakeLine(b, a, 2)}},
                        Case{"with an arc",
                             {MakeLine(a, b, 2), MakeLine(b, c, 2), arc},
                             {reversedArc, MakeLine(c, b, 2), MakeLine(b, a, 2)}}}) {
    EntityList list = {other, other, other};
    list.insert(list.end(), k.stroke.begin(), k.stroke.end());
    list[3].selected = true;
    host.steps.clear();
    Start("tlToolsReverseChain", list);
    EXPECT_FALSE(host.entities[3].selected) << k.name;
    EXPECT_EQ(host.prompt, " Click path to reverse") << k.name;
    Click(engine, host, {5, 5});  // nothing there
    EXPECT_TRUE(engine.State().commandActive) << k.name;
    Click(engine, host, {1, 0.1});
    EntityList expected = {other, other, other};
    expected.insert(expected.end(), k.reversed.begin(), k.reversed.end());
    EXPECT_EQ(host.entities, expected) << k.name;
    ExpectOneStep(56);
  }
}

// ---- Move Chain Start ----

// A closed square from (0, 0) counter-clockwise at positions 2 to 5, between two other strokes.
EntityList SquareBetweenOthers() {
  return {MakeLine({-6, -6}, {-5, -6}, 1), MakeLine({0, 0}, {4, 0}, 2),
          MakeLine({4, 0}, {4, 4}, 2),     MakeLine({4, 4}, {0, 4}, 2),
          MakeLine({0, 4}, {0, 0}, 2),     MakeLine({-6, 6}, {-5, 6}, 3)};
}

TEST_F(ChainPointTest, MoveChainStartRotatesAClosedStrokeAtTheGrabbedVertex) {
  for (bool typed : {false, true}) {
    host.steps.clear();
    const EntityList before = SquareBetweenOthers();
    Start("tlToolsChainStart", before);
    EXPECT_EQ(host.prompt, " Click the desired start point of a closed path");
    // Near the vertex (4, 4), the start of the third line; typed points are grabbed the same way.
    if (typed) {
      Type({"4.3,3.8"});
    } else {
      engine.MouseMove(At(host, {4.3, 3.8}, 0));
      ASSERT_EQ(host.overlay.markers.size(), 1u);
      EXPECT_EQ(host.overlay.markers[0].tag, "End");
      Click(engine, host, {4.3, 3.8});
    }
    const EntityList expected = {before[0], before[3], before[4], before[1], before[2], before[5]};
    EXPECT_EQ(host.entities, expected) << typed;
    ExpectOneStep(54);
  }
}

TEST_F(ChainPointTest, MoveChainStartIgnoresOpenStrokesAndPointsOffTheVertices) {
  EntityList open = SquareBetweenOthers();
  open.erase(open.begin() + 4);  // the square loses its last side
  Start("miToolsChainStart", open);
  Click(engine, host, {4, 4});  // a vertex of an open stroke
  Click(engine, host, {2, 0});  // no end point within reach
  Type({"2,4"});
  EXPECT_EQ(host.entities, open);
  ExpectStillWaiting(" Click the desired start point of a closed path");
}

// ---- Move Point ----

TEST_F(ChainPointTest, MovePointMovesEveryEndAtTheVertexAndArcsKeepTheirSweep) {
  const Point vertex{1, 1};
  struct Case {
    const char* name;
    EntityKind arcKind;  // from (2, 2) about (1, 2) to the vertex
    bool major;
  };
  for (const Case& c : {Case{"minor arc", EntityKind::kArcClockwise, false},
                        Case{"major arc", EntityKind::kArcCounterClockwise, true}}) {
    host.steps.clear();
    const EntityList before = {MakeLine({0, 1}, vertex, 1), MakeLine(vertex, {1, 3}, 1),
                               MakeArc(c.arcKind, {2, 2}, vertex, {1, 2}, 2),
                               MakeLine({-3, -3}, {-2, -3}, 3)};
    Start("tlToolsMovePoint", before);
    EXPECT_EQ(host.prompt, " End point to move: ");
    Click(engine, host, {1.2, 0.9});  // grabs the vertex by its End snap
    EXPECT_EQ(host.prompt, " New point location: ");
    const Overlay previewed = PreviewThenClick({2, 1});

    EXPECT_EQ(host.entities[0], MakeLine({0, 1}, {2, 1}, 1)) << c.name;
    EXPECT_EQ(host.entities[1], MakeLine({2, 1}, {1, 3}, 1)) << c.name;
    EXPECT_EQ(host.entities[3], before[3]) << c.name;
    const Entity& arc = host.entities[2];
    EXPECT_EQ(arc.start, (Point{2, 2})) << c.name;
    EXPECT_EQ(arc.end, (Point{2, 1})) << c.name;
    EXPECT_NEAR(Distance(arc.center, arc.start), 1.0, 1e-9) << c.name;
    EXPECT_NEAR(Distance(arc.center, arc.end), 1.0, 1e-9) << c.name;
    EXPECT_EQ(ArcSweep(arc) > kHalfTurn, c.major) << c.name;
    ExpectOneStep(68);

    // The preview drew exactly the moved entities, with the moved arc's centre box.
    ASSERT_EQ(previewed.lines.size(), 2u) << c.name;
    EXPECT_EQ(previewed.lines[0].to, (Point{2, 1}));
    EXPECT_EQ(previewed.lines[1].from, (Point{2, 1}));
    ASSERT_EQ(previewed.arcs.size(), 1u) << c.name;
    EXPECT_EQ(previewed.arcs[0].arc, ToArcRecord(arc));
    ASSERT_EQ(previewed.centerBoxes.size(), 1u) << c.name;
    EXPECT_EQ(previewed.centerBoxes[0], arc);
  }
}

TEST_F(ChainPointTest, MovePointNeedsAnEndAndTheSamePlaceChangesNothing) {
  const EntityList before = {MakeLine({0, 0}, {4, 0}, 1)};
  Start("miToolsMovePoint", before);
  Click(engine, host, {2, 0});  // the middle: no end within reach
  ExpectStillWaiting(" End point to move: ");
  Type({"4,0.2"});
  EXPECT_EQ(host.prompt, " New point location: ");
  Type({"4,0"});
  EXPECT_EQ(host.entities, before);
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_TRUE(host.steps.empty());
}

// ---- Adjust Radius ----

// The upper half circle from (1, 0) to (-1, 0) about the given centre, at position 2.
EntityList WithArc(Point center) {
  return {MakeLine({-6, -6}, {-5, -6}, 1),
          MakeArc(EntityKind::kArcCounterClockwise, {1, 0}, {-1, 0}, center, 2)};
}

TEST_F(ChainPointTest, AdjustRadiusByClickPassesThroughThePoint) {
  Start("tlToolsAdjustRadius", WithArc({0, 0}));
  EXPECT_EQ(host.prompt, " Select an arc to adjust ");
  Click(engine, host, {-5.5, -6});  // a line is not taken
  EXPECT_EQ(host.prompt, " Select an arc to adjust ");
  Click(engine, host, {0, 1.1});
  EXPECT_EQ(host.prompt, " Click at new arc radius or enter [r]adius:  ");
  EXPECT_TRUE(host.entities[1].selected);
  // A point on an end gives no arc through three points: ignored.
  EntityList picked = WithArc({0, 0});
  picked[1].selected = true;
  Type({"1,0"});
  EXPECT_EQ(host.entities, picked);
  EXPECT_TRUE(engine.State().commandActive);
  EraseTyped();

  const Overlay previewed = PreviewThenClick({0, 2});
  const Entity& arc = host.entities[1];
  EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(arc.start, (Point{1, 0}));
  EXPECT_EQ(arc.end, (Point{-1, 0}));
  ExpectNear(arc.center, {0, 0.75});
  EXPECT_EQ(arc.chain, 2);
  EXPECT_TRUE(arc.selected);
  ExpectPreviewMatches(previewed, arc);
  EXPECT_EQ(host.info[InfoBox::kDelta], "1.250");
  ExpectOneStep(70);
}

TEST_F(ChainPointTest, AdjustRadiusTakesASingleSelectedArcAndATypedRadius) {
  EntityList list = WithArc({0, -2});
  list[1].selected = true;
  Start("tlToolsAdjustRadius", list);
  EXPECT_EQ(host.prompt, " Click at new arc radius or enter [r]adius:  ");
  // A radius under half the chord gives the half circle on it; ends and kind are kept.
  Type({"R0.4"});
  const Entity& arc = host.entities[1];
  EXPECT_EQ(arc.kind, EntityKind::kArcCounterClockwise);
  EXPECT_EQ(arc.start, (Point{1, 0}));
  EXPECT_EQ(arc.end, (Point{-1, 0}));
  ExpectNear(arc.center, {0, 0});
  ExpectOneStep(70);
}

TEST_F(ChainPointTest, AdjustRadiusDropsASingleSelectedLine) {
  EntityList list = WithArc({0, 0});
  list[0].selected = true;
  Start("tlToolsAdjustRadius", list);
  EXPECT_EQ(host.prompt, " Select an arc to adjust ");
  EXPECT_FALSE(host.entities[0].selected);
  Type({"R2"});  // no arc picked yet: not an option here
  EXPECT_EQ(host.entities, WithArc({0, 0}));
  EXPECT_TRUE(engine.State().commandActive);
}

TEST_F(ChainPointTest, AdjustRadiusResizesACircleAboutItsCentre) {
  struct Case {
    const char* name;
    const char* typed;  // a point or an option
    double radius;      // 0: refused
  };
  for (const Case& c :
       {Case{"point", "4,5", 5}, Case{"radius", "R2.5", 2.5}, Case{"zero radius", "R0", 0},
        Case{"negative radius", "R-1", 0}, Case{"point on the centre", "1,1", 0}}) {
    host.steps.clear();
    Entity circle = CircleEntity({1, 1}, 1);
    circle.chain = 4;
    circle.selected = true;
    Start("tlToolsAdjustRadius", {circle});
    Type({c.typed});
    if (c.radius == 0) {
      EXPECT_EQ(host.entities[0], circle) << c.name;
      EXPECT_TRUE(engine.State().commandActive) << c.name;
      engine.EscapePressed();
      continue;
    }
    Entity expected = CircleEntity({1, 1}, c.radius);
    expected.chain = 4;
    expected.selected = true;
    EXPECT_EQ(host.entities[0], expected) << c.name;
    ExpectOneStep(70);
  }
}

}  // namespace
}  // namespace quillane
