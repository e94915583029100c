// The traps of a first hour with the editor, each driven through the real window: keys to the
// focused widget, clicks where a user's would go.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "commands/entity_info.h"
#include "geometry/primitives.h"
#include "model/file_io.h"
#include "shell/drafting_fixture.h"

namespace quillane {
namespace {

// Adds helpers to the drafting fixture that read the tool bands, replace what the viewport shows,
// and click at world points.
class FirstHourTest : public DraftingWindowTest {
 protected:
  QString Info(const char* id) { return window_->toolBands().InfoField(id)->text(); }
  QString UndoCaption() { return window_->toolBands().Action("miEditUndo")->text(); }
  QString RedoCaption() { return window_->toolBands().Action("miEditRedo")->text(); }
  // Replaces the whole active list, so each call starts from exactly the given entities.
  void Show(EntityList list) {
    window_->editor().MutableActiveEntities() = std::move(list);
    window_->RequestRedraw();
  }
  // Each click's timestamp is 1000 later than the one before, so the times passed in only ever
  // increase.
  void ClickAt(Point world) { Click(InWindow(world), clock_ += 1000); }
  void ClickButton(const char* name) {
    QTest::mouseClick(window_->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  bool AnySelected() const {
    return std::any_of(List().begin(), List().end(), [](const Entity& e) { return e.selected; });
  }
  int clock_ = 10000;
};

TEST_F(FirstHourTest, AtStartTheViewportHasTheKeys) {
  EXPECT_EQ(Focused(), window_->viewport(0));
  MoveTo(InWindow({6.5, 3}), 1000);
  TypeToFocus("w");
  // "w" sets A's width to the x of the pointer, 6.5 here, within 0.02 to allow for the pixel the
  // point lands on.
  EXPECT_NEAR(window_->editor().Set()['A'].width, 6.5, 0.02);
}

TEST_F(FirstHourTest, APickFromTheCharacterListHandsTheKeysBackToTheViewport) {
  QComboBox* combo = window_->characterCombo();
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // The list ignores a release that comes as quickly as the second half of a double click.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  // The model's rows follow the character codes, so row 'B' is character B.
  const QModelIndex b = combo->model()->index('B', 0);
  list->scrollTo(b);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(b).center());
  EXPECT_EQ(window_->editor().CurrentCharacter(), 'B');
  EXPECT_EQ(Focused(), window_->viewport(0));
  TypeToFocus("x");  // zoom extents, not the character X
  EXPECT_EQ(window_->editor().CurrentCharacter(), 'B');

  // Arrow keys on the closed combo step through the characters and keep the keys there.
  combo->setFocus();
  // On the closed combo, Down steps from B to C, and the focus stays on the combo instead of going
  // back to the viewport.
  KeyToFocus(Qt::Key_Down);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 'C');
  EXPECT_EQ(Focused(), combo);
}

// With the built-in keys, Ctrl+Z undoes and both Ctrl+Y and Ctrl+Shift+Z redo; the list swings
// between 1 entity and none.
TEST_F(FirstHourTest, UndoAndRedoKeysWithAShortcutFileStillDeciding) {
  ClickTool("tlDrawLine");
  Enter("0,0");
  Enter("5,0");
  KeyToFocus(Qt::Key_Escape);
  ASSERT_EQ(List().size(), 1u);
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(List().empty());
  KeyToFocus(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(List().size(), 1u);
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(List().size(), 1u);

  // The imported file keeps Ctrl+Z for Undo and moves Redo to F4.
  WriteFileAtomically(Path("keys.ini"),
                      "[KEYBOARD SHORTCUTS]\r\nmiEditUndo = Ctrl+Z\r\nmiEditRedo = F4\r\n\r\n");
  // The next file dialog is answered with this path.
  fileNames_.push_back(Path("keys.ini"));
  window_->toolBands().Action("miImportShortcuts")->trigger();
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(List().empty());
  KeyToFocus(Qt::Key_Y, Qt::ControlModifier);
  // Ctrl+Y no longer redoes once the shortcut file has moved Redo to F4.
  EXPECT_TRUE(List().empty());
  KeyToFocus(Qt::Key_F4);
  EXPECT_EQ(List().size(), 1u);
}

TEST_F(FirstHourTest, ANumberBeyondTheFloatRangeIsRefusedAloudAndCleared) {
  window_->toolBands().Action("miDrawLine")->trigger();
  const QString prompt = window_->commandLine()->text();
  // 1 followed by 40 zeros is 1e40, beyond the largest float, which is about 3.4e38.
  const QString huge = "1" + QString(40, '0') + ",0";
  Enter(huge);
  EXPECT_EQ(Pane("sbarMsg"), "Number out of range: " + huge);
  // The prompt comes back and the command keeps running, so the next two points still make the
  // line.
  EXPECT_EQ(window_->commandLine()->text(), prompt);
  Enter("1,1");
  Enter("2,1");
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].start, (Point{1, 1}));
  EXPECT_EQ(List()[0].end, (Point{2, 1}));
}

// The band is read while Shift is held and before the click, and must match the line the click
// then adds.
TEST_F(FirstHourTest, WithShiftTheBandShowsTheLineTheClickAdds) {
  ClickTool("tlDrawLine");
  ClickAt({0, 0});
  const QPoint at = InWindow({5, 1.5});
  MoveTo(at, clock_ += 1000, Qt::ShiftModifier);
  const QString end = Info("tlEInfoEnd");
  const QString angle = Info("tlEInfoAngle");
  const QString length = Info("tlEInfoLength");
  // Press and release are 10 apart, both with Shift, so the click sees the same constraint as the
  // move.
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::LeftButton, clock_ += 1000,
        Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton, clock_ += 10,
        Qt::ShiftModifier);
  ASSERT_EQ(List().size(), 1u);
  const Entity& added = List()[0];
  // Shift keeps the line horizontal, which is why the angle reads 0.000.
  EXPECT_EQ(added.end.y, added.start.y);
  EXPECT_EQ(end, QString::fromStdString(InfoNumber(added.end.x) + ", " + InfoNumber(added.end.y)));
  EXPECT_EQ(length, QString::fromStdString(InfoNumber(Distance(added.start, added.end))));
  EXPECT_EQ(angle, "0.000");
}

TEST_F(FirstHourTest, EachCharacterKeepsItsUndoForTheSession) {
  Editor& editor = window_->editor();
  ClickTool("tlDrawLine");
  Enter("0,0");
  Enter("5,0");
  KeyToFocus(Qt::Key_Escape);
  ClickButton("cmdNext");  // to B
  ClickTool("tlDrawCircle");
  Enter("2,2");
  Enter("r1");
  EXPECT_EQ(UndoCaption(), "Undo Circle");
  ClickButton("cmdPrevious");  // back to A
  EXPECT_EQ(UndoCaption(), "Undo Line");
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(RedoCaption(), "Redo Line");
  ClickButton("cmdNext");
  EXPECT_EQ(UndoCaption(), "Undo Circle");
  // The current character is not counted: only A's history, with its pending Redo, is kept while B
  // is shown.
  EXPECT_EQ(editor.KeptHistoryCount(), 1u);  // A's, with its Redo

  // Characters only passed through keep nothing.
  for (int i = 0; i < 5; ++i) ClickButton("cmdNext");
  ClickButton("cmdPrevious");
  EXPECT_EQ(UndoCaption(), "Can't Undo");
  EXPECT_EQ(editor.KeptHistoryCount(), 2u);  // A and B
  // Back to B for the part that follows.
  window_->characterCombo()->setCurrentIndex('B');

  // A tab trip keeps it; a set-wide edit that changes the character drops it.
  ClickTab(1);
  ClickTab(0);
  EXPECT_EQ(UndoCaption(), "Undo Circle");
  ClickTab(1);
  // Scale All with 2 changes B's entities across the set, which drops B's kept history.
  window_->findChild<QLineEdit*>("txtScale")->setText("2");
  ClickButton("cmdScaleAll");
  ClickTab(0);
  EXPECT_EQ(UndoCaption(), "Can't Undo");

  // A new set forgets every history.
  answers_.push_back(MessageAnswer::kNo);
  window_->toolBands().Action("miNewProject")->trigger();
  EXPECT_EQ(editor.KeptHistoryCount(), 0u);
  EXPECT_EQ(UndoCaption(), "Can't Undo");
  EXPECT_EQ(RedoCaption(), "Can't Redo");
}

