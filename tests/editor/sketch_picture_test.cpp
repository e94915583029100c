// A sketch through the editor: every line reaches the window's picture as it is made, without a
// redraw, and the run is one undo step.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/fake_ui.h"

namespace quillane {
namespace {

TEST(SketchPictureTest, LinesGoStraightToThePictureAndTheRunIsOneUndoStep) {
  FakeUi ui;
  Editor editor(ui, Settings{}, "/nonexistent-program-folder");
  editor.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
  editor.Start();
  const View& view = editor.ActiveView();
  const auto at = [&](Point world, int buttons) {
    return PointerEvent{kCharacterViewport, buttons, 0, WorldToPixel(view, world)};
  };

  editor.DispatchTool("tlDrawSketch");
  CommandEngine& engine = editor.Commands();
  engine.MouseDown(at({1, 1}, kLeftButton));
  const int redraws = ui.redraws;
  for (double x : {1.5, 2.0, 2.5}) engine.MouseMove(at({x, 1}, kLeftButton));
  EXPECT_EQ(ui.redraws, redraws);
  EXPECT_EQ(ui.drawnOnPicture, editor.ActiveEntities());
  ASSERT_EQ(editor.ActiveEntities().size(), 3u);
  engine.MouseUp(at({2.5, 1}, kLeftButton));
  EXPECT_GT(ui.redraws, redraws);

  engine.EscapePressed();
  EXPECT_EQ(ui.undoCaption, "Undo Sketch");
  editor.Undo();
  EXPECT_TRUE(editor.ActiveEntities().empty());
}

}  // namespace
}  // namespace quillane
