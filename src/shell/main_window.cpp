// Main window construction, its three pages and its side of the EditorUi port.
#include "shell/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

#include "display/renderer.h"
#include "model/file_names.h"
#include "model/numbers.h"
#include "model/version.h"
#include "shell/char_picker.h"
#include "shell/text_encoding.h"
#include "shell/tool_band_bar.h"
#include "shell/viewport_widget.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

// The tab control never shrinks below this (twips), so its pages stay usable.
constexpr int kMinimumTabTwips = 4000;
constexpr int kTwipsPerInch = 1440;

const char* PaneId(StatusPane pane) {
  switch (pane) {
    case StatusPane::kEdit:
      return "sbarEdit";
    case StatusPane::kPosition:
      return "sbarPos";
    case StatusPane::kGridSnap:
      return "sbarGSnap";
    case StatusPane::kObjectSnap:
      return "sbarOSnap";
    case StatusPane::kPoints:
      return "sbarPoints";
    case StatusPane::kMessage:
      return "sbarMsg";
  }
  return "sbarMsg";
}

const char* InfoId(InfoField field) {
  switch (field) {
    case InfoField::kStart:
      return "tlEInfoStart";
    case InfoField::kEnd:
      return "tlEInfoEnd";
    case InfoField::kCenter:
      return "tlEInfoCenter";
    case InfoField::kDelta:
      return "tlEInfoDelta";
    case InfoField::kLength:
      return "tlEInfoLength";
    case InfoField::kAngle:
      return "tlEInfoAngle";
  }
  return "tlEInfoStart";
}

// "Name (*.chr)|*.chr|All Files (*.*)|*.*|" becomes Qt's "Name (*.chr);;All Files (*.*)".
QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
  QStringList names;
  for (qsizetype i = 0; i < parts.size(); i += 2) names << parts[i];
  return names.join(";;");
}

// The first button answers Yes, the second No; Cancel (or closing the box) cancels.
MessageAnswer AskWithNamedButtons(QMessageBox& box, const QString& first, const QString& second,
                                  bool withCancel) {
  QPushButton* yes = box.addButton(first, QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(second, QMessageBox::DestructiveRole);
  if (withCancel) box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(yes);
  box.exec();
  if (box.clickedButton() == yes) return MessageAnswer::kYes;
  if (box.clickedButton() == no) return MessageAnswer::kNo;
  return MessageAnswer::kCancel;
}

MessageAnswer AskWithQt(QWidget* parent, const QString& text, MessageButtons buttons,
                        MessageIcon icon) {
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromStdString(VersionTitle()));
  box.setText(text);
  box.setIcon(icon == MessageIcon::kWarning    ? QMessageBox::Warning
              : icon == MessageIcon::kCritical ? QMessageBox::Critical
                                               : QMessageBox::Information);
  switch (buttons) {
    case MessageButtons::kOk:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageButtons::kYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MessageButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MessageButtons::kRestoreDiscard:
      return AskWithNamedButtons(box, QObject::tr("Restore"), QObject::tr("Discard"), false);
    case MessageButtons::kOverwriteSaveAsCancel:
      return AskWithNamedButtons(box, QObject::tr("Overwrite"), QObject::tr("Save As"), true);
    case MessageButtons::kFinishSaveKeepCancel:
      return AskWithNamedButtons(box, QObject::tr("Finish Save"), QObject::tr("Keep File"), true);
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MessageAnswer::kYes;
    case QMessageBox::No:
      return MessageAnswer::kNo;
    case QMessageBox::Ok:
      return MessageAnswer::kOk;
    default:
      return MessageAnswer::kCancel;
  }
}

// The character combo. A pick from its list hands the keyboard back to the viewport, where the
// letter keys mean views and widths rather than a jump to the character of that letter; arrow
// keys and the wheel on the closed combo step through the characters and leave the focus alone.
class CharacterCombo : public QComboBox {
 public:
  explicit CharacterCombo(QWidget* parent) : QComboBox(parent) {}

  // Whether the last activation came from the list; asking clears it.
  bool TakeListPick() { return std::exchange(fromList_, false); }

  void showPopup() override {
    fromList_ = false;
    QComboBox::showPopup();
  }
  // Qt closes the list before it reports the item chosen in it.
  void hidePopup() override {
    fromList_ = true;
    QComboBox::hidePopup();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    fromList_ = false;
    QComboBox::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    fromList_ = false;
    QComboBox::wheelEvent(event);
  }