TEST_F(FirstHourTest, EditToolsSayWhatTheyDid) {
  // Two lines are copied and pasted, so the list holds 4 when Break runs on all of them.
  Show({MakeLine({0, 0}, {4, 0}, 1), MakeLine({0, 2}, {4, 2}, 2)});
  KeyToFocus(Qt::Key_A, Qt::ControlModifier);
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Pane("sbarMsg"), "Copied 2 entities");
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Pane("sbarMsg"), "Pasted 2 entities");
  KeyToFocus(Qt::Key_A, Qt::ControlModifier);
  ClickTool("tlToolsBreak");
  EXPECT_EQ(Pane("sbarMsg"), "Broke 4 entities in two");

  Show({CircleEntity({0, 0}, 2), MakeLine({5, 0}, {6, 0}, 2), MakeLine({6, 0}, {7, 0.5}, 2),
        MakeLine({7, 0.5}, {8, 1.5}, 2), MakeLine({8, 1.5}, {8.5, 3}, 2)});
  // On the circle, whose radius is 2 about the origin.
  ClickAt({2, 0});  // the circle
  ClickTool("tlToolsBreakArc");
  EXPECT_TRUE(Pane("sbarMsg").startsWith("Broke 1 arc into ")) << Pane("sbarMsg").toStdString();
  KeyToFocus(Qt::Key_A, Qt::ControlModifier);
  // All is selected, so Arc Fit works on the broken arc and the chain of four short lines
  // together.
  ClickTool("tlDrawArcFit");
  EXPECT_TRUE(Pane("sbarMsg").startsWith("Arc Fit: ")) << Pane("sbarMsg").toStdString();
  EXPECT_TRUE(Pane("sbarMsg").contains(" became ")) << Pane("sbarMsg").toStdString();

  fileNames_.push_back(Path("font.chr"));
  window_->toolBands().Action("miSaveProject")->trigger();
  EXPECT_EQ(Pane("sbarMsg"), "Saved font.chr");

  // Trim where the cutter crosses nothing says so.
  Show({MakeLine({0, 0}, {4, 0}, 1), MakeLine({0, 2}, {4, 2}, 2)});
  ClickTool("tlToolsTrim");
  ClickAt({2, 0});
  ClickAt({3, 2});
  EXPECT_EQ(Pane("sbarMsg"),
            "The cutting entity does not cross this entity where it can be trimmed");
  KeyToFocus(Qt::Key_Escape);

  // The band and the message describe what is shown, never what is gone.
  ClickAt({1, 2});
  EXPECT_EQ(Info("tlEInfoStart"), "0.000, 2.000");
  KeyToFocus(Qt::Key_Delete);
  EXPECT_EQ(Info("tlEInfoStart"), "");
  ClickAt({1, 0});
  EXPECT_NE(Info("tlEInfoStart"), "");
  // Moving to another character clears both the band and the message.
  ClickButton("cmdNext");
  EXPECT_EQ(Info("tlEInfoStart"), "");
  EXPECT_EQ(Pane("sbarMsg"), "");
}

TEST_F(FirstHourTest, APasteOutsideTheViewBringsItIntoView) {
  // Both lines lie around 100,100, away from the view as the test starts.
  QGuiApplication::clipboard()->setText(
      "L100.000, 100.000, 101.000, 100.000\r\nL100.000, 100.000, 100.000, 101.000\r\n");
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(List().size(), 2u);
  EXPECT_EQ(Pane("sbarMsg"), "Pasted 2 entities; the view moved to show them");
  ViewportWidget* viewport = window_->viewport(0);
  // Each end point must map to a pixel inside the viewport.
  for (const Point p : {Point{100, 100}, Point{101, 100}, Point{100, 101}})
    EXPECT_TRUE(viewport->rect().contains(PixelOfWorld(viewport, p))) << p.x << "," << p.y;
  // Larger than the view: fitted.
  QGuiApplication::clipboard()->setText("L-500.000, 0.000, 500.000, 0.000\r\n");
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Pane("sbarMsg"), "Pasted 1 entity; the view moved to show it");
  for (const Point p : {Point{-500, 0}, Point{500, 0}})
    EXPECT_TRUE(viewport->rect().contains(PixelOfWorld(viewport, p))) << p.x;
  // Already in view: the view stays.
  QGuiApplication::clipboard()->setText("L100.000, 0.000, 200.000, 0.000\r\n");
  const float left = viewport->view().Left();
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Pane("sbarMsg"), "Pasted 1 entity");
  EXPECT_EQ(viewport->view().Left(), left);
}

// For each tab in turn, every listed action must be enabled or disabled; the last row returns to
// tab 0 and checks that the drawing tools work there again.
TEST_F(FirstHourTest, CommandToolsAreGreyedWhereTheyDoNothing) {
  struct Expected {
    int tab;
    std::vector<const char*> enabled;
    std::vector<const char*> disabled;
  };
  const std::vector<Expected> table = {
      {1,
       {"tlToolsCleanup", "miToolsAutoShift", "tlToolsAutoSize"},
       {"tlDrawLine", "miDrawCircle", "tlTransMove", "miTransScale", "tlToolsFillet",
        "miToolsBreak", "tlToolsCentreLines"}},
      {2,
       {"miToolsCleanup", "tlToolsCentreLines"},
       {"tlDrawLine", "tlTransRotate", "tlToolsAutoSize"}},
      {0,
       {"tlDrawLine", "miTransMove", "tlToolsFillet", "tlToolsAutoSize", "tlToolsCentreLines"},
       {}},
  };
  // Rows run in order, so each check follows the tab switches made before it.
  for (const Expected& row : table) {
    ClickTab(row.tab);
    for (const char* id : row.enabled)
      EXPECT_TRUE(window_->toolBands().Action(id)->isEnabled()) << row.tab << " " << id;
    for (const char* id : row.disabled)
      EXPECT_FALSE(window_->toolBands().Action(id)->isEnabled()) << row.tab << " " << id;
  }
}

