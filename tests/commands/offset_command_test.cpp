// Offset: the prompts and the typed distance, the pick and the side click, the sign the click
// gives per entity kind, single-entity repeats in one undo step, and the preview.
#include <limits>

#include "draw_fixture.h"
#include "geometry/arcs.h"
#include "geometry/tolerances.h"
#include "model/settings.h"
#include "processing/offset.h"

namespace quillane {
namespace {

constexpr int kOffsetCode = 66;

class OffsetCommandTest : public DrawTest {
 protected:
  void Start(EntityList entities) {
    host.entities = std::move(entities);
    host.lastRecorded = host.entities;
    engine.ExecuteTool("tlTransOffset");
  }

  static EntityList AllSelected(EntityList list) {
    for (Entity& e : list) e.selected = true;
    return list;
  }
};

TEST_F(OffsetCommandTest, PromptsShowTheDistanceAndDChangesTheSetting) {
  Start({MakeLine({0, 0}, {10, 0})});
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_EQ(host.prompt, " Click an entity to offset ([d]istance=1.0):  ");
  Type({"D2.5"});
  EXPECT_EQ(host.prompt, " Click an entity to offset ([d]istance=2.5):  ");
  EXPECT_EQ(host.settings.general.offsetDistance, 2.5);
  MemorySettingsStore store;
  SaveSettings(store, host.settings);
  EXPECT_EQ(store.Read(kGeneralSection, "Offset Distance"), "2.5");

  Click(engine, host, {5, 0});
  EXPECT_EQ(host.prompt, " Click on side to offset ([d]istance=2.5):  ");
  // Later offsets use the new distance.
  Click(engine, host, {5, 3});
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_NEAR(host.entities[1].start.y, 2.5, 1e-12);
}

TEST_F(OffsetCommandTest, TypedDistancesFollowTheOptionRules) {
  const std::string tooLarge = "D1" + std::string(400, '0');
  struct Case {
    std::string typed;
    double distance;  // the setting afterwards
  } cases[] = {
      {"D0.0625", 0.0625},             // shown as 0.063, kept exactly
      {"D-1", -1},         {"D", -1},  // a D alone is no distance: refused
      {"DX", 0},                       // no leading number gives 0
      {tooLarge, 0},                   // beyond every double: refused
      {"D 3", 3},
  };
  Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type({c.typed.c_str()});
    EraseTyped();
    EXPECT_EQ(host.settings.general.offsetDistance, c.distance);
  }
  host.settings.general.offsetDistance = 0.0625;
  engine.PromptCommand();
  EXPECT_EQ(host.prompt, " Click an entity to offset ([d]istance=0.063):  ");
}

TEST_F(OffsetCommandTest, AClickOnNothingChangesNothing) {
  Start({MakeLine({0, 0}, {10, 0})});
  Click(engine, host, {5, 10});
  EXPECT_EQ(engine.State().pickStage, 0);
  EXPECT_FALSE(host.entities[0].selected);
  EXPECT_EQ(host.entities.size(), 1u);
}

TEST_F(OffsetCommandTest, TheClickedSideSignsTheDistancePerEntityKind) {
  const Entity cw = MakeArc(EntityKind::kArcClockwise, {0, 4}, {4, 0}, {0, 0});
  const Entity ccw = MakeArc(EntityKind::kArcCounterClockwise, {4, 0}, {0, 4}, {0, 0});
  const Point inside = PolarPoint({0, 0}, 3, kDegree * 30);
  const Point outside = PolarPoint({0, 0}, 5, kDegree * 30);
  const Point onCircle{4, 0};
  struct Case {
    const char* name;
    Entity source;
    Point click;
    double radius;  // of the offset arc, or the y of the offset line
  } cases[] = {
      {"line left to right, click above", MakeLine({-5, 0}, {5, 0}), {0, 3}, 1},
      {"line right to left, click above", MakeLine({5, 0}, {-5, 0}), {0, 3}, 1},
      {"line left to right, click below", MakeLine({-5, 0}, {5, 0}), {0, -3}, -1},
      {"line, click straight on beyond its end", MakeLine({-5, 0}, {5, 0}), {8, 0}, 1},
      {"clockwise arc, click inside", cw, inside, 3},
      {"clockwise arc, click outside", cw, outside, 5},
      {"clockwise arc, click on the circle", cw, onCircle, 5},
      {"counter-clockwise arc, click inside", ccw, inside, 3},
      {"counter-clockwise arc, click outside", ccw, outside, 5},
      {"counter-clockwise arc, click on the circle", ccw, onCircle, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity source = c.source;
    source.selected = true;
    Start({source});
    Type({(std::to_string(c.click.x) + "," + std::to_string(c.click.y)).c_str()});
    ASSERT_EQ(host.entities.size(), 2u);
    const Entity& piece = host.entities[1];
    if (piece.IsArc()) {
      EXPECT_NEAR(Distance(piece.center, piece.start), c.radius, 1e-9);
    } else {
      EXPECT_NEAR(piece.start.y, c.radius, 1e-9);
      EXPECT_NEAR(piece.end.y, c.radius, 1e-9);
    }
    engine.EscapePressed();
  }
}

TEST_F(OffsetCommandTest, TheSideClickIsNotSnapped) {
  // The grid would snap (5, 0.4) onto the line itself, which counts as its right side; the click
  // as made is on the left.
  host.settings.general.snapOn = true;
  Start({MakeLine({0, 0}, {10, 0})});
  Click(engine, host, {5, 0.4});
  Click(engine, host, {5, 0.4});
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_NEAR(host.entities[1].start.y, 1, 1e-9);
}

TEST_F(OffsetCommandTest, SinglePicksRepeatUntilTheEndInOneUndoStep) {
  Start({MakeLine({0, 0}, {10, 0}), MakeLine({0, -5}, {10, -5})});
  Click(engine, host, {5, 0});
  EXPECT_TRUE(host.entities[0].selected);
  EXPECT_EQ(engine.State().pickStage, 1);
  Click(engine, host, {5, 2});
  // Back at the pick, with nothing selected, not even the new piece.
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_EQ(engine.State().pickStage, 0);
  EXPECT_EQ(host.prompt, " Click an entity to offset ([d]istance=1.0):  ");
  for (const Entity& e : host.entities) EXPECT_FALSE(e.selected);
  Click(engine, host, {5, -5});
  Click(engine, host, {5, -8});
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_NEAR(host.entities[2].start.y, 1, 1e-9);
  EXPECT_NEAR(host.entities[3].start.y, -6, 1e-9);
  EXPECT_TRUE(host.steps.empty());
  engine.EscapePressed();
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, kOffsetCode);
  EXPECT_TRUE(host.editFlag);
}

TEST_F(OffsetCommandTest, ASelectionOfSeveralStartsAtTheSideAndEndsAfterOneClick) {
  // Two lines, the nearest to the click decides: above the upper one is its left, which for the
  // lower, drawn the other way, is the right. Both take the same signed distance.
  Start(AllSelected({MakeLine({0, 0}, {10, 0}), MakeLine({10, -5}, {0, -5})}));
  EXPECT_EQ(engine.State().pickStage, 1);
  EXPECT_EQ(host.prompt, " Click on side to offset ([d]istance=1.0):  ");
  Click(engine, host, {5, 1});
  EXPECT_FALSE(engine.State().commandActive);
  ASSERT_EQ(host.entities.size(), 4u);
  EXPECT_NEAR(host.entities[2].start.y, 1, 1e-9);
  EXPECT_NEAR(host.entities[3].start.y, -6, 1e-9);
  EXPECT_TRUE(host.entities[2].selected);
  EXPECT_TRUE(host.entities[3].selected);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, kOffsetCode);
}