 private:
  bool fromList_ = false;
};

}  // namespace

MainWindow::MainWindow(SettingsStore& store, DataFolders folders, QString programFolder,
                       QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      folders_(std::move(folders)),
      programFolder_(std::move(programFolder)) {
  setObjectName("frmMain");
  setWindowIcon(QIcon(":/icons/quillane.svg"));
  Settings settings = LoadSettings(store_);
  // Only recent files that still exist come back, closed up in their order.
  settings.recentFiles = ReadRecentFiles(store_, [](const std::string& path) {
    return QFileInfo(QFile::decodeName(path.c_str())).isFile();
  });
  editor_ = std::make_unique<Editor>(*this, std::move(settings), programFolder_.toStdString());
  bands_ = new ToolBandBar(
      this, [this](const std::string& id) { OnTool(id); },
      [this](const QString& description) { bands_->SetPaneText("sbarMsg", description); });

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("SSTab1");
  tabs_->addTab(BuildCharacterEditorPage(), tr("Character Editor"));
  tabs_->addTab(BuildCharacterSetPage(), tr("Character Set Editor"));
  tabs_->addTab(BuildDrawingImportPage(), tr("Drawing Import"));
  tabs_->setMinimumSize(TwipsToPixels(kMinimumTabTwips, true),
                        TwipsToPixels(kMinimumTabTwips, false));
  connect(tabs_, &QTabWidget::tabBarClicked, this, [this](int index) {
    // A click on the tab already shown still resets the history, as a tab switch does.
    if (index == tabs_->currentIndex()) editor_->SwitchTab(static_cast<Tab>(index));
  });
  connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::OnTabChanged);
  setCentralWidget(tabs_);
  // Esc anywhere in the window ends the running command, whatever has the focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { editor_->Commands().EscapePressed(); });

  messageHandler_ = [this](const QString& text, MessageButtons buttons, MessageIcon icon) {
    return AskWithQt(this, text, buttons, icon);
  };
  fileNameHandler_ = [this](const FileDialogRequest& request) -> std::optional<std::string> {
    const QString title = QString::fromStdString(request.title);
    const QString filter = QtFilter(request.filter);
    QString chosen;
    const QString path = request.save
                             ? QFileDialog::getSaveFileName(this, title, QString(), filter, &chosen)
                             : QFileDialog::getOpenFileName(this, title, QString(), filter);
    if (path.isEmpty()) return std::nullopt;
    const std::string name = QFile::encodeName(path).toStdString();
    if (!request.save) return name;
    // A bare name gets the extension of the file type chosen in the dialog.
    const qsizetype entry = filter.split(";;").indexOf(chosen);
    return WithDefaultExtension(
        name,
        FilterExtension(request.filter, static_cast<std::size_t>(std::max<qsizetype>(entry, 0))));
  };
}

MainWindow::~MainWindow() {
  // Widgets report focus changes and edits while Qt tears them down, after the editor they talk
  // to is gone; so the editor's widgets and windows go first, deaf to everything.
  bands_ = nullptr;
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  delete preferences_;
  delete picker_;
  delete progress_;
  delete tabs_;
  tabs_ = nullptr;
}

ViewportWidget* MainWindow::AddViewport(QWidget* page, Tab tab) {
  auto* viewport = new ViewportWidget(page);
  viewport->setObjectName(QString("PictureBox1_%1").arg(static_cast<int>(tab)));
  viewport->SetView(&editor_->ViewOf(tab));
  viewport->SetScene(
      &editor_->ActiveEntities(),
      MakeRenderOptions(editor_->CurrentSettings(), tab != Tab::kCharacterEditor, 0.0));
  viewports_[static_cast<std::size_t>(tab)] = viewport;
  viewport->setMouseTracking(true);  // moves without a button drive the previews
  viewport->installEventFilter(this);
  return viewport;
}