TEST_F(FirstHourTest, PickingCommandsLeaveNothingSelected) {
  struct Case {
    const char* tool;
    EntityList list;
    std::function<void()> drive;
  };
  // Each case gives a tool, the entities it starts on, and the picks and entries that complete it.
  const std::vector<Case> cases = {
      {"tlToolsFillet",
       {MakeLine({0, 0}, {10, 0}, 1), MakeLine({0, 0}, {0, 10}, 2)},
       [this] {
         ClickAt({5, 0});
         ClickAt({0, 5});
         Enter("r2");
       }},
      {"tlToolsJoin",
       {MakeLine({0, 0}, {4, 0}, 1), MakeLine({6, 1}, {6, 5}, 2)},
       [this] {
         ClickAt({2, 0});
         ClickAt({6, 3});
       }},
      {"tlToolsExtend",
       {MakeLine({0, 0}, {10, 0}, 1), MakeLine({0, 3}, {0, 8}, 2)},
       [this] {
         ClickAt({9, 0});
         Enter("12,0");
       }},
      {"tlToolsTrim",
       {MakeLine({0, 0}, {10, 0}, 1), MakeLine({5, -5}, {5, 5}, 2)},
       [this] {
         ClickAt({5, 3});
         ClickAt({8, 0});
         KeyToFocus(Qt::Key_Escape);
       }},
  };
  for (const Case& c : cases) {
    // The list is replaced for each case, so the cases do not depend on each other.
    Show(c.list);
    ClickTool(c.tool);
    c.drive();
    EXPECT_FALSE(CommandRunning()) << c.tool;
    // The list must differ from the starting one, proving the command really changed something.
    EXPECT_NE(List(), c.list) << c.tool << " did its work";
    EXPECT_FALSE(AnySelected()) << c.tool;
    // Offset now waits for its own pick instead of offsetting leftovers and ending.
    const EntityList after = List();
    // Offset starts on what is left from the previous command; if any entity were still selected,
    // it could act on it at once.
    ClickTool("tlTransOffset");
    EXPECT_TRUE(CommandRunning()) << c.tool;
    EXPECT_EQ(List(), after) << c.tool;
    KeyToFocus(Qt::Key_Escape);
  }
}

TEST_F(FirstHourTest, AFilletTooLargeForItsLinesAndAScaleByZeroAreRefused) {
  // Both legs are 3 long and meet at the origin.
  const EntityList legs = {MakeLine({0, 0}, {3, 0}, 1), MakeLine({0, 0}, {0, 3}, 2)};
  Show(legs);
  ClickTool("tlToolsFillet");
  ClickAt({1.5, 0});
  ClickAt({0, 1.5});
  // A radius of 5 cannot fit on legs of length 3; the command is refused but keeps running, so a
  // second radius can be entered.
  Enter("r5");
  EXPECT_EQ(Pane("sbarMsg"), "The fillet radius is too large for these lines");
  EXPECT_TRUE(CommandRunning());
  Enter("r1");
  EXPECT_FALSE(CommandRunning());
  // 3 entities: the two trimmed legs and the fillet arc; the first leg's far end stays at 3,0.
  ASSERT_EQ(List().size(), 3u);
  EXPECT_EQ(List()[0].end, (Point{3, 0}));

  Show(legs);
  KeyToFocus(Qt::Key_A, Qt::ControlModifier);
  ClickTool("tlTransScale");
  Enter("0,0");
  // A factor of 0 is refused with the command still waiting, and the entities are left unchanged.
  Enter("s0");
  EXPECT_EQ(Pane("sbarMsg"), "The scale factor must not be 0");
  EXPECT_TRUE(CommandRunning());
  EXPECT_EQ(List()[0].end, (Point{3, 0}));
  Enter("s2");
  EXPECT_FALSE(CommandRunning());
  // Scaling by 2 about 0,0 moves the end at 3,0 to 6,0.
  EXPECT_EQ(List()[0].end, (Point{6, 0}));
}

}  // namespace
}  // namespace quillane
