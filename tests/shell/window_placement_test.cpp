// Where the main window opens: the first start shows every tool, later starts come back exactly
// where the window was, on whichever screen, and the small windows stay on a screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "model/settings.h"
#include "shell/main_window_fixture.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

class WindowPlacementTest : public MainWindowTest {
 protected:
  // Closes the window (storing its keys) and starts a new one on the same store.
  void Restart() {
    ASSERT_TRUE(window_->close());
    window_ = std::make_unique<MainWindow>(store_, folders_, home_.path());
    window_->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
};

TEST_F(WindowPlacementTest, TheFirstStartShowsEveryToolCentred) {
  EXPECT_EQ(ToolbarShortfall(*window_), QSize(0, 0));
  for (QToolBar* bar : window_->findChildren<QToolBar*>()) {
    const auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible()) << bar->objectName().toStdString();
  }
  // Never smaller than the design size (15135 x 8925 twips at 96 dpi).
  EXPECT_GE(window_->width(), 15135 / 15);
  EXPECT_GE(window_->height(), 8925 / 15);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_NEAR(window_->frameGeometry().center().x(), area.center().x(), 1);
  EXPECT_NEAR(window_->frameGeometry().center().y(), area.center().y(), 1);
}

TEST_F(WindowPlacementTest, LaterStartsRestoreTheGeometryExactlyOnEitherScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_GE(screens.size(), 2);
  for (const QScreen* screen : {screens[0], screens[1]}) {
    const QRect area = screen->availableGeometry();
    const QRect wanted(area.left() + 37, area.top() + 41, 1111, 666);
    window_->setGeometry(wanted);
    QApplication::processEvents();
    ASSERT_EQ(window_->geometry(), wanted);
    for (int start = 0; start < 3; ++start) {  // no creep, however often
      Restart();
      EXPECT_EQ(window_->normalGeometry(), wanted) << screen->name().toStdString() << start;
    }
  }
}

TEST_F(WindowPlacementTest, AWindowStoredOffEveryScreenComesBackOnThePrimaryOne) {
  // A monitor that is gone: the stored corner lies on no screen.
  store_.Write(kStartupSection, "Window Left", "-900000");
  store_.Write(kStartupSection, "Window Top", "700000");
  store_.Write(kStartupSection, "Window Width", "12000");
  store_.Write(kStartupSection, "Window Height", "8000");
  window_ = std::make_unique<MainWindow>(store_, folders_, home_.path());
  window_->Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(window_->frameGeometry())) << window_->frameGeometry().x();
  EXPECT_EQ(window_->size(), QSize(800, 533));
}

TEST_F(WindowPlacementTest, ThePickerOpensOnAScreen) {
  window_->move(-5000, -5000);
  QDialog* picker = window_->ShowCharacterPicker();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
  const QScreen* screen = QGuiApplication::screenAt(picker->frameGeometry().center());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->availableGeometry().contains(picker->frameGeometry()));
}

}  // namespace
}  // namespace quillane