QWidget* MainWindow::BuildCharacterEditorPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);

  // The character frame; the command line takes its place while a command runs.
  auto* frame = new QWidget(page);
  frame->setObjectName("Frame1");
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(tr("Char Width"), frame));
  txtWidth_ = new QLineEdit(frame);
  txtWidth_->setObjectName("txtWidth");
  txtWidth_->setMaximumWidth(90);
  row->addWidget(txtWidth_);
  auto* previous = new QPushButton("<", frame);
  previous->setObjectName("cmdPrevious");
  previous->setMaximumWidth(32);
  row->addWidget(previous);
  auto* combo = new CharacterCombo(frame);
  cmbChar_ = combo;
  cmbChar_->setObjectName("cmbChar");
  for (int code = 0; code < static_cast<int>(kCharacterCount); ++code)
    cmbChar_->addItem(FromWindows1252(CharacterComboItem(code)));
  row->addWidget(cmbChar_);
  auto* next = new QPushButton(">", frame);
  next->setObjectName("cmdNext");
  next->setMaximumWidth(32);
  row->addWidget(next);
  auto* picker = new QToolButton(frame);
  picker->setObjectName("cmdCharPicker");
  picker->setText("...");
  picker->setToolTip(tr("Character Picker"));
  row->addWidget(picker);
  row->addStretch(1);

  txtCMD_ = new QLineEdit(page);
  txtCMD_->setObjectName("txtCMD");
  txtCMD_->installEventFilter(this);
  // The command line stands out from the character frame it replaces.
  QFont commandFont = txtCMD_->font();
  commandFont.setBold(true);
  commandFont.setPointSizeF(11.25);
  txtCMD_->setFont(commandFont);
  txtCMD_->setStyleSheet("QLineEdit#txtCMD { background: #E0E0E0; }");

  characterBar_ = new QStackedWidget(page);
  characterBar_->addWidget(frame);
  characterBar_->addWidget(txtCMD_);
  characterBar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(characterBar_);
  layout->addWidget(AddViewport(page, Tab::kCharacterEditor), 1);

  connect(cmbChar_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!updatingCombo_ && index >= 0) editor_->SwitchChar(index);
  });
  connect(cmbChar_, &QComboBox::activated, this, [this, combo] {
    if (combo->TakeListPick()) viewport(0)->setFocus(Qt::OtherFocusReason);
  });
  // ">" after 255 wraps to 0 and "<" before 0 to 127, as the character set's users expect.
  connect(next, &QPushButton::clicked, this, [this] {
    cmbChar_->setCurrentIndex((cmbChar_->currentIndex() + 1) % 256);
    viewport(0)->setFocus();
  });
  connect(previous, &QPushButton::clicked, this, [this] {
    const int index = cmbChar_->currentIndex();
    cmbChar_->setCurrentIndex(index <= 0 ? 127 : index - 1);
    viewport(0)->setFocus();
  });
  connect(txtWidth_, &QLineEdit::editingFinished, this, [this] { editor_->CommitWidthText(); });
  connect(picker, &QToolButton::clicked, this, [this] { ShowCharacterPicker(); });
  return page;
}

QWidget* MainWindow::BuildCharacterSetPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* frame = new QGroupBox(tr("Character Set Edits"), page);
  frame->setObjectName("Frame4");
  auto* column = new QVBoxLayout(frame);
  column->addWidget(new QLabel(tr("Scale Factor"), frame));
  txtScale_ = new QLineEdit("1.0", frame);
  txtScale_->setObjectName("txtScale");
  column->addWidget(txtScale_);
  auto* scaleAll = new QPushButton(tr("Scale All"), frame);
  scaleAll->setObjectName("cmdScaleAll");
  column->addWidget(scaleAll);
  column->addSpacing(12);
  column->addWidget(new QLabel(tr("Shear Factor"), frame));
  txtShear_ = new QLineEdit("0", frame);
  txtShear_->setObjectName("txtShear");
  column->addWidget(txtShear_);
  auto* shearAll = new QPushButton(tr("Shear All"), frame);
  shearAll->setObjectName("cmdShearAll");
  column->addWidget(shearAll);
  column->addStretch(1);
  frame->setFixedWidth(170);
  connect(scaleAll, &QPushButton::clicked, this,
          [this] { editor_->ScaleAll(txtScale_->text().toStdString()); });
  connect(shearAll, &QPushButton::clicked, this,
          [this] { editor_->ShearAll(txtShear_->text().toStdString()); });
  layout->addWidget(frame, 0, Qt::AlignTop);
  layout->addWidget(AddViewport(page, Tab::kCharacterSetEditor), 1);
  return page;
}

