// A drawing surface of the main window: one per tab.
#pragma once

#include <QWidget>

namespace quillane {

class ViewportWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ViewportWidget(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {640, 480}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillane
