// The Preferences window driven by real keys and clicks: each control changes its setting at the
// moment the user expects, refused values leave the setting sane, and the owner hears of changes.
#include "shell/preferences_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace quillane {
namespace {

// Each value is the index of a tab. ShowPage clicks that tab, and the first test checks the tab
// texts at these indices, so the order must stay Drawing, Colors, Character Cleanup.
enum Page { kDrawingPage = 0, kColorsPage = 1, kCleanupPage = 2 };

class PreferencesDialogTest : public testing::Test {
 protected:
  // The window is built by each test once the settings it starts from are in place.
  void Open() {
    // The notification copies settings_ at the moment it fires. Tests can therefore count
    // notifications and check each one already carried its new value, as in seen_[0] holding 4 and
    // seen_[1] holding 45 for the ortho angle.
    dialog_ =
        std::make_unique<PreferencesDialog>(settings_, [this] { seen_.push_back(settings_); });
    // Replaces the real colour dialog. An empty queue or a queued nullopt acts as a cancelled
    // dialog, and every call is recorded whatever it answers.
    dialog_->SetColorChooser([this](QColor initial) -> std::optional<QColor> {
      initialColors_.push_back(initial);
      if (answers_.empty()) return std::nullopt;
      const std::optional<QColor> answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    // The window must be active before any keys are sent. A failing ASSERT here returns only from
    // Open, not from the calling test.
    dialog_->show();
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  }

  template <typename T>
  T* Find(const char* name) {
    // Searches all descendants by object name. A missing name is reported with that name, and null
    // is handed back to the caller.
    T* widget = dialog_->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void ShowPage(Page page) {
    // Clicks the tab's centre instead of setting the index, so the page changes the way a user's
    // click changes it. The assert confirms the switch happened.
    QTabBar* bar = dialog_->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(dialog_->tabs()->currentIndex(), page);
  }

  // Clicks into a box and replaces its text by typing, as a user would.
  void TypeInto(QLineEdit* box, const QString& text) {
    // Ctrl+A then Backspace empties the box first. Typing character by character then lets
    // per-keystroke handlers see every partial text, e.g. "2", "2.", "2.2", "2.25".
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  // A check box reacts only to clicks on its indicator and caption, not on the rest of its row.
  void ClickCheckBox(QCheckBox* box) {
    // The option is filled as the box paints itself, so the click rectangle matches the drawn
    // indicator and caption.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect target = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, target.center());
  }

  // Where the style draws a slider's groove; the tick marks below it do not take clicks.
  static QRect GrooveOf(QSlider* slider) {
    // Copies every property the style uses to lay out a slider, so the groove rectangle matches
    // where the slider is actually drawn.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove,
                                           slider);
  }

  void LeaveBox(QLineEdit* box) {
    // Tab moves the focus on, which is when focus-out handling applies pending text. The assert
    // proves the focus really left.
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
  }

  Settings settings_;
  // Filled only by the dialog's change notification, so an empty vector means nothing was
  // announced.
  std::vector<Settings> seen_;  // the settings as each change notification found them
  // Consumed front first, one answer per chooser call.
  std::deque<std::optional<QColor>> answers_;
  std::vector<QColor> initialColors_;
  // Created in Open, so each test can prepare settings_ before the dialog reads it.
  std::unique_ptr<PreferencesDialog> dialog_;
};

TEST_F(PreferencesDialogTest, OpensShowingTheSettingsInTheirTextForms) {
  // The German default applies only while the dialog is built and is reset just after Open. The
  // expected texts below use ".", showing the boxes do not take the default locale's decimal
  // comma.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // "," would be its point
  settings_.general.gridX = 0.0625;
  settings_.general.gridY = 2.0;
  settings_.general.orthoAngle = 22.5;
  settings_.general.characterLeftPadding = 1.0;
  settings_.general.characterRightPadding = 2.5;  // hand-edited store
  settings_.general.arcResolution = 150;          // more than the slider shows
  settings_.general.arcFitTolerance = 7;
  settings_.general.colinearTolerance = 15;
  settings_.general.reChainGeometry = false;
  Open();
  QLocale::setDefault(QLocale::c());

  EXPECT_EQ(dialog_->windowTitle(), "Quillane Editor Preferences");
  EXPECT_FALSE(dialog_->isModal());
  ASSERT_EQ(dialog_->tabs()->count(), 3);
  EXPECT_EQ(dialog_->tabs()->tabText(0).remove('&'), "Drawing");
  EXPECT_EQ(dialog_->tabs()->tabText(1).remove('&'), "Colors");
  EXPECT_EQ(dialog_->tabs()->tabText(2).remove('&'), "Character Cleanup");
  EXPECT_EQ(Find<QPushButton>("cmdOK")->text(), "&Ok");

  // Grid values show rounded, so 0.0625 appears as "0.063". The paddings show only their whole
  // part, so 2.5 appears as "2".
  EXPECT_EQ(Find<QLineEdit>("txtGridX")->text(), "0.063");
  EXPECT_EQ(Find<QLineEdit>("txtGridY")->text(), "2.0");
  EXPECT_EQ(Find<QLineEdit>("txtOrtho")->text(), "22.5");
  EXPECT_EQ(Find<QLineEdit>("txtLeftPadding")->text(), "1");
  EXPECT_EQ(Find<QLineEdit>("txtRightPadding")->text(), "2");
  // The slider's range is 0 to 100, so a stored 150 is shown at its maximum.
  EXPECT_EQ(Find<QSlider>("sldArcResolution")->value(), 100);
  EXPECT_EQ(Find<QSlider>("sldArcFitTolerance")->value(), 7);
  EXPECT_EQ(Find<QLabel>("lblArcFitTolerance")->text(), "7");
  EXPECT_EQ(Find<QSlider>("sldColinearTolerance")->value(), 15);
  EXPECT_TRUE(Find<QCheckBox>("chkRemoveZeroLength")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("chkReChain")->isChecked());
  for (const char* name : {"sldArcResolution", "sldArcFitTolerance", "sldColinearTolerance"}) {
    EXPECT_EQ(Find<QSlider>(name)->minimum(), 0) << name;
    EXPECT_EQ(Find<QSlider>(name)->maximum(), 100) << name;
  }
  // Tooltips are upper-case #RRGGBB.
  EXPECT_EQ(Find<QPushButton>("cmdColor0")->toolTip(), "#FFFFFF");
  EXPECT_EQ(Find<QPushButton>("cmdColor3")->toolTip(), "#FF0000");  // "&HFF" is red

  // Showing is not changing: the settings are untouched, even the out-of-range resolution.
  EXPECT_TRUE(seen_.empty());
  // Only the display is clamped or truncated; the stored 150 and 2.5 are kept until the user edits
  // them.
  EXPECT_EQ(settings_.general.arcResolution, 150);
  EXPECT_EQ(settings_.general.characterRightPadding, 2.5);
}

TEST_F(PreferencesDialogTest, OrthoAngleFollowsEveryKeystrokeButSkipsTheEmptyText) {
  Open();
  QLineEdit* box = Find<QLineEdit>("txtOrtho");
  // Same steps as TypeInto but split, so the setting can be checked with the box empty.
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Backspace);
  // 90 is the starting value, which the empty text leaves alone.
  EXPECT_EQ(settings_.general.orthoAngle, 90.0);  // "" would mean 0, which cannot snap
  QTest::keyClick(box, Qt::Key_4);
  EXPECT_EQ(settings_.general.orthoAngle, 4.0);
  QTest::keyClick(box, Qt::Key_5);
  EXPECT_EQ(settings_.general.orthoAngle, 45.0);
  // Emptying the box sent no notification, so only the two digits count.
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].general.orthoAngle, 4.0);
  EXPECT_EQ(seen_[1].general.orthoAngle, 45.0);

