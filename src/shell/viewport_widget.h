// A drawing surface of the main window, one per tab: a persistent image redrawn from the scene on
// request, with a transient overlay (command previews) painted over it on every repaint.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "display/canvas.h"
#include "display/renderer.h"
#include "display/view.h"
#include "model/entity.h"

namespace quillane {

class ViewportWidget : public QWidget {
  Q_OBJECT

 public:
  // Draws on the overlay, in surface units of the widget's view, over the persistent image.
  using OverlayPainter = std::function<void(Canvas& canvas, const View& view)>;

  explicit ViewportWidget(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {640, 480}; }

  // The view this viewport shows: its own, or one owned elsewhere (the editor's) after SetView.
  // The widget keeps the view's pixel size equal to its own size.
  View& view() { return *view_; }
  const View& view() const { return *view_; }
  // `view` must outlive the widget or be replaced first; nullptr goes back to the widget's own.
  void SetView(View* view);

  // What the persistent image shows. The list stays owned by the caller and is read at every
  // redraw, so it must outlive the widget or be replaced first; nullptr shows no entities.
  // Both schedule a redraw.
  void SetScene(const EntityList* entities, const RenderOptions& options);
  void SetOptions(const RenderOptions& options);
  // As last handed in, with the grid intervals as the last redraw corrected them.
  const RenderOptions& Options() const { return options_; }

  // Schedules one redraw of the persistent image and one repaint. Requests made before that
  // repaint (or while it runs) are served by it or the next one; none is lost.
  void Redraw();
  bool RedrawPending() const { return imageStale_; }

  // Draws straight onto the persistent image (a sketched line as it is made) and repaints without
  // redrawing the image. A redraw already due will show the same from the scene, so then nothing
  // is drawn.
  void DrawOnImage(const OverlayPainter& painter);

  // Replaces the overlay and repaints without redrawing the persistent image.
  void SetOverlay(OverlayPainter painter);
  void ClearOverlay();
  bool HasOverlay() const { return static_cast<bool>(overlay_); }

  // The persistent image, brought up to date first (for saving and printing the picture).
  const QImage& PersistentImage();

 signals:
  // The widget changed size; the view's pixel size already follows. An owner may refit here.
  void ViewportResized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RenderPersistentImage();

  View ownView_;
  View* view_ = &ownView_;
  const EntityList* entities_ = nullptr;
  RenderOptions options_;
  OverlayPainter overlay_;
  QImage image_;
  bool imageStale_ = true;
  bool painting_ = false;
};

}  // namespace quillane
