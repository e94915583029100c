// The Character Picker is a map of the set: each code in the set's own strokes, the codes still
// empty in grey, the character being edited highlighted, and the map follows edits and picks.
#include <QImage>
#include <QToolButton>

#include "shell/char_picker.h"
#include "shell/main_window_fixture.h"

namespace quillane {
namespace {

const QColor kGrey(0xE4, 0xE4, 0xE4);
const QColor kCurrent(0xFF, 0xF2, 0xB0);

struct Ink {
  int count = 0;
  int left = 1000, right = -1, top = 1000, bottom = -1;
};

Ink InkOf(QWidget* cell) {
  const QImage image = cell->grab().toImage();
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 128) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

QColor Background(QWidget* cell) {
  return cell->grab().toImage().pixelColor(6, 6);
}

TEST_F(MainWindowTest, PickerDrawsTheSetsStrokesMarksDefinedCodesAndTheCurrentOne) {
  CharacterSet& set = window_->editor().MutableSet();
  set['I'] = {6, {MakeLine({3, 0}, {3, 21}, 1)}};
  set['-'] = {10, {MakeLine({1, 7}, {9, 7}, 1)}};
  // The A being edited: a circle only in the working list, not yet in the set.
  window_->editor().MutableActiveEntities() = {
      MakeArc(EntityKind::kArcCounterClockwise, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)};

  QTest::mouseClick(window_->findChild<QToolButton*>("cmdCharPicker"), Qt::LeftButton);
  auto* picker = window_->findChild<CharPicker*>();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));

  // I is a tall thin upright stroke, - a short flat one: the strokes, not a system font's letters.
  const Ink i = InkOf(picker->Cell('I'));
  EXPECT_GT(i.bottom - i.top, 15);
  EXPECT_LE(i.right - i.left, 3);
  const Ink dash = InkOf(picker->Cell('-'));
  EXPECT_GT(dash.right - dash.left, 5);
  EXPECT_LE(dash.bottom - dash.top, 3);
  EXPECT_EQ(Background(picker->Cell('I')), QColor(Qt::white));
  // A code the set does not define is an empty grey cell.
  EXPECT_EQ(InkOf(picker->Cell('Z')).count, 0);
  EXPECT_EQ(Background(picker->Cell('Z')), kGrey);
  // The character being edited shows its working strokes, highlighted.
  const Ink a = InkOf(picker->Cell('A'));
  EXPECT_GT(a.right - a.left, 15);
  EXPECT_GT(a.bottom - a.top, 15);
  EXPECT_EQ(Background(picker->Cell('A')), kCurrent);

  // A pick moves the highlight; the A left behind is defined now.
  QTest::mouseClick(picker->Cell('Z'), Qt::LeftButton);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 'Z');
  EXPECT_EQ(Background(picker->Cell('Z')), kCurrent);
  EXPECT_EQ(Background(picker->Cell('A')), QColor(Qt::white));

  // An edit shows at once.
  window_->editor().MutableActiveEntities() = {MakeLine({0, 21}, {12, 0}, 1)};
  window_->RequestRedraw();
  EXPECT_GT(InkOf(picker->Cell('Z')).count, 0);
}

}  // namespace
}  // namespace quillane