QWidget* MainWindow::BuildDrawingImportPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* frame = new QWidget(page);
  frame->setObjectName("Frame2");
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  auto* open = new QPushButton(tr("Open"), frame);
  open->setObjectName("cmdOpenDXF");
  row->addWidget(open);
  connect(open, &QPushButton::clicked, this, [this] { editor_->OpenDXF(); });
  lblPath_ = new QLabel(frame);
  lblPath_->setObjectName("lblPath");
  row->addWidget(lblPath_, 1);
  layout->addWidget(frame);
  layout->addWidget(AddViewport(page, Tab::kDrawingImport), 1);
  return page;
}

QDialog* MainWindow::ShowCharacterPicker() {
  if (!picker_) {
    auto* picker = new CharPicker(
        [this](int code) {
          const std::size_t slot = static_cast<std::size_t>(code & 0xFF);
          const Character& character = editor_->Set()[slot];
          PickerGlyph glyph{&character.entities, character.width, !character.IsEmpty()};
          // The character being edited lives in the working list until it is committed.
          if (editor_->ActiveTab() == Tab::kCharacterEditor &&
              code == editor_->CurrentCharacter()) {
            glyph.entities = &editor_->ActiveEntities();
            glyph.defined = glyph.defined || !glyph.entities->empty();
          }
          return glyph;
        },
        this);
    // A pick only switches characters while the Character Editor is shown; the picker stays open.
    connect(picker, &CharPicker::CharacterPicked, this, [this](int code) {
      if (editor_->ActiveTab() == Tab::kCharacterEditor) cmbChar_->setCurrentIndex(code);
    });
    picker_ = picker;
  }
  static_cast<CharPicker*>(picker_)->SetCurrent(editor_->CurrentCharacter());
  picker_->show();
  KeepOnScreen(picker_);
  picker_->raise();
  return picker_;
}

void MainWindow::OnTabChanged(int index) {
  if (index < 0 || index >= kTabCount) return;
  editor_->SwitchTab(static_cast<Tab>(index));
  EnableCommandTools();
  RequestRedraw();
}

void MainWindow::EnableCommandTools() {
  // Greyed where a click would do nothing, so that no tool seems to be ignored.
  for (const Band& band : bands_->Bands().bands) {
    if (!IsCommandBand(band.id)) continue;
    for (const Tool& tool : band.tools)
      bands_->SetEnabled(tool.id, CommandToolWorksOn(tool.id, editor_->ActiveTab()));
  }
}

int MainWindow::TwipsToPixels(int twips, bool horizontal) const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double dpi =
      screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int MainWindow::PixelsToTwips(int pixels, bool horizontal) const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double dpi =
      screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / (dpi > 0 ? dpi : 96.0)));
}

// ---- EditorUi ----

void MainWindow::SetStatusText(StatusPane pane, const std::string& text) {
  bands_->SetPaneText(PaneId(pane), QString::fromStdString(text));
}

void MainWindow::SetPrompt(const std::string& prompt, bool commandRunning) {
  txtCMD_->setText(QString::fromStdString(prompt));
  txtCMD_->setReadOnly(prompt.empty());
  const bool wasRunning = characterBar_->currentIndex() == 1;
  if (commandRunning && !wasRunning) {
    characterBar_->setCurrentIndex(1);
    // A started command waits for typed points and options as much as for clicks.
    txtCMD_->setFocus(Qt::OtherFocusReason);
  } else if (!commandRunning && wasRunning) {
    // Hiding the focused command line would hand the focus on to the next widget in the chain,
    // the width box, where the viewport's keys would then be typed: the viewport takes it first.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == txtCMD_ || focus == viewport(0))
      viewport(0)->setFocus(Qt::OtherFocusReason);
    characterBar_->setCurrentIndex(0);
  }
}

void MainWindow::SetEntityInfo(InfoField field, const std::string& text) {
  if (QLineEdit* box = bands_->InfoField(InfoId(field))) box->setText(QString::fromStdString(text));
}

void MainWindow::SetUndoRedo(const std::string& undoCaption, bool undoEnabled,
                             const std::string& redoCaption, bool redoEnabled) {
  for (const char* id : {"miEditUndo", "tlEditUndo"}) {
    bands_->SetCaption(id, QString::fromStdString(undoCaption));
    bands_->SetEnabled(id, undoEnabled);
  }
  for (const char* id : {"miEditRedo", "tlEditRedo"}) {
    bands_->SetCaption(id, QString::fromStdString(redoCaption));
    bands_->SetEnabled(id, redoEnabled);
  }
}