TEST_F(OffsetCommandTest, ThePreviewIsTheClicksResultDrawnOnACopy) {
  // A run of a line and a clockwise arc; the pointer on either side of it.
  const EntityList run = AllSelected({
      MakeLine({-5, 0}, {0, 0}),
      MakeArc(EntityKind::kArcClockwise, {0, 0}, {4, 0}, {2, 0}),
  });
  for (const Point pointer : {Point{-2, 1}, Point{-2, -1}}) {
    SCOPED_TRACE(::testing::Message() << "pointer y " << pointer.y);
    Start(run);
    engine.MouseMove(At(host, pointer, 0));
    EXPECT_EQ(host.entities, run) << "the working list is unchanged";
    const Overlay previewed = host.overlay;
    EXPECT_TRUE(previewed.markers.empty());
    Click(engine, host, pointer);
    ASSERT_GT(host.entities.size(), run.size());
    std::size_t lines = 0, arcs = 0;
    for (std::size_t k = run.size(); k < host.entities.size(); ++k) {
      const Entity& piece = host.entities[k];
      if (piece.IsArc()) {
        ASSERT_LT(arcs, previewed.arcs.size());
        EXPECT_EQ(previewed.arcs[arcs].arc, ToArcRecord(piece));
        EXPECT_EQ(previewed.arcs[arcs++].color, OverlayColor::kText);
      } else {
        ASSERT_LT(lines, previewed.lines.size());
        EXPECT_EQ(previewed.lines[lines].from, piece.start);
        EXPECT_EQ(previewed.lines[lines].to, piece.end);
        EXPECT_EQ(previewed.lines[lines++].color, OverlayColor::kText);
      }
    }
    EXPECT_EQ(lines, previewed.lines.size());
    EXPECT_EQ(arcs, previewed.arcs.size());
    EXPECT_TRUE(host.overlay.lines.empty()) << "the preview is gone after the click";
  }
}

TEST_F(OffsetCommandTest, AnOffsetThatLeavesNothingSaysSo) {
  // Circles of radius 0.3 offset inwards by 0.5: one picked, then two selected together.
  const Entity small = CircleEntity({0, 0}, 0.3);
  const Entity other = CircleEntity({5, 0}, 0.3);
  Start({small, other});
  Type({"D0.5"});
  Click(engine, host, {0.3, 0});
  Click(engine, host, {0.1, 0});
  EXPECT_EQ(host.message, "Offset: nothing left at distance 0.5 for 1 stroke");
  EXPECT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(engine.State().pickStage, 0);
  EXPECT_TRUE(engine.State().commandActive);
  engine.EscapePressed();

  host.message.clear();
  Start(AllSelected({small, other}));
  Click(engine, host, {0.1, 0});
  EXPECT_EQ(host.message, "Offset: nothing left at distance 0.5 for 2 strokes");
  EXPECT_EQ(host.entities.size(), 2u);
  // An offset that leaves something says nothing.
  host.message.clear();
  Start({small});
  Click(engine, host, {0.3, 0});
  Click(engine, host, {1, 0});
  EXPECT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.message, "");
}

TEST_F(OffsetCommandTest, NothingIsPreviewedAtThePick) {
  Start({MakeLine({0, 0}, {10, 0})});
  engine.MouseMove(At(host, {5, 1}, 0));
  EXPECT_TRUE(host.overlay.Empty());
}

}  // namespace
}  // namespace quillane
