// The real main window on the offscreen platform, driven by real clicks and keys.
#include "shell/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <deque>

#include "model/character_file.h"
#include "model/file_io.h"
#include "model/settings_store.h"
#include "shell/char_picker.h"
#include "shell/main_window_fixture.h"
#include "shell/tool_band_bar.h"
#include "shell/viewport_widget.h"

namespace quillane {
namespace {

using testing::HasSubstr;

// Character 65 is current, and the combo lists codes 0 to 255 as character, hex and decimal.
TEST_F(MainWindowTest, FirstStartShowsCharacter65AndTheDefaultPanes) {
  EXPECT_TRUE(window_->windowTitle().endsWith(" - Untitled"));
  EXPECT_EQ(window_->characterCombo()->currentText(), "A 0x41 65");
  EXPECT_EQ(window_->characterCombo()->count(), 256);
  // The empty start-up character has width 0.
  EXPECT_EQ(window_->widthBox()->text(), "0");
  EXPECT_EQ(Pane("sbarGSnap"), "Grid Snap ON");
  EXPECT_EQ(Pane("sbarOSnap"), "Object Snap ON");
  EXPECT_EQ(Pane("sbarPoints"), "Show Points OFF");
  EXPECT_TRUE(window_->toolBands().Action("miGridOn")->isChecked());
  // The first start wrote the built-in layout for Reset Toolbars.
  EXPECT_TRUE(FolderExists(DefaultLayoutPath(folders_)));
}

TEST_F(MainWindowTest, ClickingTheGridSnapPaneTogglesIt) {
  QLabel* pane = window_->toolBands().Pane("sbarGSnap");
  QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
  EXPECT_EQ(pane->text(), "Grid Snap OFF");
  QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
  EXPECT_EQ(pane->text(), "Grid Snap ON");
}

// Each item must exist in its menu with the listed caption, and hovering it must show its
// description in the message pane.
TEST_F(MainWindowTest, EveryMenuItemExistsWithCaptionAndDescription) {
  struct Item {
    const char* menu;
    const char* id;
    const char* caption;
    const char* description;
  };
  const Item items[] = {
      {"&File", "miNewProject", "&New Character Set", "New Character Set"},
      {"&File", "miOpenProject", "&Open Character Set", "Open Character Set"},
      {"&File", "miSaveProject", "&Save Character Set", "Save Character Set"},
      {"&File", "miSaveProjectAs", "Save Character Set &As", "Save Character Set As"},
      {"&File", "miTTFontImport", "Convert True Type Font",
       "Convert Characters from True Type Font"},
      {"&File", "miPrint", "Print", "Print the viewport"},
      {"&File", "miExportShortcuts", "Export Keyboard Shortcuts",
       "Save the keyboard shortcuts to a file"},
      {"&File", "miImportShortcuts", "Import Keyboard Shortcuts",
       "Load keyboard shortcuts from a file"},
      {"&File", "miResetToolbars", "Reset Toolbars", "Load the default toolbar state"},
      {"&File", "miExit", "E&xit", "Exit Quillane Editor"},
      {"&Edit", "miEditUndo", "Can't Undo", "Undo the last operation"},
      {"&Edit", "miEditRedo", "Can't Redo", "Redo the most recent undone operation"},
      {"&Edit", "miEditCut", "Cut", "Cut selected entities to the clipboard"},
      {"&Edit", "miEditCopy", "Copy", "Copy selected entites to the clipboard"},
      {"&Edit", "miEditPaste", "Paste", "Paste clipboard into active character"},
      {"&Edit", "miEditDelete", "&Delete Selected", "Delete the selected objects"},
      {"&Edit", "miEditSelectAll", "Select &All", "Select all objects"},
      {"&Edit", "miEditSelectChain", "Select Chain", "Select a chain of objects"},
      {"&Edit", "miPreferences", "&Preferences", "Edit Quillane Editor preferences"},
      {"&Draw", "miDrawLine", "Line", "Draw Line"},
      {"&Draw", "miDrawLinePerp", "Line Perpendicular", "Draw Line Perpendicular to a Line"},
      {"&Draw", "miDrawLineTan", "Line Tangent", "Draw Line Tangent From Arc"},
      {"&Draw", "miDrawRectangle", "Rectangle", "Draw a Rectangle"},
      {"&Draw", "miDrawCircle", "Circle", "Draw a Circle"},
      {"&Draw", "miDrawCircle3Pt", "Circle from 3 Points", "Draw a Circle from 3 Points"},
      {"&Draw", "miDrawCircleTTR", "Circle Tangent", "Draw a Circle Tangent to Two Entities"},
      {"&Draw", "miDrawEllipse", "Ellipse from Center", "Draw an Ellipse from Center to Corner"},
      {"&Draw", "miDrawEllipseFromCorner", "Ellipse from Corner",
       "Draw an Ellipse from Corner to Corner"},
      {"&Draw", "miDrawArcCW", "Arc CW", "Draw Clockwise Arc"},
      {"&Draw", "miDrawArcCW3Pt", "Arc CW from 3 Points", "Draw a Clockwise Arc from 3 Points"},
      {"&Draw", "miDrawArcCCW", "Arc CCW", "Draw a Counterclockwise Arc"},
      {"&Draw", "miDrawArcCCW3Pt", "Arc CCW from 3 Points",
       "Draw a Counterclockwise Arc from 3 Points"},
      {"&Draw", "miDrawArcFit", "Arc through Points", "Draw Arcs Through a Series of Points"},
      {"&Draw", "miDrawSketch", "Sketch", "Sketch with the mouse"},
      {"Translate", "miTransMove", "Move", "Move Selected Entities"},
      {"Translate", "miTransOffset", "Offset", "Offset Selected Entities"},
      {"Translate", "miTransMirror", "Mirror", "Mirror Selected Entities"},
      {"Translate", "miTransRotate", "Rotate", "Rotate Selected Entities"},
      {"Translate", "miTransShear", "Shear", "Shear Selected Entities"},
      {"Translate", "miTransScale", "Scale", "Scale Selected Entities"},
      {"&Tools", "miToolsReverseChain", "Reverse Chain", "Reverse chain direction"},
      {"&Tools", "miToolsChainStart", "Move Chain Start",
       "Move the start location of a closed chain"},
      {"&Tools", "miToolsJoin", "Join Entities", "Join entities at their intersection"},
      {"&Tools", "miToolsFillet", "Fillet Entities", "Create a radius between two entities"},
      {"&Tools", "miToolsAdjustRadius", "Adjust Radius", "Adjust the radius of an arc or circle"},
      {"&Tools", "miToolsTrim", "Trim Entities", "Trim an entity at intersection"},
      {"&Tools", "miToolsExtend", "Extend Entities", "Extend an entity"},
      {"&Tools", "miToolsBreak", "Break Selected", "Break selected entities at their midpoint"},
      {"&Tools", "miToolsSplit", "Split Entity", "Split entity at a selected point"},
      {"&Tools", "miToolsBreakArc", "Break Arcs", "Break arcs into a series of line segments"},
      {"&Tools", "miToolsMovePoint", "Move Point", "Move endpoint"},
      {"&Tools", "miToolsMeasure", "Measure two points", "Measure between two points"},
      {"&Tools", "miToolsCleanup", "Cleanup", "Clean up the active drawing"},
      {"&Tools", "miToolsCentreLines", "Centre Lines",
       "Replace the selected closed outlines by their centre lines"},
      {"&Tools", "miToolsAutoShift", "Auto Shift", "Auto shift the character"},
      {"&Tools", "miToolsAutoSize", "Auto Size", "Auto size the character"},
      {"&View", "miZoomWindow", "Zoom &Window", "Zoom window"},
      {"&View", "miZoomExtents", "Zoom E&xtents", "Zoom extents"},
      {"&View", "miZoomIn", "Zoom &In", "Zoom in"},
      {"&View", "miZoomOut", "Zoom &Out", "Zoom out"},
      {"&View", "miPan", "Pan", "Pan"},
      {"&View", "miGridOn", "Show Grid", "Show Grid"},
      {"&Help", "miQuillaneHelp", "&Quillane Editor Help", "Open Quillane Editor help"},
      {"&Help", "miReleaseNotes", "Release Notes", "Open Quillane Editor release notes"},
  };
  // The map is keyed by the top-level title as displayed, including any & mnemonic; exactly seven
  // menus are expected.
  std::map<QString, QMenu*> menus;
  for (QAction* action : window_->menuBar()->actions()) menus[action->text()] = action->menu();
  ASSERT_EQ(menus.size(), 7u);
  for (const Item& item : items) {
    QMenu* menu = menus[item.menu];
    ASSERT_NE(menu, nullptr) << item.menu;
    // Falls back to the menu's listed actions, because an action can be shown in a menu without
    // being that menu's child.
    QAction* action = menu->findChild<QAction*>(item.id, Qt::FindDirectChildrenOnly);
    if (!action) {
      for (QAction* candidate : menu->actions())
        if (candidate->objectName() == item.id) action = candidate;
    }
    ASSERT_NE(action, nullptr) << item.id;
    EXPECT_EQ(action->text(), item.caption) << item.id;
    // Hovering emits the hover signal, which puts the status tip in sbarMsg.
    action->hover();  // what resting the pointer on the item does
    EXPECT_EQ(Pane("sbarMsg"), item.description) << item.id;
  }
  EXPECT_EQ(window_->toolBands().Action("miOpenProject")->shortcut(), QKeySequence("Ctrl+O"));
}

// Cancel at the save prompt keeps the window open and writes neither settings nor layout. No then
// closes it and writes both.
TEST_F(MainWindowTest, CloseWithChangesAndCancelKeepsTheWindowAndStoresNothing) {
  window_->editor().SetEditFlag();
  // Nothing may be written to the store while the close is cancelled, so its size is taken first.
  const std::size_t stored = store_.Size();
  answers_ = {MessageAnswer::kCancel};
  // close() returns false because the close event was refused.
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_THAT(messages_.back().toStdString(), HasSubstr("The character set has changed!"));
  EXPECT_EQ(store_.Size(), stored);
  EXPECT_FALSE(FolderExists(UserLayoutPath(folders_)));

  answers_ = {MessageAnswer::kNo};
  // With kNo the changes are discarded, and closing writes the settings and the user layout.
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(store_.Contains("General", "Grid On"));
  EXPECT_TRUE(FolderExists(UserLayoutPath(folders_)));
}

// Export writes one "id = key" line per tool. Import puts every shortcut back as the file lists
// it, and a tool missing from the file loses its shortcut.
TEST_F(MainWindowTest, ShortcutFilesExportImportAndReplace) {
  ToolBandBar& bands = window_->toolBands();
  // Queued as the answer to the save dialog that the export opens.
  fileNames_ = {Path("keys.ini")};
  window_->toolBands().Action("miExportShortcuts")->trigger();
  EXPECT_EQ(dialogTitles_.back(), "Save Keyboard Shortcuts");
  const std::string exported = *ReadWholeFile(Path("keys.ini"));
  EXPECT_THAT(exported, HasSubstr("miEditCopy = Ctrl+C\r\n"));

  // Change one, import the file: every shortcut is as exported.
  bands.Action("miEditCut")->setShortcut(QKeySequence("F7"));
  bands.ImportShortcutText("[KEYBOARD SHORTCUTS]\r\nmiEditCut = F7\r\n\r\n");
  fileNames_ = {Path("keys.ini")};
  bands.Action("miImportShortcuts")->trigger();
  EXPECT_EQ(dialogTitles_.back(), "Open Keyboard Shortcuts");
  EXPECT_EQ(bands.Action("miEditCut")->shortcut(), QKeySequence("Ctrl+X"));
  // The file ends in two more bytes than ExportShortcutText returns; substr drops them before
  // comparing.
  EXPECT_EQ(bands.ExportShortcutText(), exported.substr(0, exported.size() - 2));

  // A file listing only miEditCopy leaves every other tool without a shortcut.
  WriteFileAtomically(Path("copy.ini"), "[KEYBOARD SHORTCUTS]\r\nmiEditCopy = Control+K\r\n\r\n");
  fileNames_ = {Path("copy.ini")};
  bands.Action("miImportShortcuts")->trigger();
  EXPECT_EQ(bands.Action("miEditCopy")->shortcut(), QKeySequence("Ctrl+K"));
  EXPECT_TRUE(bands.Action("miOpenProject")->shortcut().isEmpty());
  EXPECT_TRUE(bands.Action("miEditSelectAll")->shortcut().isEmpty());
}

// Tab 2 shows the import entities as the active list (end x 100). Returning to tab 0 brings back
// the character's own line (end x 5) and leaves the import in place.
TEST_F(MainWindowTest, TabTripKeepsTheCharacterAndTheImport) {
  Editor& editor = window_->editor();
  editor.MutableActiveEntities().push_back(MakeLine({0, 0}, {5, 21}, 1));
  editor.MutableImportEntities() = {MakeLine({0, 0}, {100, 50}, 1)};
  ClickTab(2);
  EXPECT_EQ(window_->tabs()->currentIndex(), 2);
  EXPECT_EQ(editor.ActiveEntities().size(), 1u);
  EXPECT_EQ(editor.ActiveEntities()[0].end.x, 100.0);
  ClickTab(0);
  ASSERT_EQ(editor.ActiveEntities().size(), 1u);
  EXPECT_EQ(editor.ActiveEntities()[0].end.x, 5.0);
  EXPECT_EQ(editor.ImportEntities().size(), 1u);
}

// Next from character 255 wraps to 0. Previous from 0 is expected to give 127, not 255.
TEST_F(MainWindowTest, CharacterNavigationAndWidth) {
  QComboBox* combo = window_->characterCombo();
  combo->setCurrentIndex(255);
  QPushButton* next = window_->findChild<QPushButton*>("cmdNext");
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 0);
  QPushButton* previous = window_->findChild<QPushButton*>("cmdPrevious");
  QTest::mouseClick(previous, Qt::LeftButton);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 127);

