// The Drawing Import tab in the real window: "Open" with its dialog, the drawing fitted and its
// path shown, Cancel in the progress window keeping the drawing before, a binary file refused.
#include <gmock/gmock.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <fstream>

#include "shell/main_window_fixture.h"

namespace quillane {
namespace {

// Lines, an arc and a circle on two layers.
constexpr const char* kDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 11\n40\n 21\n0\n"
    "  0\nARC\n  8\n0\n 10\n20\n 20\n0\n 40\n20\n 50\n0\n 51\n180\n"
    "  0\nCIRCLE\n  8\nA\n 10\n20\n 20\n5\n 40\n2\n"
    "  0\nENDSEC\n  0\nEOF\n";

class DrawingImportTest : public MainWindowTest {
 protected:
  std::string Write(const char* name, const std::string& content) {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The tab's "Open", clicked where it is, answering the file dialog with `path`.
  void OpenThroughTheButton(const std::string& path) {
    fileNames_.push_back(path);
    auto* open = window_->findChild<QPushButton*>("cmdOpenDXF");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isVisible());
    QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
  }
  QString PathLabel() { return window_->findChild<QLabel*>("lblPath")->text(); }
  // A click on a toolbar's button where it shows.
  void ClickToolButton(const std::string& band, const std::string& tool) {
    QToolBar* bar = window_->toolBands().Toolbar(band);
    ASSERT_NE(bar, nullptr) << band;
    QWidget* button = bar->widgetForAction(window_->toolBands().Action(tool));
    ASSERT_NE(button, nullptr) << tool;
    ASSERT_TRUE(button->isVisible()) << tool;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
};

TEST_F(DrawingImportTest, OpenLoadsTheDrawingFitsItAndShowsItsPath) {
  ClickTab(2);
  const std::string path = Write("drawing.dxf", kDrawing);
  OpenThroughTheButton(path);
  ASSERT_EQ(dialogTitles_.size(), 1u);
  EXPECT_EQ(dialogTitles_[0], "Open DXF Drawing File");
  EXPECT_EQ(PathLabel().toStdString(), path);
  EXPECT_TRUE(messages_.empty());
  // Layer A first (the line and the circle), then layer 0 as DEFAULT (the arc).
  const EntityList& list = window_->editor().ActiveEntities();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, EntityKind::kLine);
  EXPECT_TRUE(list[1].IsArc());
  EXPECT_EQ(list[1].start, list[1].end);
  EXPECT_EQ(list[2].kind, EntityKind::kArcCounterClockwise);
  EXPECT_THAT(Pane("sbarMsg").toStdString(),
              testing::HasSubstr("DXF drawing loaded: 3 entities on 2 layers."));
  // Zoomed to the drawing: the arc's top (20, 20) and the line's ends are all on screen.
  ViewportWidget* viewport = window_->viewport(2);
  for (Point p : {Point{0, 0}, Point{40, 0}, Point{20, 20}}) {
    const QPoint pixel = PixelOfWorld(viewport, p);
    EXPECT_TRUE(viewport->rect().contains(pixel)) << p.x << "," << p.y;
  }
  // The drawing is what the tab's viewport works on: a click on the line selects it.
  const QPoint onLine = PixelOfWorld(viewport, {10, 0});
  QTest::mouseClick(viewport, Qt::LeftButton, {}, onLine);
  EXPECT_TRUE(window_->editor().ActiveEntities()[0].selected);
}

TEST_F(DrawingImportTest, CancelInTheProgressWindowKeepsTheDrawingBefore) {
  ClickTab(2);
  const std::string first = Write("first.dxf", kDrawing);
  OpenThroughTheButton(first);
  ASSERT_EQ(window_->editor().ActiveEntities().size(), 3u);

  // A second, larger drawing; the progress window's Cancel is pressed as soon as it shows.
  std::string big = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 20000; ++i)
    big += "  0\nLINE\n  8\nB\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n" + std::to_string(i) +
           "\n 21\n9\n";
  big += "  0\nENDSEC\n  0\nEOF\n";
  const std::string second = Write("second.dxf", big);
  bool pressed = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* progress = qobject_cast<QProgressDialog*>(modal);
    if (!progress || pressed) return;
    auto* cancel = progress->findChild<QPushButton*>();
    if (!cancel || !cancel->isVisible()) return;
    pressed = true;
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
  });
  timer.start(0);
  OpenThroughTheButton(second);
  timer.stop();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(window_->editor().ActiveEntities().size(), 3u);
  EXPECT_EQ(PathLabel().toStdString(), first);
  EXPECT_EQ(Pane("sbarMsg").toStdString(), "DXF import cancelled.");
  auto* progress = window_->findChild<QProgressDialog*>("Progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible());

  // Without Cancel the same drawing loads whole.
  OpenThroughTheButton(second);
  EXPECT_EQ(window_->editor().ActiveEntities().size(), 20000u);
  EXPECT_EQ(PathLabel().toStdString(), second);
}