  QTest::keyClicks(box, ".5");
  EXPECT_EQ(settings_.general.orthoAngle, 45.5);
  // Wiping the text on the way to a new value keeps the last usable angle; leaving the box
  // shows it again.
  for (int i = 0; i < 4; ++i) QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(settings_.general.orthoAngle, 4.0);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_0);
  EXPECT_EQ(settings_.general.orthoAngle, 4.0);
  LeaveBox(box);
  EXPECT_EQ(box->text(), "4.0");
}

TEST_F(PreferencesDialogTest, GridIntervalAppliesOnlyWhenTheBoxIsLeft) {
  Open();
  QLineEdit* gridX = Find<QLineEdit>("txtGridX");
  TypeInto(gridX, "0.5");
  // Typing alone leaves the stored 1.0 and sends nothing.
  EXPECT_EQ(settings_.general.gridX, 1.0);
  EXPECT_TRUE(seen_.empty());
  LeaveBox(gridX);
  EXPECT_EQ(settings_.general.gridX, 0.5);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_.back().general.gridX, 0.5);

  // Leaving by clicking elsewhere counts too, and each box drives its own axis.
  QLineEdit* gridY = Find<QLineEdit>("txtGridY");
  TypeInto(gridY, "2.25");
  // Clicking another box takes the focus from gridY, which commits it.
  QTest::mouseClick(Find<QLineEdit>("txtOrtho"), Qt::LeftButton);
  EXPECT_EQ(settings_.general.gridY, 2.25);
  EXPECT_EQ(settings_.general.gridX, 0.5);
  EXPECT_EQ(seen_.size(), 2u);
}