  QLineEdit* width = window_->widthBox();
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, "12.5");
  QTest::keyClick(width, Qt::Key_Return);
  // The width is applied to the current character, 127, once Return is pressed.
  EXPECT_EQ(window_->editor().Set()[127].width, 12.5);
  // A changed width is a change like any other: Close would otherwise lose it without a word.
  EXPECT_TRUE(window_->editor().Changed());
  EXPECT_EQ(window_->toolBands().Action("miEditUndo")->text(), "Undo Character Width");
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// Picker cells switch the character on the Character Editor tab. On tab 1 a click on a cell leaves
// the character unchanged, and the picker stays open after a click.
TEST_F(MainWindowTest, PickerSwitchesCharactersOnlyOnTheCharacterEditorTab) {
  QTest::mouseClick(window_->findChild<QToolButton*>("cmdCharPicker"), Qt::LeftButton);
  auto* picker = window_->findChild<CharPicker*>();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
  // Accessible names are the characters themselves, so cell 38 reads "&" and not a mnemonic.
  auto* cell = qobject_cast<QToolButton*>(picker->Cell(0x42));
  EXPECT_EQ(cell->accessibleName(), "B");
  EXPECT_EQ(picker->Cell(38)->accessibleName(), "&");
  QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 0x42);
  EXPECT_TRUE(picker->isVisible());

  ClickTab(1);
  QTest::mouseClick(qobject_cast<QToolButton*>(picker->Cell(0x43)), Qt::LeftButton);
  EXPECT_EQ(window_->editor().CurrentCharacter(), 0x42);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// Two clicks draw a closed rectangle of four lines, ending the command and giving Undo its
