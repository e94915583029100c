// Sketching on the real window: each line appears on the viewport's picture the moment it is made,
// drawn straight onto it rather than by a redraw of the whole picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "shell/main_window_fixture.h"

// Qt's own entry for synthesised window-system mouse events: a move can carry a held button.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace quillane {
namespace {

class SketchPictureTest : public MainWindowTest {
 protected:
  void Mouse(QEvent::Type type, Point world, Qt::MouseButtons held, int timestamp) {
    ViewportWidget* viewport = window_->viewport(0);
    const QPoint at = viewport->mapTo(window_.get(), PixelOfWorld(viewport, world));
    QWindow* handle = window_->windowHandle();
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), held, Qt::LeftButton, type,
                        Qt::NoModifier, timestamp);
    QApplication::processEvents();
  }

  // A point of the character viewport's view, as a fraction of its width and height from the
  // centre, so the test never depends on where the view happens to be.
  Point InView(double fx, double fy) const {
    const View& view = window_->viewport(0)->view();
    const Point c = view.ViewCenter();
    return {c.x + fx * view.Width(), c.y + fy * view.Height()};
  }

  // Whether the two pictures differ anywhere in the 3 × 3 block of pixels around `at`.
  static bool Changed(const QImage& before, const QImage& after, QPoint at) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (before.pixel(at + QPoint(dx, dy)) != after.pixel(at + QPoint(dx, dy))) return true;
    return false;
  }
};

TEST_F(SketchPictureTest, ALineIsDrawnOntoThePictureWithoutARedraw) {
  ViewportWidget* viewport = window_->viewport(0);
  QApplication::processEvents();
  const QImage before = viewport->PersistentImage().copy();
  ASSERT_FALSE(viewport->RedrawPending());

  // A line that is not in the working list: only drawing straight onto the picture can show it.
  window_->DrawOnPicture(MakeLine(InView(-0.2, 0.1), InView(0.2, 0.1)));
  EXPECT_FALSE(viewport->RedrawPending());
  EXPECT_TRUE(Changed(before, viewport->PersistentImage(), PixelOfWorld(viewport, InView(0, 0.1))));
  EXPECT_FALSE(
      Changed(before, viewport->PersistentImage(), PixelOfWorld(viewport, InView(0, 0.3))));

  // The next redraw draws the list again, which never held that line.
  window_->RequestRedraw();
  QApplication::processEvents();
  EXPECT_FALSE(
      Changed(before, viewport->PersistentImage(), PixelOfWorld(viewport, InView(0, 0.1))));
}

TEST_F(SketchPictureTest, ADragWithTheSketchToolAddsAVisibleLine) {
  window_->toolBands().Action("miDrawSketch")->trigger();
  ViewportWidget* viewport = window_->viewport(0);
  QApplication::processEvents();
  const QImage before = viewport->PersistentImage().copy();

  Mouse(QEvent::MouseButtonPress, InView(-0.2, 0.1), Qt::LeftButton, 1000);
  Mouse(QEvent::MouseMove, InView(0.2, 0.1), Qt::LeftButton, 1100);
  Mouse(QEvent::MouseButtonRelease, InView(0.2, 0.1), Qt::NoButton, 1200);
  ASSERT_EQ(window_->editor().ActiveEntities().size(), 1u);
  EXPECT_TRUE(Changed(before, viewport->PersistentImage(), PixelOfWorld(viewport, InView(0, 0.1))));
}

}  // namespace
}  // namespace quillane
