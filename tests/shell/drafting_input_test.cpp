// Mouse and keyboard as a drafting user works them, on the real window: keys go to whatever widget
// has the focus, clicks and moves go through the window as the platform delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "geometry/primitives.h"
#include "shell/drafting_fixture.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

// Drives the real main window through DraftingWindowTest: commands start from menu actions or
// toolbar buttons, entries are typed to whichever widget holds the focus, and clicks reach the
// window as window-system events with explicit timestamps. Each test then checks the editor's
// entity list, whether a command is still running, where the focus ended up, and what the user
// sees: tooltips, the width box, the status pane, the viewport's pixels or its font. The class
// adds nothing to the fixture, whose setup waits for the window to become active before any input
// is sent.
class DraftingInputTest : public DraftingWindowTest {};

TEST_F(DraftingInputTest, ACircleFromTheMenuIsTypedWithoutAClickInTheCommandLine) {
  window_->toolBands().Action("miDrawCircle")->trigger();
  EXPECT_EQ(Focused(), window_->commandLine());
  // The first entry is the centre and the second the radius option, so two Returns finish the
  // circle and end the command.
  Enter("2,3");
  Enter("r2");
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].center, (Point{2, 3}));
  EXPECT_NEAR(Distance(List()[0].start, List()[0].center), 2.0, 1e-9);
  // A full circle is expected to be stored with its start and end on the same point.
  EXPECT_EQ(List()[0].start, List()[0].end);
  EXPECT_FALSE(CommandRunning());
  EXPECT_EQ(Focused(), window_->viewport(0));
}

TEST_F(DraftingInputTest, AfterEscTheViewportKeysWorkAndTheWidthBoxHoldsANumber) {
  ClickTool("tlDrawLine");
  Enter("0,0");
  Enter("5,0");
  KeyToFocus(Qt::Key_Escape);
  EXPECT_FALSE(CommandRunning());
  EXPECT_EQ(Focused(), window_->viewport(0));
  // The tolerance of 0.02 allows for the world point being rounded to a pixel and back when the w
  // key reads the cursor position.
  MoveTo(InWindow({7.25, 3}), 1000);
  TypeToFocus("w");
  EXPECT_NEAR(window_->editor().Set()['A'].width, 7.25, 0.02);
  const QString shown = window_->widthBox()->text();
  bool isNumber = false;
  // The flag is set only when the whole text parses as a number, so a value shown with units or
  // other words fails the check below.
  EXPECT_NEAR(shown.toDouble(&isNumber), window_->editor().Set()['A'].width, 1e-9);
  EXPECT_TRUE(isNumber) << shown.toStdString();
  TypeToFocus("x");  // zoom to the extents, nothing typed anywhere
  // An unchanged width box shows that the x key went to the viewport and was not typed into the
  // box.
  EXPECT_EQ(window_->widthBox()->text(), shown);
}

TEST_F(DraftingInputTest, KeysTypedInTheViewportDuringACommandGoToTheCommandLine) {
  ClickTool("tlDrawLine");
  // A click in the viewport while the command runs: typing still reaches the command line.
  Click(InWindow({1, 1}), 1000);
  window_->viewport(0)->setFocus();  // even with the focus moved to the viewport by hand
  Enter("4,5");
  ASSERT_EQ(List().size(), 1u);
  // The click gives the start and the typed entry the end, so both input paths feed one command.
  EXPECT_EQ(List()[0].start, (Point{1, 1}));
  EXPECT_EQ(List()[0].end, (Point{4, 5}));
  EXPECT_EQ(Focused(), window_->commandLine());
}

TEST_F(DraftingInputTest, ABadEntryIsReportedAndClearedBeforeAGoodOne) {
  window_->toolBands().Action("miDrawLine")->trigger();
  const QString prompt = window_->commandLine()->text();
  Enter("xyz");
  // The bad entry comes back upper-cased in the message, and the prompt is restored for the next
  // try.
  EXPECT_EQ(Pane("sbarMsg"), "Not a point or an option: XYZ");
  EXPECT_EQ(window_->commandLine()->text(), prompt);
  Enter("1,1");
  EXPECT_TRUE(window_->commandLine()->text().startsWith(" Line end point"));
  Enter("2,1");
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].start, (Point{1, 1}));
}

TEST_F(DraftingInputTest, TwoQuickClicksAreTwoClicks) {
  window_->editor().MutableSettings().general.snapOn = false;
  ClickTool("tlDrawLine");
  const QPoint first = InWindow({1, 1});
  const QPoint second = first + QPoint(3, 0);  // within the double-click distance
  // The two presses are only 50 apart in the timestamp and 3 pixels apart on screen, yet the line
  // command must still take them as two separate points.
  Click(first, 5000);
  Click(second, 5050);
  ASSERT_EQ(List().size(), 1u);
  // With snap off, the point comes back from a pixel, hence the tolerance.
  EXPECT_NEAR(List()[0].start.x, 1.0, 0.05);
  EXPECT_GT(List()[0].end.x, List()[0].start.x);
}