// caption.
TEST_F(MainWindowTest, DrawsARectangleWithRealClicks) {
  ViewportWidget* viewport = window_->viewport(0);
  window_->toolBands().Action("tlDrawRectangle")->trigger();
  EXPECT_EQ(window_->commandLine()->text(), " First corner:  ");
  EXPECT_TRUE(window_->commandLine()->isVisible());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, PixelOfWorld(viewport, {0, 0}));
  // The pointer moves to the second corner before the click, as a real drag would.
  QTest::mouseMove(viewport, PixelOfWorld(viewport, {4, 2}));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, PixelOfWorld(viewport, {4, 2}));
  const EntityList& list = window_->editor().ActiveEntities();
  // The first line starts at the first corner, and the third starts at the opposite corner.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].start, (Point{0, 0}));
  EXPECT_EQ(list[2].start, (Point{4, 2}));
  EXPECT_FALSE(window_->commandLine()->isVisible());
  EXPECT_EQ(window_->toolBands().Action("miEditUndo")->text(), "Undo Rectangle");
}

// Start 1,1, then angle 90 and length 5, give the end 1 + 5·cos 90° = 1 and 1 + 5·sin 90° = 6. Esc
// ends the command after that single line.
TEST_F(MainWindowTest, TypedLineInTheCommandLineAndEscEndsIt) {
  window_->toolBands().Action("miDrawLine")->trigger();
  QLineEdit* line = window_->commandLine();
  line->setFocus();
  QTest::keyClicks(line, "1,1");
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClicks(line, "a90");
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClicks(line, "l5");
  QTest::keyClick(line, Qt::Key_Return);
  // Backspace at the start of the input must leave the prompt text intact.
  QTest::keyClick(line, Qt::Key_Backspace);  // cannot eat the prompt
  EXPECT_TRUE(line->text().startsWith(" Line end point"));
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  const EntityList& list = window_->editor().ActiveEntities();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0].end.x, 1.0, 1e-6);
  EXPECT_NEAR(list[0].end.y, 6.0, 1e-6);
  EXPECT_FALSE(line->isVisible());
}

