// The Preferences window: three pages of controls, each writing its setting the moment the user
// changes it, so closing the window by any means keeps every change.
#include "shell/preferences_dialog.h"

#include "shell/window_placement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "model/preferences_rules.h"

namespace quillane {
namespace {

// The colour buttons keep their historical numbering, which is not the order they are shown in.
constexpr std::array<std::uint32_t ColorSettings::*, PreferencesDialog::kColorCount>
    kColorSettings = {&ColorSettings::background,     &ColorSettings::zeroLines,
                      &ColorSettings::text,           &ColorSettings::selectedText,
                      &ColorSettings::locationMarker, &ColorSettings::grid,
                      &ColorSettings::crosshair,      &ColorSettings::endPoints,
                      &ColorSettings::objectSnaps,    &ColorSettings::arc};

// Pairs a colour button's index into kColorSettings and colorButtons_ with the caption its label
// shows; the '&' marks the mnemonic letter.
struct ColorRow {
  int index;
  const char* caption;
};
// Rows appear top to bottom in the order listed, so the Arcs button (index 9) is shown fourth,
// right under Lines.
constexpr ColorRow kLeftColorColumn[] = {
    {0, "&Background"}, {1, "&Zero Lines"},   {2, "Character - &Lines"}, {9, "Character - &Arcs"},
    {3, "&Selection"},  {4, "S&tart Points"}, {7, "&End Points"}};
// The two columns together name indices 0 to 9 once each; Refresh paints every one of kColorCount
// buttons, so each index needs exactly one row here.
constexpr ColorRow kRightColorColumn[] = {
    {5, "&Grid Points"}, {6, "C&rosshair"}, {8, "Object Sna&p"}};

std::string ToStd(const QString& text) {
  return text.toStdString();
}
QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

// The maximum width is the width of the sample text in the box's own font plus 16 pixels for the
// frame and margins, so it scales with the user's font.
QLineEdit* NumberBox(const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  // Wide enough for "1234.567" without stretching across the page.
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.0000")) + 16);
  return box;
}

// The slider gets stretch 1 and takes all spare width, while the readout keeps its natural width;
// zero margins line the row up with the plain fields of the form.
QWidget* SliderRow(QSlider* slider, QLabel* readout) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(slider, 1);
  layout->addWidget(readout);
  return row;
}

// The trailing stretch pushes the page's controls to the top, so tabs with fewer rows don't spread
// their rows apart.
QWidget* Page(QLayout* content) {
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->addLayout(content);
  outer->addStretch(1);
  return page;
}

}  // namespace

// SplitColor alone knows how the stored integer packs its channels; this and SettingFromColor
// convert both ways through it.
QColor ColorFromSetting(std::uint32_t stored) {
  const ColorBytes bytes = SplitColor(stored);
  return QColor(bytes.red, bytes.green, bytes.blue);
}

// toRgb first, so a colour given as HSV or CMYK still yields the right red, green and blue
// channels.
std::uint32_t SettingFromColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return JoinColor({rgb.red(), rgb.green(), rgb.blue()});
}

// settings_ refers to the caller's Settings, which each control edits in place; onChanged_ runs
// after every change that actually alters a value.
PreferencesDialog::PreferencesDialog(Settings& settings, std::function<void()> onChanged,
                                     QWidget* parent)
    : QDialog(parent), settings_(settings), onChanged_(std::move(onChanged)) {
  setObjectName("frmPreferences");
  setWindowTitle(tr("Quillane Editor Preferences"));
  setModal(false);
  // QColorDialog returns an invalid colour when the user cancels, which becomes "no choice" here;
  // SetColorChooser can replace this chooser.
  chooseColor_ = [this](QColor initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this, tr("Color"));
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };

  tabs_ = new QTabWidget;
  tabs_->setObjectName("tabPreferences");
  // The pages must be built before Refresh at the end of the constructor, since Refresh writes
  // into every box, slider and button they create.
  tabs_->addTab(BuildDrawingPage(), tr("&Drawing"));
  tabs_->addTab(BuildColorsPage(), tr("&Colors"));
  tabs_->addTab(BuildCleanupPage(), tr("Character Clea&nup"));

  ok_ = new QPushButton(tr("&Ok"));
  ok_->setObjectName("cmdOK");
  ok_->setDefault(true);
  // Every change is already applied, so the button only closes the window.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  // The window takes the layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Refresh();
}

// An empty chooser turns the colour buttons into no-ops, as ChooseColor checks for it first.
void PreferencesDialog::SetColorChooser(ColorChooser chooser) {
  chooseColor_ = std::move(chooser);
}

PreferencesDialog::~PreferencesDialog() {
  // Qt takes the focus from the box being edited while it tears the dialog down, after this
  // class's part is gone; the box's "editing finished" must not reach it then.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// The grid boxes apply their value only on editingFinished, while the ortho box applies it on each
// keystroke and tidies its text when the user leaves it.
QWidget* PreferencesDialog::BuildDrawingPage() {
  gridX_ = NumberBox("txtGridX");
  gridY_ = NumberBox("txtGridY");
  ortho_ = NumberBox("txtOrtho");
  // The grid follows a box only once the user leaves it; a half-typed interval would make the
  // viewport flicker through useless grids.
  connect(gridX_, &QLineEdit::editingFinished, this,
          [this] { ApplyGridInterval(gridX_, &GeneralSettings::gridX); });
  connect(gridY_, &QLineEdit::editingFinished, this,
          [this] { ApplyGridInterval(gridY_, &GeneralSettings::gridY); });
  connect(ortho_, &QLineEdit::textEdited, this, &PreferencesDialog::ApplyOrthoAngle);
  // Example: with 45 in force the user clears the box; the empty text is refused while typing, so
  // on leaving the box shows "45" again.
  connect(ortho_, &QLineEdit::editingFinished, this, [this] {
    // Left holding a refused angle ("" or "0"), the box goes back to the angle in force.
    const std::optional<double> typed = OrthoAngleFromText(ToStd(ortho_->text()));
    if (!typed || *typed != settings_.general.orthoAngle)
      ortho_->setText(ToQt(NumberBoxText(settings_.general.orthoAngle)));
  });

  // AddSlider also creates the readout label and stores it in the member passed by reference.
  arcResolution_ =
      AddSlider("sldArcResolution", &GeneralSettings::arcResolution, arcResolutionValue_);
  arcFitTolerance_ =
      AddSlider("sldArcFitTolerance", &GeneralSettings::arcFitTolerance, arcFitToleranceValue_);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->addRow(tr("&X Grid Interval"), gridX_);
  form->addRow(tr("&Y Grid Interval"), gridY_);
  form->addRow(tr("Ortho &Angle"), ortho_);
  form->addRow(tr("Arc &Resolution"), SliderRow(arcResolution_, arcResolutionValue_));
  form->addRow(tr("Arc &Fit Tolerance"), SliderRow(arcFitTolerance_, arcFitToleranceValue_));
  // QFormLayout gives the label its buddy, so the mnemonics reach the sliders too.
  return Page(form);
}

// Each button's object name carries its numbering index, not its shown position: the Arcs button
// is "cmdColor9".
QWidget* PreferencesDialog::BuildColorsPage() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  auto addColumn = [&](const auto& rows, int column) {
    int line = 0;
    for (const ColorRow& row : rows) {
      auto* button = new QPushButton;
      button->setObjectName(QStringLiteral("cmdColor%1").arg(row.index));
      // The accessible name drops the '&', so screen readers say the caption without the mnemonic
      // marker.
      button->setAccessibleName(QString(tr(row.caption)).remove('&'));
      const int index = row.index;
      // The index is captured by value; the loop variable `row` is gone by the time the button is
      // clicked.
      connect(button, &QPushButton::clicked, this, [this, index] { ChooseColor(index); });
      colorButtons_[static_cast<std::size_t>(index)] = button;
      auto* label = new QLabel(tr(row.caption));
      label->setBuddy(button);
      grid->addWidget(label, line, column);
      grid->addWidget(button, line, column + 1);
      ++line;
    }
  };
  // Columns 0 and 1 hold the left labels and buttons, column 2 is the spacer, 3 and 4 hold the
  // right column, and column 5 takes any extra width.
  addColumn(kLeftColorColumn, 0);
  // An empty column keeps the right-hand labels clear of the left-hand buttons.
  grid->setColumnMinimumWidth(2, 16);
  addColumn(kRightColorColumn, 3);
  grid->setColumnStretch(5, 1);
  return Page(grid);
}