void MainWindow::SetTitle(const std::string& title) {
  setWindowTitle(QFile::decodeName(QByteArray::fromStdString(title)));
}

MessageAnswer MainWindow::ShowMessage(const std::string& text, MessageButtons buttons,
                                      MessageIcon icon) {
  return messageHandler_(QString::fromLocal8Bit(text.c_str()), buttons, icon);
}

std::optional<std::string> MainWindow::AskFileName(const FileDialogRequest& request) {
  return fileNameHandler_(request);
}

std::string MainWindow::ClipboardText() {
  return ToWindows1252(QGuiApplication::clipboard()->text());
}

void MainWindow::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(FromWindows1252(text));
}

void MainWindow::RequestRedraw() {
  if (editor_->Closing()) return;
  if (auto* picker = static_cast<CharPicker*>(picker_)) {
    picker->SetCurrent(editor_->CurrentCharacter());
    picker->Refresh();
  }
  const Tab tab = editor_->ActiveTab();
  ViewportWidget* viewport = viewports_[static_cast<std::size_t>(tab)];
  if (!viewport) return;
  // The grid intervals are corrected once and kept, so the settings say what is drawn.
  GeneralSettings& general = editor_->MutableSettings().general;
  const GridIntervals grid = CorrectGridIntervals(general.gridX, general.gridY);
  general.gridX = grid.x;
  general.gridY = grid.y;
  const double width = editor_->Set()[static_cast<std::size_t>(editor_->CurrentCharacter())].width;
  viewport->SetScene(&editor_->ActiveEntities(),
                     MakeRenderOptions(editor_->CurrentSettings(), editor_->OverviewMode(), width));
}

void MainWindow::ShowCurrentCharacter(int code) {
  if (picker_) static_cast<CharPicker*>(picker_)->SetCurrent(code);
  updatingCombo_ = true;
  cmbChar_->setCurrentIndex(code);
  updatingCombo_ = false;
}

std::string MainWindow::WidthText() {
  return txtWidth_->text().toStdString();
}

void MainWindow::SetWidthText(const std::string& text) {
  txtWidth_->setText(QString::fromStdString(text));
}

void MainWindow::SetToolChecked(const std::string& toolId, bool checked) {
  bands_->SetChecked(toolId, checked);
}

void MainWindow::SetRecentFiles(const std::vector<std::string>& paths) {
  bands_->SetRecentFiles(paths);
}

void MainWindow::ShowProgress(const std::string& action, int value, int maximum) {
  ShowProgressWindow(action, value, maximum, false);
  // Repaint only: user input waits until the work is done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MainWindow::ShowCancellableProgress(const std::string& action, int value, int maximum) {
  ShowProgressWindow(action, value, maximum, true);
  // The window is modal to the main window, so only its Cancel button (or Esc) can be used here.
  QCoreApplication::processEvents();
  return progress_->wasCanceled();
}

void MainWindow::ShowProgressWindow(const std::string& action, int value, int maximum,
                                    bool cancellable) {
  if (!progress_) {
    // A small fixed window without title-bar buttons; only work that can stop cleanly gets a
    // Cancel button.
    progress_ =
        new QProgressDialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress_->setObjectName("Progress");
    progress_->setWindowTitle(QString::fromStdString(VersionTitle()));
    progress_->setMinimumDuration(0);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progressCancellable_ = true;
  }
  if (cancellable != progressCancellable_) {
    // An empty text removes the button; a text makes a new one.
    progress_->setCancelButtonText(cancellable ? tr("&Cancel") : QString());
    progressCancellable_ = cancellable;
  }
  progress_->setLabelText(QString::fromStdString(action));
  progress_->setMaximum(maximum);
  progress_->setValue(value);
  if (!progress_->isVisible() && !progress_->wasCanceled()) {
    progress_->show();
    KeepOnScreen(progress_);
  }
}

void MainWindow::SetImportPath(const std::string& path) {
  lblPath_->setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

void MainWindow::HideProgress() {
  if (!progress_) return;
  // reset() clears a Cancel press, so the next piece of work starts afresh.
  progress_->reset();
  progress_->hide();
}

}  // namespace quillane