// Line one spans 1..3 on y = 1 and lies inside the window from 0.5,0.5 to 3.5,1.5. Line two, on y
// = 4, lies outside it.
TEST_F(MainWindowTest, WindowSelectionRightDragPanAndTheWKey) {
  ViewportWidget* viewport = window_->viewport(0);
  window_->editor().MutableActiveEntities() = {MakeLine({1, 1}, {3, 1}, 1),
                                               MakeLine({1, 4}, {3, 4}, 2)};
  // An enclosing window around the first line only.
  QTest::mousePress(viewport, Qt::LeftButton, {}, PixelOfWorld(viewport, {0.5, 0.5}));
  QTest::mouseMove(viewport, PixelOfWorld(viewport, {3.5, 1.5}));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, PixelOfWorld(viewport, {3.5, 1.5}));
  const EntityList& list = window_->editor().ActiveEntities();
  EXPECT_TRUE(list[0].selected);
  EXPECT_FALSE(list[1].selected);
  EXPECT_EQ(Pane("sbarMsg"), "1 Entity selected");

  // A right drag of 50 pixels pans: the world point under the press follows the pointer.
  const QPoint from = PixelOfWorld(viewport, {0, 0});
  const QPoint to = from + QPoint(50, 0);
  QTest::mousePress(viewport, Qt::RightButton, {}, from);
  QTest::mouseMove(viewport, to);
  // A move event reporting the right button as held is sent directly, so the viewport sees a drag
  // and not a plain move.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::RightButton, {}, to);
  // After the pan the world origin sits under the release point, within a pixel.
  EXPECT_NEAR(PixelOfWorld(viewport, {0, 0}).x(), to.x(), 1.0);

  // W sets the width from the pointer.
  QTest::mouseMove(viewport, PixelOfWorld(viewport, {7.25, 3}));
  // A buttonless move at 7.25,3 gives the viewport a pointer position for the W key to use.
  QMouseEvent hover(QEvent::MouseMove, QPointF(PixelOfWorld(viewport, {7.25, 3})),
                    viewport->mapToGlobal(QPointF(PixelOfWorld(viewport, {7.25, 3}))), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &hover);
  QTest::keyClick(viewport, Qt::Key_W);
  // The 0.02 tolerance allows for rounding the pointer to whole pixels.
  EXPECT_NEAR(window_->editor().Set()['A'].width, 7.25, 0.02);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// Yes at the save prompt opens Save As for the untitled set. With no queued file name that dialog
