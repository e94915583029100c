// The real main window driven as a drafting user drives it: keys go to whatever widget has the
// focus, clicks and moves go through the window as the platform delivers them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QWindow>

#include "shell/main_window_fixture.h"

// Qt's own entry for synthesised window-system mouse events (exported for its test library):
// unlike QTest's clicks it lets two presses come close enough in time to be a double click.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace quillane {

class DraftingWindowTest : public MainWindowTest {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get())); }

  QWidget* Focused() const { return QApplication::focusWidget(); }
  // Each key to the widget that has the focus when it is pressed.
  void TypeToFocus(const QString& text) {
    for (const QChar c : text) {
      ASSERT_NE(Focused(), nullptr) << "no focus for " << c.toLatin1();
      QTest::keyClick(Focused(), c.toLatin1());
    }
  }
  void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(Focused(), nullptr);
    QTest::keyClick(Focused(), key, modifiers);
  }
  void Enter(const QString& text) {
    TypeToFocus(text);
    KeyToFocus(Qt::Key_Return);
  }
  // A point of the character viewport in the window's coordinates.
  QPoint InWindow(Point world) const {
    ViewportWidget* viewport = window_->viewport(0);
    return viewport->mapTo(window_.get(), PixelOfWorld(viewport, world));
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held,
             int timestamp, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* handle = window_->windowHandle();
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), held, button, type, modifiers,
                        timestamp);
    QApplication::processEvents();
  }
  void Click(QPoint at, int timestamp, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, button, at, button, timestamp);
    Mouse(QEvent::MouseButtonRelease, button, at, Qt::NoButton, timestamp + 10);
  }
  void MoveTo(QPoint at, int timestamp, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseMove, Qt::NoButton, at, Qt::NoButton, timestamp, modifiers);
  }
  void ClickTool(const char* id) {
    QAction* action = window_->toolBands().Action(id);
    for (QToolBar* bar : window_->findChildren<QToolBar*>())
      if (QWidget* button = bar->widgetForAction(action)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    FAIL() << id << " has no toolbar button";
  }
  const EntityList& List() const { return window_->editor().ActiveEntities(); }
  bool CommandRunning() const { return window_->editor().Commands().State().commandActive; }
};

}  // namespace quillane
