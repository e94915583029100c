// Qt's mouse, wheel and key events of the viewports and the command line, translated into the
// editor's toolkit-free events; and the overlay, cursor and refresh timer the editor asks for.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "commands/entity_info.h"
#include "editor/overlay_plot.h"
#include "shell/main_window.h"
#include "shell/tool_band_bar.h"
#include "shell/viewport_widget.h"

namespace quillane {
namespace {

int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= kLeftButton;
  if (buttons & Qt::RightButton) mask |= kRightButton;
  if (buttons & Qt::MiddleButton) mask |= kMiddleButton;
  return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= kShiftKey;
  if (modifiers & Qt::ControlModifier) mask |= kCtrlKey;
  if (modifiers & Qt::AltModifier) mask |= kAltKey;
  return mask;
}

// Keys that type into the command line: printable text without Ctrl or Alt, Backspace, Enter.
bool IsCommandLineKey(const QKeyEvent* key) {
  if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
      key->key() == Qt::Key_Enter)
    return true;
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text[0].isPrint();
}

PointerEvent ToPointerEvent(int viewport, int buttons, const QMouseEvent* event) {
  return {viewport, buttons, ShiftMask(event->modifiers()),
          Point{event->position().x(), event->position().y()}};
}

Qt::CursorShape ShapeOf(ViewCursor cursor) {
  switch (cursor) {
    case ViewCursor::kPan:
      return Qt::OpenHandCursor;
    case ViewCursor::kCrosshair:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Widgets report events while the window is still being built.
  if (!bands_ || !tabs_) return QMainWindow::eventFilter(watched, event);
  for (int i = 0; i < kTabCount; ++i)
    if (watched == viewports_[static_cast<std::size_t>(i)]) return ViewportEvent(i, event);
  if (watched == txtCMD_ && event->type() == QEvent::KeyPress)
    return CommandLineKey(static_cast<QKeyEvent*>(event));
  if (watched == bands_->InfoField("tlEInfoDelta") && event->type() == QEvent::KeyPress) {
    // The radius of a lone selected arc can be typed here; otherwise the field takes no keys.
    if (!InfoRadiusEditable(editor_->ActiveEntities())) return true;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ApplyInfoRadius(editor_->Host(), bands_->InfoField("tlEInfoDelta")->text().toStdString());
      return true;
    }
    return false;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::ViewportEvent(int index, QEvent* event) {
  // Only the viewport of the shown tab takes part; hidden ones never get events anyway.
  if (index != static_cast<int>(editor_->ActiveTab())) return false;
  CommandEngine& engine = editor_->Commands();
  switch (event->type()) {
    // The second press of a quick pair arrives as a double click; to a drafting user it is just
    // the next click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // While a command runs the command line keeps the focus, so typing goes on after a click.
      if (!(engine.State().commandActive && txtCMD_->hasFocus()))
        viewports_[static_cast<std::size_t>(index)]->setFocus();
      engine.MouseDown(ToPointerEvent(index, ButtonMask(mouse->button()), mouse));
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      engine.MouseMove(ToPointerEvent(index, ButtonMask(mouse->buttons()), mouse));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      engine.MouseUp(ToPointerEvent(index, ButtonMask(mouse->button()), mouse));
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      const int delta = wheel->angleDelta().y();
      if (delta == 0) return true;  // a sideways scroll is no zoom
      View& view = editor_->ActiveView();
      const Point pointer = PixelToWorld(view, wheel->position().x(), wheel->position().y());
      editor_->Apply(MouseWheelRolled(view, delta, pointer));
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (engine.State().commandActive && IsCommandLineKey(key)) {
        // Typing during a command is meant for the command line, wherever the focus was.
        txtCMD_->setFocus(Qt::OtherFocusReason);
        return CommandLineKey(key);
      }
      if (key->key() == Qt::Key_Delete) {
        engine.ViewportKeyDown(index, ViewportKey::kDelete, ShiftMask(key->modifiers()));
        return true;
      }
      const QString text = key->text();
      if (text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128) {
        engine.ViewportKeyPress(index, static_cast<char>(text[0].unicode()));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

bool MainWindow::CommandLineKey(QKeyEvent* event) {
  CommandEngine& engine = editor_->Commands();
  engine.SetCommandLineSelection(txtCMD_->hasSelectedText());
  LineKey key = LineKey::kOther;
  std::string text;
  switch (event->key()) {
    case Qt::Key_Backspace:
      key = LineKey::kBackspace;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = LineKey::kEnter;
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return false;  // caret movement as usual
    case Qt::Key_Escape:
      return false;  // the window's Esc ends the command
    default:
      if (!event->text().isEmpty() && event->text()[0].isPrint() &&
          !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        key = LineKey::kCharacter;
        text = event->text().toStdString();
      } else {
        // Other editing keys (Delete, paste shortcuts) could reach into the prompt: swallowed.
        return true;
      }
  }
  engine.CommandLineKey(key, text);
  txtCMD_->setText(QString::fromStdString(engine.CommandLineModel().Text()));
  txtCMD_->end(false);
  return true;
}

void MainWindow::SetDeltaCaption(const std::string& caption) {
  if (QLabel* label = bands_->Pane("tlEInfoDelta.label"))
    label->setText(QString::fromStdString(caption) + " ");
}

void MainWindow::SetCursor(ViewCursor cursor) {
  if (cursor == ViewCursor::kUnchanged) return;
  viewports_[static_cast<std::size_t>(editor_->ActiveTab())]->setCursor(ShapeOf(cursor));
}

void MainWindow::SetOverlay(Overlay overlay) {
  ViewportWidget* viewport = viewports_[static_cast<std::size_t>(editor_->ActiveTab())];
  if (overlay.Empty()) {
    viewport->ClearOverlay();
    return;
  }
  viewport->SetOverlay([this, overlay = std::move(overlay)](Canvas& canvas, const View& view) {
    PlotOverlay(canvas, view, overlay, editor_->CurrentSettings().colors);
  });
}

void MainWindow::DrawOnPicture(const Entity& entity) {
  ViewportWidget* viewport = viewports_[static_cast<std::size_t>(editor_->ActiveTab())];
  const Rgb color = editor_->CurrentSettings().colors.text;
  viewport->DrawOnImage([&entity, color](Canvas& canvas, const View& view) {
    canvas.SetPenWidth(1);
    if (entity.IsArc()) {
      PlotArc(canvas, view, ToArcRecord(entity), color);
    } else {
      canvas.SetPenColor(color);
      canvas.DrawLine(WorldToSurface(view, entity.start), WorldToSurface(view, entity.end));
    }
  });
}

void MainWindow::StartViewRefreshTimer() {
  if (!viewRefresh_) {
    viewRefresh_ = new QTimer(this);
    viewRefresh_->setSingleShot(true);
    viewRefresh_->setInterval(100);
    connect(viewRefresh_, &QTimer::timeout, this, &MainWindow::RequestRedraw);
  }
  viewRefresh_->start();
}

}  // namespace quillane