QWidget* PreferencesDialog::BuildCleanupPage() {
  leftPadding_ = NumberBox("txtLeftPadding");
  rightPadding_ = NumberBox("txtRightPadding");
  // Paddings are applied on each keystroke; text PaddingFromText refuses leaves the setting alone
  // until the box shows a usable number.
  connect(leftPadding_, &QLineEdit::textEdited, this, [this](const QString& text) {
    ApplyPadding(text, &GeneralSettings::characterLeftPadding);
  });
  connect(rightPadding_, &QLineEdit::textEdited, this, [this](const QString& text) {
    ApplyPadding(text, &GeneralSettings::characterRightPadding);
  });
  // On leaving, a padding box shows the whole number in force ("2.7" becomes "2").
  connect(leftPadding_, &QLineEdit::editingFinished, this, [this] {
    leftPadding_->setText(ToQt(PaddingBoxText(settings_.general.characterLeftPadding)));
  });
  connect(rightPadding_, &QLineEdit::editingFinished, this, [this] {
    rightPadding_->setText(ToQt(PaddingBoxText(settings_.general.characterRightPadding)));
  });

  removeZeroLength_ = AddCheckBox(tr("Remove &Zero Length Objects"), "chkRemoveZeroLength",
                                  &GeneralSettings::removeZeroLengthObjects);
  reChain_ = AddCheckBox(tr("Re-C&hain Geometry"), "chkReChain", &GeneralSettings::reChainGeometry);
  removeDuplicate_ = AddCheckBox(tr("Remove D&uplicate Objects"), "chkRemoveDuplicate",
                                 &GeneralSettings::removeDuplicateObjects);
  removeColinear_ = AddCheckBox(tr("Remove Colinear &segments"), "chkRemoveColinear",
                                &GeneralSettings::removeColinearObjects);
  colinearTolerance_ = AddSlider("sldColinearTolerance", &GeneralSettings::colinearTolerance,
                                 colinearToleranceValue_);

  auto* paddings = new QFormLayout;
  paddings->addRow(tr("Character &Left Padding"), leftPadding_);
  paddings->addRow(tr("Character &Right Padding"), rightPadding_);

  auto* checks = new QVBoxLayout;
  for (QCheckBox* box : {removeZeroLength_, reChain_, removeDuplicate_, removeColinear_})
    checks->addWidget(box);

  auto* tolerance = new QFormLayout;
  tolerance->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  tolerance->addRow(tr("Colinear line removal &tolerance"),
                    SliderRow(colinearTolerance_, colinearToleranceValue_));

  auto* content = new QVBoxLayout;
  content->addLayout(paddings);
  content->addSpacing(8);
  content->addLayout(checks);
  content->addSpacing(8);
  content->addLayout(tolerance);
  return Page(content);
}

// Slider positions run from kPreferenceSliderMinimum to kPreferenceSliderMaximum and map to the
// stored setting through SettingForSliderPosition; the readout shows the position, not the stored
// value.
QSlider* PreferencesDialog::AddSlider(const char* name, int GeneralSettings::*setting,
                                      QLabel*& readout) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(name);
  slider->setRange(kPreferenceSliderMinimum, kPreferenceSliderMaximum);
  slider->setSingleStep(1);
  slider->setPageStep(kPreferenceSliderPageStep);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(kPreferenceSliderPageStep);
  slider->setMinimumWidth(200);
  readout = new QLabel;
  // The readout's object name is the slider's name with "sld" turned into "lbl":
  // "sldArcResolution" gives "lblArcResolution".
  readout->setObjectName(QString::fromLatin1(name).replace("sld", "lbl"));
  readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  readout->setMinimumWidth(readout->fontMetrics().horizontalAdvance(QStringLiteral("000")));
  QLabel* shown = readout;
  // valueChanged covers dragging, clicks on the groove, the wheel and the keys alike.
  connect(slider, &QSlider::valueChanged, this, [this, setting, shown](int position) {
    shown->setNum(position);
    if (filling_) return;
    const int value = SettingForSliderPosition(position);
    // A position that maps to the value already in force notifies no one.
    if (settings_.general.*setting == value) return;
    settings_.general.*setting = value;
    Changed();
  });
  return slider;
}

QCheckBox* PreferencesDialog::AddCheckBox(const QString& caption, const char* name,
                                          bool GeneralSettings::*setting) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  // clicked, not toggled: only the user's click changes the setting, never Refresh.
  connect(box, &QCheckBox::clicked, this, [this, setting](bool checked) {
    if (settings_.general.*setting == checked) return;
    settings_.general.*setting = checked;
    Changed();
  });
  return box;
}

