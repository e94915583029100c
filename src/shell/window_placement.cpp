// Window placement: the work-area checks and the first start's size, measured on the real layout
// (toolbar sizes depend on the style, the icon size and the font, so they cannot be computed
// ahead of the window).
#include "shell/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace quillane {
namespace {

// A toolbar that overflows shows this button of Qt's toolbar layout.
constexpr const char* kOverflowButtonName = "qt_toolbar_ext_button";
// Growing stops after this many rounds: each round grows by the whole shortfall measured, so
// more are only needed when toolbars share a row.
constexpr int kGrowRounds = 12;
// A toolbar can overflow while its size hint claims it fits (rounding in the layout); it then
// asks for this much more.
constexpr int kMinimumGrowth = 8;

void SettleLayout(QWidget& window) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (QLayout* layout = window.layout()) layout->activate();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QRect ClampInto(QRect frame, const QRect& area) {
  const int left = std::clamp(frame.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - frame.width()));
  const int top =
      std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  frame.moveTo(left, top);
  return frame;
}

}  // namespace

QRect ClampToScreens(QRect rect) {
  const QScreen* screen = QGuiApplication::screenAt(rect.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return rect;
  const QRect area = screen->availableGeometry();
  rect.setSize(rect.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
  if (!area.contains(rect.center())) rect.moveCenter(area.center());
  return ClampInto(rect, area);
}

void KeepOnScreen(QWidget* window) {
  if (window == nullptr) return;
  QRect frame = window->frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  // A frame larger than the work area (the size was clamped before the frame was known) gives
  // up the difference from the inner size.
  if (const QScreen* fit = screen ? screen : QGuiApplication::primaryScreen()) {
    const QSize excess = (frame.size() - fit->availableGeometry().size()).expandedTo(QSize(0, 0));
    if (!excess.isNull()) {
      window->resize(window->size() - excess);
      frame = window->frameGeometry();
    }
  }
  QRect target;
  if (screen != nullptr) {
    target = ClampInto(frame, screen->availableGeometry());
  } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    // Lost (a monitor that is gone, a damaged stored position): centred where it can be seen.
    target = frame;
    target.moveCenter(primary->availableGeometry().center());
    target = ClampInto(target, primary->availableGeometry());
  } else {
    return;
  }
  if (target.topLeft() != frame.topLeft())
    window->move(window->pos() + (target.topLeft() - frame.topLeft()));
}

QSize ToolbarShortfall(const QMainWindow& window) {
  int wider = 0;
  int taller = 0;
  for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    const auto* overflow = bar->findChild<QToolButton*>(kOverflowButtonName);
    if (overflow == nullptr || !overflow->isVisible()) continue;
    const QSize wanted = bar->sizeHint();
    if (bar->orientation() == Qt::Horizontal) {
      wider = std::max(wider, std::max(wanted.width() - bar->width(), kMinimumGrowth));
    } else {
      taller = std::max(taller, std::max(wanted.height() - bar->height(), kMinimumGrowth));
    }
  }
  return {wider, taller};
}

void GrowToShowEveryTool(QMainWindow& window, const QRect& area) {
  SettleLayout(window);
  for (int round = 0; round < kGrowRounds; ++round) {
    const QSize shortfall = ToolbarShortfall(window);
    if (shortfall.width() == 0 && shortfall.height() == 0) break;
    // The frame must fit the area too.
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    const QSize largest = area.size() - frameExtra;
    const QSize grown = (window.size() + shortfall).boundedTo(largest);
    if (grown == window.size()) break;
    window.resize(grown);
    SettleLayout(window);
  }
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  frame = ClampInto(frame, area);
  window.move(window.pos() + (frame.topLeft() - window.frameGeometry().topLeft()));
}

}  // namespace quillane
