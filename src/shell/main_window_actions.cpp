// The main window's own tools (shortcut files, toolbars, help, exit) and its start and close.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "model/file_io.h"
#include "model/settings.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/preferences_dialog.h"
#include "shell/tool_band_bar.h"
#include "shell/viewport_widget.h"
#include "shell/window_placement.h"

namespace quillane {
namespace {

constexpr const char* kShortcutFilter =
    "Quillane Editor Settings Files (*.ini)|*.ini|All Files (*.*)|*.*|";
constexpr int kPendingFileRetryMs = 200;

// The manuals sit in "Manuals" beside the program in the build tree, and under the data folder of
// an installation, found relative to the program so that any install prefix works.
QStringList ManualCandidates(const QString& programFolder, const QStringList& names) {
  QStringList candidates;
  for (const QString& folder :
       {programFolder + "/Manuals", programFolder + "/" + QUILLANE_INSTALLED_MANUALS})
    for (const QString& name : names) candidates << QDir::cleanPath(folder + "/" + name);
  return candidates;
}

}  // namespace

void MainWindow::Start() {
  // The window keys hold the inner area of the window in its normal state, its corner measured
  // from the primary screen's work area: saved and restored the same way, the window comes back
  // exactly where it was, on whichever screen, without creeping by its frame.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  const bool placedBefore = store_.Read(kStartupSection, "Window Width").has_value();
  const WindowPlacement placement = ReadMainWindowPlacement(
      store_, PixelsToTwips(available.width(), true), PixelsToTwips(available.height(), false));
  setGeometry(ClampToScreens(
      QRect(available.topLeft() +
                QPoint(TwipsToPixels(placement.left, true), TwipsToPixels(placement.top, false)),
            QSize(TwipsToPixels(placement.width, true), TwipsToPixels(placement.height, false)))));

  // The toolbar layout files: a first start writes the built-in layout for Reset Toolbars, any
  // other start brings back the user's. A missing or damaged file leaves the built-in layout.
  const bool firstStart = TakeInitFlag(store_) == LayoutStart::kWriteDefaultLayout;
  if (EnsureDataFolders(folders_)) {
    const std::string defaults = DefaultLayoutPath(folders_);
    // Without an installer to set "Init", a missing default layout is written on any start.
    if (firstStart || !FolderExists(defaults)) bands_->SaveLayout(defaults);
    if (!firstStart) bands_->LoadLayout(UserLayoutPath(folders_));
  }

  setWindowTitle(QString::fromStdString(editor_->Title()));
  show();
  if (placedBefore) {
    KeepOnScreen(this);
  } else {
    // The design size may be too small for every tool with this style and font; the first start
    // grows until none hides behind an overflow button.
    GrowToShowEveryTool(*this, available);
  }
  for (ViewportWidget* viewport : viewports_)
    viewport->view().SetViewportSize(viewport->width(), viewport->height());
  editor_->Start();
  RequestRedraw();
  if (const std::string notice = store_.Notice(); !notice.empty())
    ShowMessage(notice, MessageButtons::kOk, MessageIcon::kWarning);
  // The viewport's letter keys (zoom, width, ...) work from the first moment, without a click
  // into the drawing first.
  viewport(0)->setFocus(Qt::OtherFocusReason);
  StartAutosave();
}

void MainWindow::StartAutosave() {
  editor_->UseRecoveryFolder(RecoveryFolder(folders_), SystemProcesses());
  editor_->OfferRecovery();
  if (const std::optional<int> interval = AutosaveIntervalMs(editor_->CurrentSettings())) {
    autosave_ = new QTimer(this);
    connect(autosave_, &QTimer::timeout, this, [this] { editor_->AutosaveTick(); });
    autosave_->start(*interval);
  }
}

void MainWindow::OnTool(const std::string& toolId) {
  // The window's own tools; the editor knows every other identifier.
  const std::map<std::string_view, std::function<void()>> windowTools = {
      {"miExit", [this] { close(); }},
      {"miExportShortcuts", [this] { ExportShortcuts(); }},
      {"miImportShortcuts", [this] { ImportShortcuts(); }},
      {"miResetToolbars", [this] { ResetToolbars(); }},
      {"miPreferences", [this] { ShowPreferences(); }},
      {"miPrint", [this] { ShowPrintPreview(); }},
      {"miExportText", [this] { ShowExportText(); }},
      {"miQuillaneHelp",
       [this] {
         OpenManual(ManualCandidates(programFolder_, {"index.html"}), "Quillane Editor Help");
       }},
      {"miReleaseNotes",
       [this] {
         OpenManual(ManualCandidates(programFolder_, {"Release Notes.txt"}),
                    "Quillane Editor Release Notes");
       }},
  };
  const auto found = windowTools.find(toolId);
  if (found == windowTools.end()) return editor_->DispatchTool(toolId);
  // They count as the last tool clicked too, so a right click after one of them repeats nothing
  // (no command has their identifiers).
  editor_->ExecuteTool(toolId);
  found->second();
}

void MainWindow::ShowPreferences() {
  if (!preferences_) {
    preferences_ = new PreferencesDialog(
        editor_->MutableSettings(),
        [this] {
          editor_->ShowSnapStates();
          bands_->SetChecked("miGridOn", editor_->CurrentSettings().general.gridOn);
          RequestRedraw();
        },
        this);
  }
  preferences_->show();
  preferences_->raise();
  preferences_->activateWindow();
}

void MainWindow::ExportShortcuts() {
  const std::optional<std::string> path =
      fileNameHandler_({true, "Save Keyboard Shortcuts", kShortcutFilter});
  if (!path) return;
  std::string error;
  if (!WriteFileAtomically(*path, bands_->ExportShortcutText() + "\r\n", &error))
    ShowMessage("Error writing file!\r\n\r\n" + error, MessageButtons::kOk, MessageIcon::kWarning);
}

void MainWindow::ImportShortcuts() {
  const std::optional<std::string> path =
      fileNameHandler_({false, "Open Keyboard Shortcuts", kShortcutFilter});
  if (!path) return;
  // A missing or unreadable file, or one without the shortcut section, changes nothing.
  if (const std::optional<std::string> text = ReadWholeFile(*path))
    bands_->ImportShortcutText(*text);
}

void MainWindow::ResetToolbars() {
  const std::string defaults = DefaultLayoutPath(folders_);
  if (!defaults.empty() && FolderExists(defaults)) bands_->LoadLayout(defaults);
}

void MainWindow::OpenGivenFile(const QString& path) {
  pendingFile_ = path;
  OpenPendingFile();
}

void MainWindow::OpenPendingFile() {
  if (pendingFile_.isEmpty()) return;
  // Opening replaces the set under whatever is running: a modal dialog (the save prompt of an
  // earlier file, a font conversion), an open menu, or a pass with its progress window.
  const bool busy = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                    (progress_ && progress_->isVisible());
  if (busy) {
    if (!pendingFileRetry_) {
      pendingFileRetry_ = new QTimer(this);
      pendingFileRetry_->setSingleShot(true);
      pendingFileRetry_->setInterval(kPendingFileRetryMs);
      connect(pendingFileRetry_, &QTimer::timeout, this, &MainWindow::OpenPendingFile);
    }
    pendingFileRetry_->start();
    return;
  }
  const QString path = std::exchange(pendingFile_, QString());
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  editor_->OpenGivenFile(QFile::encodeName(path).toStdString());
}

void MainWindow::OpenManual(const QStringList& candidates, const QString& title) {
  // One window per document, kept for the session so that its place and history survive closing.
  QPointer<HelpWindow>& window = helpWindows_[title];
  for (const QString& path : candidates) {
    if (!QFileInfo(path).isFile()) continue;
    if (!window) window = new HelpWindow(this);
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(title);
    if (window->CurrentFile() != path && !window->Open(path)) {
      ShowMessage("Error opening file!\r\n\r\n" + QFile::encodeName(path).toStdString() +
                      " could not be read.",
                  MessageButtons::kOk, MessageIcon::kWarning);
      return;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return;
  }
  std::string looked;
  for (const QString& path : candidates) looked += "\r\n" + QFile::encodeName(path).toStdString();
  ShowMessage(title.toStdString() + " is not installed with this program. Looked for:" + looked,
              MessageButtons::kOk, MessageIcon::kWarning);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!editor_->QueryClose()) {
    event->ignore();
    return;
  }
  StoreOnExit();
  event->accept();
}

void MainWindow::StoreOnExit() {
  // Window keys first, then the layout without the recent files, then the settings.
  const QRect inner = normalGeometry();
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect available = primary ? primary->availableGeometry() : QRect();
  WindowPlacement placement;
  placement.left = PixelsToTwips(inner.left() - available.left(), true);
  placement.top = PixelsToTwips(inner.top() - available.top(), false);
  placement.width = PixelsToTwips(inner.width(), true);
  placement.height = PixelsToTwips(inner.height(), false);
  WriteMainWindowPlacement(store_, placement);

  bands_->SetRecentFiles({});
  if (EnsureDataFolders(folders_)) bands_->SaveLayout(UserLayoutPath(folders_));
  SaveSettings(store_, editor_->CurrentSettings());
  // Settings are written only now: a store that cannot take them must say so, or the user finds
  // the old ones at the next start without knowing why.
  if (std::string error; !store_.Sync(&error))
    ShowMessage(error, MessageButtons::kOk, MessageIcon::kWarning);
}

}  // namespace quillane
