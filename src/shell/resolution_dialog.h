// "Character Resolution": how finely the font conversion follows curves, chosen on a slider while
// a preview shows the capital A traced at that resolution.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/editor_ui.h"
#include "model/entity.h"

class QLabel;
class QRadioButton;
class QSlider;

namespace quillane {

// Draws an outline (lines and arcs of the set's kind) fitted into the widget, y up.
class OutlinePreview : public QWidget {
  Q_OBJECT

 public:
  explicit OutlinePreview(QWidget* parent = nullptr);
  void SetEntities(EntityList entities);
  const EntityList& Entities() const { return entities_; }
  QSize sizeHint() const override { return {220, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  EntityList entities_;
};

class ResolutionDialog : public QDialog {
  Q_OBJECT

 public:
  using Tracer = std::function<EntityList(const TraceChoice& choice)>;
  ResolutionDialog(const TraceChoice& initial, Tracer tracer, QWidget* parent = nullptr);
  int Resolution() const;
  TraceChoice Choice() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Trace();

  Tracer tracer_;
  QSlider* slider_ = nullptr;
  QRadioButton* outlines_ = nullptr;
  QRadioButton* centreLines_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* count_ = nullptr;
  OutlinePreview* preview_ = nullptr;
};

}  // namespace quillane