// The circle's extent in the viewport's picture, from the pixels of the arc colour.
QRect ArcPixels(ViewportWidget* viewport, std::uint32_t arcColor) {
  const QImage image = viewport->grab().toImage();
  // The colour setting holds red in its lowest byte, then green, then blue, so it is reordered
  // into a QRgb before pixels are compared.
  const QRgb wanted = qRgb(arcColor & 0xFF, (arcColor >> 8) & 0xFF, (arcColor >> 16) & 0xFF);
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(DraftingInputTest, ResizingTheWindowKeepsCirclesRound) {
  window_->editor().MutableActiveEntities() = {CircleEntity({0.5, 0.5}, 1.5)};
  window_->RequestRedraw();
  const std::uint32_t arc = window_->editor().CurrentSettings().colors.arc;
  const QRect before = ArcPixels(window_->viewport(0), arc);
  ASSERT_GT(before.width(), 20);
  EXPECT_NEAR(before.width(), before.height(), 1);
  // One change makes the window wider and shorter and the other narrower and taller, so distortion
  // in either direction would show.
  for (const QSize change : {QSize(300, -150), QSize(-500, 200)}) {
    window_->resize(window_->size() + change);
    QApplication::processEvents();
    const QRect after = ArcPixels(window_->viewport(0), arc);
    EXPECT_NEAR(after.width(), after.height(), 1) << change.width();
    EXPECT_NEAR(after.width(), before.width(), 1) << "the scale is kept";
  }
}

TEST_F(DraftingInputTest, TheUndoButtonsTipFollowsItsCaption) {
  ClickTool("tlDrawLine");
  Enter("0,0");
  Enter("1,1");
  KeyToFocus(Qt::Key_Escape);
  QToolBar* edit = window_->toolBands().Toolbar("tlbEdit");
  QWidget* undo = edit->widgetForAction(window_->toolBands().Action("tlEditUndo"));
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->toolTip(), "Undo Line");
  window_->toolBands().Action("tlEditUndo")->trigger();
  EXPECT_EQ(edit->widgetForAction(window_->toolBands().Action("tlEditRedo"))->toolTip(),
            "Redo Line");
}

TEST_F(DraftingInputTest, ARightClickAfterPreferencesRepeatsNothing) {
  ClickTool("tlDrawLine");
  KeyToFocus(Qt::Key_Escape);
  Click(InWindow({3, 3}), 9000, Qt::RightButton);  // repeats Line
  EXPECT_TRUE(CommandRunning());
  KeyToFocus(Qt::Key_Escape);
  window_->toolBands().Action("miPreferences")->trigger();
  // Closing every other visible top-level window dismisses the Preferences dialog.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window_.get() && top->isVisible()) top->close();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  Click(InWindow({3, 3}), 12000, Qt::RightButton);
  // After Preferences has been opened, the right click must not restart the earlier Line command.
  EXPECT_FALSE(CommandRunning());
}

TEST_F(DraftingInputTest, SnapTagsUseABoldSansOfNineAndThreeQuarterPoints) {
  const QFont font = window_->viewport(0)->font();
  EXPECT_TRUE(font.bold());
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
  const QString family = QFontInfo(font).family();
  EXPECT_TRUE(family == "Arial" || family == "Liberation Sans" || family == "DejaVu Sans")
      << family.toStdString();
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST_F(DraftingInputTest, RotatesASelectionWithRealClicks) {
  window_->editor().MutableActiveEntities() = {MakeLine({2, 0}, {4, 0}, 1),
                                               MakeLine({-6, -6}, {-5, -6}, 2)};
  window_->RequestRedraw();
  Click(InWindow({3, 0}), 20000);  // selects the first line
  ASSERT_TRUE(List()[0].selected);
  ClickTool("tlTransRotate");
  EXPECT_EQ(Focused(), window_->commandLine());
  MoveTo(InWindow({0, 0}), 20500);
  Click(InWindow({0, 0}), 21000);  // centre
  Click(InWindow({1, 0}), 22000);  // first reference
  MoveTo(InWindow({0, 3}), 22500);
  // From the reference (1,0) about (0,0) to (0,3) is a 90 degree turn, so the line (2,0)-(4,0)
  // lands on (0,2)-(0,4).
  Click(InWindow({0, 3}), 23000);  // a quarter turn
  EXPECT_FALSE(CommandRunning());
  EXPECT_NEAR(List()[0].start.x, 0.0, 1e-9);
  EXPECT_NEAR(List()[0].start.y, 2.0, 1e-9);
  EXPECT_NEAR(List()[0].end.y, 4.0, 1e-9);
  // The second line was never selected, so it must come through the rotation unchanged.
  EXPECT_EQ(List()[1], MakeLine({-6, -6}, {-5, -6}, 2));
  EXPECT_EQ(window_->toolBands().Action("miEditUndo")->text(), "Undo Rotate");
}

}  // namespace
}  // namespace quillane