TEST_F(PreferencesDialogTest, AGridIntervalThatMakesNoGridIsRefused) {
  Open();
  QLineEdit* gridX = Find<QLineEdit>("txtGridX");
  // Each text is refused on leaving. The setting stays 1.0, the box is rewritten to "1.0", and no
  // notification is sent.
  for (const char* text : {"0", "-2", "", "abc", "0.0001"}) {
    TypeInto(gridX, text);
    LeaveBox(gridX);
    EXPECT_EQ(settings_.general.gridX, 1.0) << text;
    EXPECT_EQ(gridX->text(), "1.0") << text;
  }
  EXPECT_TRUE(seen_.empty());
}

TEST_F(PreferencesDialogTest, ClosingTheWindowKeepsAGridIntervalStillBeingTyped) {
  Open();
  QLineEdit* gridY = Find<QLineEdit>("txtGridY");
  TypeInto(gridY, "3");
  // Closing commits the text still in the box without it ever losing focus by Tab.
  dialog_->close();
  EXPECT_EQ(settings_.general.gridY, 3.0);
}

TEST_F(PreferencesDialogTest, PaddingsTakeTheWholePartAtEveryKeystroke) {
  // Paddings keep the whole part, cut towards zero: 2.7 gives 2, -1.5 gives -1, 12.99 gives 12.
  const struct {
    const char* name;
    double GeneralSettings::*setting;
    const char* typed;
    double expected;
    const char* shownAfterLeaving;
  } cases[] = {
      {"txtRightPadding", &GeneralSettings::characterRightPadding, "2.7", 2.0, "2"},
      {"txtLeftPadding", &GeneralSettings::characterLeftPadding, "5", 5.0, "5"},
      // Negative paddings pull characters closer; they are kept, towards zero.
      {"txtRightPadding", &GeneralSettings::characterRightPadding, "-1.5", -1.0, "-1"},
      {"txtLeftPadding", &GeneralSettings::characterLeftPadding, "12.99", 12.0, "12"},
  };
  Open();
  ShowPage(kCleanupPage);
  for (const auto& c : cases) {
    QLineEdit* box = Find<QLineEdit>(c.name);
    TypeInto(box, c.typed);
    // Reads the member the case names through its pointer-to-member.
    EXPECT_EQ(settings_.general.*c.setting, c.expected) << c.name << " " << c.typed;
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().general.*c.setting, c.expected) << c.typed;
    LeaveBox(box);
    // On leaving, the box is rewritten as the integer that was stored.
    EXPECT_EQ(box->text(), c.shownAfterLeaving) << c.typed;
  }
}