// is cancelled, and the open is cancelled with it; only one dialog title is recorded.
TEST_F(MainWindowTest, OpenAsksToSaveAndCancellingSaveAsCancelsTheOpen) {
  CharacterSet set;
  // Character 'A' gets width 7 and one line, to be recognised after opening.
  set['A'] = {7, {MakeLine({0, 0}, {1, 1}, 1)}};
  ASSERT_TRUE(WriteCharacterFile(Path("other.chr"), set));
  window_->editor().MutableActiveEntities().push_back(MakeLine({0, 0}, {3, 3}, 1));
  window_->editor().SetEditFlag();

  answers_ = {MessageAnswer::kYes};  // save first: the set is untitled, so Save As asks
  window_->toolBands().Action("miOpenProject")->trigger();
  EXPECT_EQ(dialogTitles_, (std::vector<std::string>{"Save Quillane Character Set"}));
  EXPECT_TRUE(window_->windowTitle().endsWith(" - Untitled"));
  EXPECT_EQ(window_->editor().ActiveEntities()[0].end.x, 3.0);

  // No discards the work, and the toolbar's open action then reads other.chr through the open
  // dialog.
  answers_ = {MessageAnswer::kNo};
  fileNames_ = {Path("other.chr")};
  window_->toolBands().Action("tlFileOpen")->trigger();
  EXPECT_EQ(dialogTitles_.back(), "Open Quillane Character Set");
  EXPECT_TRUE(window_->windowTitle().endsWith("other.chr"));
  EXPECT_EQ(window_->widthBox()->text(), "7.0");
  // The opened file becomes the first entry in the recent files menu.
  EXPECT_EQ(window_->toolBands().Menu("tlbRecentFiles")->actions().front()->text().toStdString(),
            Path("other.chr"));
}

