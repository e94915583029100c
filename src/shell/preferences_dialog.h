// The Preferences window: drawing, colour and cleanup settings, edited in place while the main
// window stays usable. Every change lands in the settings record at once; nothing is saved here.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace quillane {

// The colour dialog's answer: the chosen colour, or nullopt when the user cancelled.
using ColorChooser = std::function<std::optional<QColor>(QColor initial)>;

QColor ColorFromSetting(std::uint32_t stored);
std::uint32_t SettingFromColor(const QColor& color);

class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kColorCount = 10;

  // `onChanged` runs after every change of a setting, so the owner can redraw and refresh its
  // status panes. `settings` must outlive the window.
  PreferencesDialog(Settings& settings, std::function<void()> onChanged, QWidget* parent = nullptr);
  ~PreferencesDialog() override;

  // Tests script the answer here instead of the system colour dialog.
  void SetColorChooser(ColorChooser chooser);

  // Shows the settings as they are now; also done on every show, since the status bar and the
  // commands change some of them while the window is hidden.
  void Refresh();

  QTabWidget* tabs() const { return tabs_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildDrawingPage();
  QWidget* BuildColorsPage();
  QWidget* BuildCleanupPage();
  QSlider* AddSlider(const char* name, int GeneralSettings::*setting, QLabel*& readout);
  QCheckBox* AddCheckBox(const QString& caption, const char* name, bool GeneralSettings::*setting);

  void ApplyGridInterval(QLineEdit* box, double GeneralSettings::*setting);
  void ApplyOrthoAngle(const QString& text);
  void ApplyPadding(const QString& text, double GeneralSettings::*setting);
  void ChooseColor(int index);
  void PaintColorButton(int index);
  void Changed();

  Settings& settings_;
  std::function<void()> onChanged_;
  ColorChooser chooseColor_;
  bool filling_ = false;  // Refresh sets controls; those are not the user's changes

  QTabWidget* tabs_ = nullptr;
  QLineEdit* gridX_ = nullptr;
  QLineEdit* gridY_ = nullptr;
  QLineEdit* ortho_ = nullptr;
  QSlider* arcResolution_ = nullptr;
  QSlider* arcFitTolerance_ = nullptr;
  QLabel* arcResolutionValue_ = nullptr;
  QLabel* arcFitToleranceValue_ = nullptr;
  std::array<QPushButton*, kColorCount> colorButtons_{};
  QLineEdit* leftPadding_ = nullptr;
  QLineEdit* rightPadding_ = nullptr;
  QCheckBox* removeZeroLength_ = nullptr;
  QCheckBox* reChain_ = nullptr;
  QCheckBox* removeDuplicate_ = nullptr;
  QCheckBox* removeColinear_ = nullptr;
  QSlider* colinearTolerance_ = nullptr;
  QLabel* colinearToleranceValue_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace quillane