TEST_F(PreferencesDialogTest, PaddingChangesBeforeTheBoxIsLeft) {
  Open();
  ShowPage(kCleanupPage);
  QLineEdit* box = Find<QLineEdit>("txtRightPadding");
  QTest::mouseClick(box, Qt::LeftButton);
  // End puts the caret after the existing "3", so the "1" makes "31", which applies while the box
  // still has focus.
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClick(box, Qt::Key_1);  // "31"
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(settings_.general.characterRightPadding, 31.0);
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(PreferencesDialogTest, CheckBoxesFlipTheirSettingOnClick) {
  // Every listed box starts checked, since one click must leave its setting false.
  const struct {
    const char* name;
    bool GeneralSettings::*setting;
  } cases[] = {{"chkRemoveZeroLength", &GeneralSettings::removeZeroLengthObjects},
               {"chkReChain", &GeneralSettings::reChainGeometry},
               {"chkRemoveDuplicate", &GeneralSettings::removeDuplicateObjects},
               {"chkRemoveColinear", &GeneralSettings::removeColinearObjects}};
  Open();
  ShowPage(kCleanupPage);
  for (const auto& c : cases) {
    const GeneralSettings before = settings_.general;
    QCheckBox* box = Find<QCheckBox>(c.name);
    ClickCheckBox(box);
    EXPECT_FALSE(settings_.general.*c.setting) << c.name;
    ASSERT_FALSE(seen_.empty());
    EXPECT_FALSE(seen_.back().general.*c.setting) << c.name;
    // Only its own setting moved.
    GeneralSettings expected = before;
    expected.*c.setting = false;
    // Compares the whole GeneralSettings, so a click that also moved any other setting fails here.
    EXPECT_EQ(settings_.general, expected) << c.name;
    // The keyboard toggles it back just as well.
    box->setFocus();
    // Space on a focused check box toggles it. Each box therefore gives two notifications, and
    // four boxes give the 8 checked below.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(settings_.general.*c.setting) << c.name;
  }
  EXPECT_EQ(seen_.size(), 8u);
}

TEST_F(PreferencesDialogTest, MnemonicsReachThePagesAndTheBoxes) {
  Open();
  // Alt plus the tab caption's mnemonic letter switches the page without a click.
  QTest::keyClick(dialog_.get(), Qt::Key_N, Qt::AltModifier);  // Character Clea&nup
  ASSERT_EQ(dialog_->tabs()->currentIndex(), kCleanupPage);
  QTest::keyClick(dialog_.get(), Qt::Key_L, Qt::AltModifier);  // Character &Left Padding
  QLineEdit* left = Find<QLineEdit>("txtLeftPadding");
  ASSERT_TRUE(left->hasFocus());
  // Relies on mnemonic focus selecting the whole text, so "7" replaces the old padding.
  QTest::keyClicks(left, "7");  // the focus selects the text, so this replaces it
  EXPECT_EQ(settings_.general.characterLeftPadding, 7.0);

  QTest::keyClick(dialog_.get(), Qt::Key_D, Qt::AltModifier);  // &Drawing
  ASSERT_EQ(dialog_->tabs()->currentIndex(), kDrawingPage);
  QTest::keyClick(dialog_.get(), Qt::Key_A, Qt::AltModifier);  // Ortho &Angle
  QLineEdit* ortho = Find<QLineEdit>("txtOrtho");
  ASSERT_TRUE(ortho->hasFocus());
  QTest::keyClicks(ortho, "30");
  EXPECT_EQ(settings_.general.orthoAngle, 30.0);
}

TEST_F(PreferencesDialogTest, TabWalksEachPageInReadingOrder) {
  // The expected focus chain of each page, ending at the shared Ok button. The Colors page is not
  // walked.
  const std::vector<std::pair<Page, std::vector<const char*>>> pages = {
      {kDrawingPage,
       {"txtGridX", "txtGridY", "txtOrtho", "sldArcResolution", "sldArcFitTolerance", "cmdOK"}},
      {kCleanupPage,
       {"txtLeftPadding", "txtRightPadding", "chkRemoveZeroLength", "chkReChain",
        "chkRemoveDuplicate", "chkRemoveColinear", "sldColinearTolerance", "cmdOK"}}};
  Open();
  for (const auto& [page, order] : pages) {
    ShowPage(page);
    QWidget* first = dialog_->findChild<QWidget*>(order.front());
    ASSERT_NE(first, nullptr);
    first->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
      // Each Tab goes to whatever holds the focus now. A mismatch is reported with the name of the
      // widget it came from.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]) << "after " << order[i - 1];
    }
  }
}

TEST_F(PreferencesDialogTest, SlidersSetTheirToleranceWhileTheyMove) {
  const struct {
    const char* name;
    Page page;
    int GeneralSettings::*setting;
  } cases[] = {{"sldArcResolution", kDrawingPage, &GeneralSettings::arcResolution},
               {"sldArcFitTolerance", kDrawingPage, &GeneralSettings::arcFitTolerance},
               {"sldColinearTolerance", kCleanupPage, &GeneralSettings::colinearTolerance}};
  Open();
  for (const auto& c : cases) {
    ShowPage(c.page);
    QSlider* slider = Find<QSlider>(c.name);
    // Right adds one step to the starting value, with one notification, and Home goes to the
    // minimum, 0.
    const int start = settings_.general.*c.setting;
    const std::size_t heard = seen_.size();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(settings_.general.*c.setting, start + 1) << c.name;
    EXPECT_EQ(seen_.size(), heard + 1) << c.name;
    EXPECT_EQ(seen_.back().general.*c.setting, start + 1) << c.name;
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(settings_.general.*c.setting, 0) << c.name;
    // A click on the groove near its right end moves the handle towards it.
    const QRect groove = GrooveOf(slider);
    // The exact value a groove click gives depends on the style, so the test checks only that it
    // moved above 0 and that the setting matches the slider.
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(groove.left() + groove.width() * 3 / 4, groove.center().y()));
    EXPECT_GT(settings_.general.*c.setting, 0) << c.name;
    EXPECT_EQ(settings_.general.*c.setting, slider->value()) << c.name;
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(settings_.general.*c.setting, 100) << c.name;
  }
  // After End on the last case, the label beside the colinear slider mirrors its value, 100.
  EXPECT_EQ(Find<QLabel>("lblColinearTolerance")->text(), "100");
}

