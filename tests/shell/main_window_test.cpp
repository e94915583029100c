// The first window as a user meets it.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "shell/main_window.h"
#include "shell/viewport_widget.h"

namespace quillane {
namespace {

TEST(MainWindowTest, OpensUntitledWithThreeTabsEachWithAViewport) {
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  EXPECT_EQ(window.windowTitle(), "Quillane Editor v1.00 - Untitled");
  QTabWidget* tabs = window.tabs();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Character Editor");
  EXPECT_EQ(tabs->tabText(1), "Character Set Editor");
  EXPECT_EQ(tabs->tabText(2), "Drawing Import");

  // Clicking each tab shows its own viewport.
  for (int i = 0; i < 3; ++i) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    EXPECT_EQ(tabs->currentIndex(), i);
    ViewportWidget* viewport = window.viewport(i);
    ASSERT_NE(viewport, nullptr);
    EXPECT_TRUE(viewport->isVisible());
    EXPECT_GT(viewport->width(), 100);
  }
}

}  // namespace
}  // namespace quillane
