// The print preview: the active viewport's picture in a box shaped like the page, with Print,
// Setup, Save to File and Cancel. Modal, owned by the main window.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <functional>

#include "display/print_page.h"
#include "editor/editor_ui.h"
#include "model/settings.h"
#include "shell/print_setup_dialog.h"
#include "shell/printer_catalog.h"

class QComboBox;
class QPushButton;

namespace quillane {

class SettingsStore;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // `store` holds the window's placement and the printer settings; `ui` asks for file names and
  // shows messages.
  PrintPreviewDialog(PrintScene scene, SettingsStore& store, EditorUi& ui, PrinterCatalog printers,
                     QWidget* parent = nullptr);

  QWidget* PreviewBox() const { return box_; }
  const PrinterChoice& Choice() const { return choice_; }
  bool BlackAndWhite() const { return blackAndWhite_; }
  // The page's window in drawing units, for the current orientation.
  PageWindow Page() const;

  // The preview box's picture at its current size.
  QImage PreviewImage() const;
  // The resolution chosen for a page saved as a picture.
  int ImageDpi() const;

  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Print();
  void Setup();
  void SaveToFile();
  void PrintToPdfInstead();
  void LayoutBox();
  void RememberPlacement();
  QPageLayout CurrentLayout() const;
  int ToPixels(double twips, bool horizontal) const;
  int ToTwips(int pixels, bool horizontal) const;

  PrintScene scene_;
  SettingsStore& store_;
  EditorUi& ui_;
  PrinterCatalog printers_;
  QPrinter printer_;
  PrinterChoice choice_;
  bool blackAndWhite_ = false;
  WindowPlacement placement_;
  QWidget* buttons_ = nullptr;
  QWidget* box_ = nullptr;
  QComboBox* dpi_ = nullptr;
};

}  // namespace quillane