// Unparsable numbers, an overflowing number, a bad colour value and a damaged layout file must not
// stop start-up. Each falls back to its default.
TEST(MainWindowStartTest, DamagedSettingsAndLayoutFilesStartWithDefaults) {
  QTemporaryDir home;
  MemorySettingsStore store;
  store.Write("General", "Grid X", "banana");
  store.Write("General", "Grid On", "99999999999999999999999");
  store.Write("Colors", "Background Color", "&HZZ");
  store.Write("Startup", "Init", "0");
  const DataFolders folders = DataFoldersUnder(home.path().toStdString());
  // The data folders are created first so that the damaged layout file can be written into them.
  ASSERT_TRUE(EnsureDataFolders(folders));
  // The length-taking constructor keeps the leading zero byte, which would otherwise end the
  // literal.
  WriteFileAtomically(UserLayoutPath(folders),
                      std::string("\x00\xff[WINDOW STATE]\r\nState = !!", 28));
  MainWindow window(store, folders, home.path());
  window.Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The unreadable colour leaves the default background.
  EXPECT_EQ(window.editor().CurrentSettings().colors.background, Settings{}.colors.background);
  // The Draw toolbar is visible and Copy keeps Ctrl+C, just as if no layout file existed.
  EXPECT_TRUE(window.toolBands().Toolbar("tlbDraw")->isVisible());
  EXPECT_EQ(window.toolBands().Action("miEditCopy")->shortcut(), QKeySequence("Ctrl+C"));
}

}  // namespace
}  // namespace quillane