TEST_F(DrawingImportTest, BinaryAndMissingFilesAreRefusedAndChangeNothing) {
  ClickTab(2);
  const std::string first = Write("first.dxf", kDrawing);
  OpenThroughTheButton(first);
  const std::string binary =
      Write("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\x01\x02", 24));
  OpenThroughTheButton(binary);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].toStdString(),
            "The file \"" + binary +
                "\"\r\nis a binary DXF file and cannot be loaded by this application");
  OpenThroughTheButton(Path("missing.dxf"));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_THAT(messages_[1].toStdString(), testing::HasSubstr("could not be found"));
  EXPECT_EQ(window_->editor().ActiveEntities().size(), 3u);
  EXPECT_EQ(PathLabel().toStdString(), first);
  // The dialog cancelled: nothing at all.
  QTest::mouseClick(window_->findChild<QPushButton*>("cmdOpenDXF"), Qt::LeftButton);
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(window_->editor().ActiveEntities().size(), 3u);
}

// A letter I as a drawing's loose outline lines: a bar 2 wide and 14 tall.
constexpr const char* kBarOutline =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n4\n 20\n0\n 11\n6\n 21\n0\n"
    "  0\nLINE\n  8\n0\n 10\n4\n 20\n14\n 11\n4\n 21\n0\n"
    "  0\nLINE\n  8\n0\n 10\n6\n 20\n14\n 11\n4\n 21\n14\n"
    "  0\nLINE\n  8\n0\n 10\n6\n 20\n0\n 11\n6\n 21\n14\n"
    "  0\nENDSEC\n  0\nEOF\n";

TEST_F(DrawingImportTest, CentreLinesFromTheToolbarReduceTheSelectedOutlineAndUndoInOneStep) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  ClickTab(2);
  OpenThroughTheButton(Write("bar.dxf", kBarOutline));
  ASSERT_EQ(window_->editor().ActiveEntities().size(), 4u);
  // A desktop's window manager hands the activation, and with it the focus, back to the window
  // once the progress window has gone; the offscreen platform has none, so the test does it.
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000));
  // Edit > Select All from the keyboard, as a user would reach it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr) << "Alt+E opened no menu";
  QTest::keyClick(menu, Qt::Key_A);
  for (const Entity& e : window_->editor().ActiveEntities()) ASSERT_TRUE(e.selected);

  ClickToolButton("tlbTools", "tlToolsCentreLines");

  const EntityList& list = window_->editor().ActiveEntities();
  ASSERT_FALSE(list.empty());
  for (const Entity& e : list) {
    EXPECT_NEAR(e.start.x, 5.0, 0.05);
    EXPECT_NEAR(e.end.x, 5.0, 0.05);
  }
  EXPECT_EQ(Pane("sbarMsg"), "Centre Lines: 1 closed outline became 1 stroke.");

  ClickToolButton("tlbEdit", "tlEditUndo");
  EXPECT_EQ(window_->editor().ActiveEntities().size(), 4u);
  EXPECT_EQ(window_->editor().ActiveEntities()[0].start, (Point{4, 0}));
}

}  // namespace
}  // namespace quillane