TEST_F(PreferencesDialogTest, EachColourButtonChangesItsOwnColour) {
  const struct {
    int index;
    std::uint32_t ColorSettings::*setting;
  } cases[] = {{0, &ColorSettings::background},     {1, &ColorSettings::zeroLines},
               {2, &ColorSettings::text},           {3, &ColorSettings::selectedText},
               {4, &ColorSettings::locationMarker}, {5, &ColorSettings::grid},
               {6, &ColorSettings::crosshair},      {7, &ColorSettings::endPoints},
               {8, &ColorSettings::objectSnaps},    {9, &ColorSettings::arc}};
  Open();
  ShowPage(kColorsPage);
  for (const auto& c : cases) {
    const ColorSettings before = settings_.colors;
    // A colour with different bytes in each channel catches a red/blue swap.
    const QColor chosen(0x10 + c.index, 0x80, 0xF0 - c.index);
    answers_.push_back(chosen);
    // Builds names cmdColor0 to cmdColor9.
    QPushButton* button = Find<QPushButton>(QStringLiteral("cmdColor%1").arg(c.index).toUtf8());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(initialColors_.empty());
    // The chooser is offered the colour stored before the click.
    EXPECT_EQ(initialColors_.back(), ColorFromSetting(before.*c.setting)) << c.index;
    ColorSettings expected = before;
    expected.*c.setting =
        static_cast<std::uint32_t>((0xF0 - c.index) << 16 | 0x80 << 8 | (0x10 + c.index));
    EXPECT_EQ(settings_.colors, expected) << c.index;
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().colors, expected) << c.index;
    EXPECT_EQ(button->toolTip(), chosen.name().toUpper()) << c.index;
  }
  // One notification per button.
  EXPECT_EQ(seen_.size(), 10u);
}

TEST_F(PreferencesDialogTest, CancellingTheColourDialogChangesNothing) {
  Open();
  ShowPage(kColorsPage);
  QPushButton* button = Find<QPushButton>("cmdColor9");
  const QString tip = button->toolTip();
  // A queued nullopt makes the chooser act as if cancelled.
  answers_.push_back(std::nullopt);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(initialColors_.size(), 1u);
  // The arc button offers magenta, and all colours remain the defaults with no notification.
  EXPECT_EQ(initialColors_.back(), QColor(255, 0, 255));
  EXPECT_EQ(settings_.colors, ColorSettings{});
  EXPECT_EQ(button->toolTip(), tip);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(PreferencesDialogTest, OkClosesKeepingChangesAndReopeningShowsTheCurrentSettings) {
  Open();
  ShowPage(kCleanupPage);
  ClickCheckBox(Find<QCheckBox>("chkRemoveDuplicate"));
  // Ok hides the dialog and keeps the unchecked setting. dialog_ survives and is shown again
  // below.
  QTest::mouseClick(Find<QPushButton>("cmdOK"), Qt::LeftButton);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(settings_.general.removeDuplicateObjects);

  // Changed elsewhere while the window was closed.
  settings_.general.gridX = 4.0;
  settings_.general.colinearTolerance = 40;
  // Showing again reloads every control from settings_, including values changed while it was
  // hidden, and sends nothing.
  dialog_->show();
  EXPECT_EQ(Find<QLineEdit>("txtGridX")->text(), "4.0");
  EXPECT_EQ(Find<QSlider>("sldColinearTolerance")->value(), 40);
  EXPECT_FALSE(Find<QCheckBox>("chkRemoveDuplicate")->isChecked());
  EXPECT_EQ(seen_.size(), 1u);
}

}  // namespace
}  // namespace quillane