// Only the sliders need filling_: setText emits neither textEdited nor editingFinished, and
// setChecked does not emit clicked, so the other handlers stay silent here.
void PreferencesDialog::Refresh() {
  filling_ = true;
  const GeneralSettings& g = settings_.general;
  gridX_->setText(ToQt(NumberBoxText(g.gridX)));
  gridY_->setText(ToQt(NumberBoxText(g.gridY)));
  ortho_->setText(ToQt(NumberBoxText(g.orthoAngle)));
  const std::pair<QSlider*, QLabel*> sliders[] = {{arcResolution_, arcResolutionValue_},
                                                  {arcFitTolerance_, arcFitToleranceValue_},
                                                  {colinearTolerance_, colinearToleranceValue_}};
  const int values[] = {g.arcResolution, g.arcFitTolerance, g.colinearTolerance};
  for (std::size_t i = 0; i < std::size(sliders); ++i) {
    sliders[i].first->setValue(SliderPositionForSetting(values[i]));
    // Set explicitly because setValue emits valueChanged only when the position moves; a slider
    // already at the right position would otherwise leave its readout blank.
    sliders[i].second->setNum(sliders[i].first->value());
  }
  leftPadding_->setText(ToQt(PaddingBoxText(g.characterLeftPadding)));
  rightPadding_->setText(ToQt(PaddingBoxText(g.characterRightPadding)));
  removeZeroLength_->setChecked(g.removeZeroLengthObjects);
  reChain_->setChecked(g.reChainGeometry);
  removeDuplicate_->setChecked(g.removeDuplicateObjects);
  removeColinear_->setChecked(g.removeColinearObjects);
  for (int i = 0; i < kColorCount; ++i) PaintColorButton(i);
  filling_ = false;
}

// Refresh runs only when the program shows the window; afterwards KeepOnScreen moves it fully onto
// a screen if it would fall off one.
void PreferencesDialog::showEvent(QShowEvent* event) {
  // A window restored from the task bar keeps what the user was typing.
  if (!event->spontaneous()) Refresh();
  QDialog::showEvent(event);
  quillane::KeepOnScreen(this);
}

// Shared by both grid boxes; `setting` picks gridX or gridY.
void PreferencesDialog::ApplyGridInterval(QLineEdit* box, double GeneralSettings::*setting) {
  double& current = settings_.general.*setting;
  const std::optional<double> typed = GridIntervalFromText(ToStd(box->text()));
  if (!typed) {
    // A grid of 0 or less would be no grid at all; the box goes back to the interval in force.
    box->setText(ToQt(NumberBoxText(current)));
    return;
  }
  // An unchanged interval, such as leaving the box without editing it, makes no change
  // notification.
  if (*typed == current) return;
  current = *typed;
  Changed();
}

void PreferencesDialog::ApplyOrthoAngle(const QString& text) {
  // Applied per keystroke, so the half-typed "" or "0" on the way to "45" must not reach the
  // setting: the previous angle stays until the text names a usable one.
  const std::optional<double> typed = OrthoAngleFromText(ToStd(text));
  if (!typed || *typed == settings_.general.orthoAngle) return;
  settings_.general.orthoAngle = *typed;
  Changed();
}

// The box's text is not corrected here but on editingFinished, so the user may keep typing past a
// refused intermediate value.
void PreferencesDialog::ApplyPadding(const QString& text, double GeneralSettings::*setting) {
  const std::optional<double> typed = PaddingFromText(ToStd(text));
  double& current = settings_.general.*setting;
  if (!typed || *typed == current) return;
  current = *typed;
  Changed();
}

// kColorSettings turns the button index into the colour member it edits, so index 9 edits the arc
// colour.
void PreferencesDialog::ChooseColor(int index) {
  if (!chooseColor_) return;
  std::uint32_t& stored = settings_.colors.*kColorSettings[static_cast<std::size_t>(index)];
  const std::optional<QColor> chosen = chooseColor_(ColorFromSetting(stored));
  // The validity check also covers a chooser set through SetColorChooser that returns an invalid
  // colour.
  if (!chosen || !chosen->isValid()) return;
  const std::uint32_t value = SettingFromColor(*chosen);
  // Choosing the same colour again neither repaints the button nor notifies.
  if (value == stored) return;
  stored = value;
  PaintColorButton(index);
  Changed();
}

void PreferencesDialog::PaintColorButton(int index) {
  QPushButton* button = colorButtons_[static_cast<std::size_t>(index)];
  const QColor color =
      ColorFromSetting(settings_.colors.*kColorSettings[static_cast<std::size_t>(index)]);
  // A style sheet, because a palette colour is ignored by several widget styles.
  button->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1;"
                     " border: 1px solid palette(dark); border-radius: 2px;"
                     " min-width: 5em; min-height: 1.4em; }"
                     " QPushButton:focus { border: 2px solid palette(highlight); }")
          .arg(color.name()));
  // The tooltip shows the colour as "#RRGGBB"; QColor::name gives lowercase hex digits, hence
  // toUpper.
  button->setToolTip(color.name().toUpper());
}

// Every setting change goes through here, so the owner hears of each one as it happens; an empty
// callback is allowed.
void PreferencesDialog::Changed() {
  if (onChanged_) onChanged_();
}

}  // namespace quillane
