// Shear All from the Character Set Editor: the set is sheared as one undo step, and arcs too large
// to shear are kept and reported in a warning box.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "editor/fake_ui.h"

namespace quillane {
namespace {

class ShearAllTest : public testing::Test {
 protected:
  ShearAllTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    editor_.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor_.Start();
    editor_.SwitchTab(Tab::kCharacterSetEditor);
    editor_.MutableSet()['B'] = {10, {MakeLine({1, 0}, {5, 21}, 1)}};
  }

  FakeUi ui_;
  Editor editor_;
};

TEST_F(ShearAllTest, ArcsTooLargeToShearAreKeptAndReported) {
  // A set that shears wholly says nothing.
  editor_.MutableSet()['C'] = {10, {CircleEntity({4, 10}, 2)}};
  const std::size_t messages = ui_.messages.size();
  editor_.ShearAll("0.5");
  EXPECT_EQ(ui_.messages.size(), messages);
  EXPECT_FALSE(editor_.Set()['C'].entities.empty());
  EXPECT_EQ(ui_.undoCaption, "Undo Shear");

  const Entity huge = CircleEntity({0, 0}, 1e12);
  editor_.MutableSet()['O'] = {10, {huge}};
  editor_.MutableSet()['Q'] = {10, {CircleEntity({0, 0}, 1e14), MakeLine({0, 0}, {1, 1}, 2)}};
  editor_.ShearAll("0.5");
  ASSERT_EQ(ui_.messages.size(), messages + 1);
  EXPECT_EQ(ui_.messages.back(), "2 arcs were too large to shear and were left as they were.");
  EXPECT_EQ(editor_.Set()['O'].entities, EntityList{huge});
  EXPECT_EQ(editor_.Set()['Q'].entities.size(), 2u);
  ASSERT_EQ(editor_.Set()['B'].entities.size(), 1u);
  EXPECT_EQ(editor_.Set()['B'].entities[0].end, (Point{26, 21}));  // sheared twice by 0.5
}

}  // namespace
}  // namespace quillane
