// The editor's main window: the three tabs with their frames and viewports, the tool bands, and
// the window's side of start-up and close. It is the editor's EditorUi.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "editor/editor.h"
#include "model/settings_folders.h"
#include "shell/printer_catalog.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QDialog;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace quillane {

class HelpWindow;
class SettingsStore;
class ToolBandBar;
class ViewportWidget;

class MainWindow : public QMainWindow, public EditorUi {
  Q_OBJECT

 public:
  // `store` holds the user's settings; `folders` the toolbar layout files; `programFolder` the
  // optional "charset.txt" and the manuals.
  MainWindow(SettingsStore& store, DataFolders folders, QString programFolder,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's start: placement, layout files, then the editor's own start; shows the window.
  void Start();

  Editor& editor() { return *editor_; }
  ToolBandBar& toolBands() { return *bands_; }
  QTabWidget* tabs() const { return tabs_; }
  ViewportWidget* viewport(int tab) const { return viewports_[static_cast<std::size_t>(tab)]; }
  QComboBox* characterCombo() const { return cmbChar_; }
  QLineEdit* widthBox() const { return txtWidth_; }
  QLineEdit* commandLine() const { return txtCMD_; }
  // A file named when the editor started or handed over by a later start: asks about unsaved
  // changes and opens it as File > Open does. While a dialog, a menu or a long pass is busy, the
  // file waits until it is done (the last one handed over wins).
  void OpenGivenFile(const QString& path);
  // The character picker, created on first use.
  QDialog* ShowCharacterPicker();

  // Replace the system's dialogs (tests answer from a script).
  using MessageHandler =
      std::function<MessageAnswer(const QString& text, MessageButtons, MessageIcon)>;
  using FileNameHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
  void SetMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
  void SetFileNameHandler(FileNameHandler handler) { fileNameHandler_ = std::move(handler); }
  // The installed printers the print preview offers (the system's unless replaced).
  void SetPrinterCatalog(PrinterCatalog printers) { printers_ = std::move(printers); }

  // ---- EditorUi ----
  void SetStatusText(StatusPane pane, const std::string& text) override;
  void SetPrompt(const std::string& prompt, bool commandRunning) override;
  void SetEntityInfo(InfoField field, const std::string& text) override;
  void SetUndoRedo(const std::string& undoCaption, bool undoEnabled, const std::string& redoCaption,
                   bool redoEnabled) override;
  void SetTitle(const std::string& title) override;
  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                            MessageIcon icon) override;
  std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
  std::optional<FontChoice> AskFont(const FontChoice& preset) override;
  std::optional<TraceChoice> AskCharacterResolution(
      const TraceChoice& initial,
      const std::function<EntityList(const TraceChoice&)>& preview) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void RequestRedraw() override;
  void DrawOnPicture(const Entity& entity) override;
  void ShowCurrentCharacter(int code) override;
  void SetWidthText(const std::string& text) override;
  std::string WidthText() override;
  void SetToolChecked(const std::string& toolId, bool checked) override;
  void SetRecentFiles(const std::vector<std::string>& paths) override;
  void SetDeltaCaption(const std::string& caption) override;
  void SetCursor(ViewCursor cursor) override;
  void SetOverlay(Overlay overlay) override;
  void StartViewRefreshTimer() override;
  void ShowProgress(const std::string& action, int value, int maximum) override;
  bool ShowCancellableProgress(const std::string& action, int value, int maximum) override;
  void HideProgress() override;
  void SetImportPath(const std::string& path) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Mouse, wheel and keys of the viewports, and the command line's keys, go to the editor.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowProgressWindow(const std::string& action, int value, int maximum, bool cancellable);
  QWidget* BuildCharacterEditorPage();
  QWidget* BuildCharacterSetPage();
  QWidget* BuildDrawingImportPage();
  ViewportWidget* AddViewport(QWidget* page, Tab tab);
  void OnTool(const std::string& toolId);
  bool ViewportEvent(int index, QEvent* event);
  bool CommandLineKey(QKeyEvent* event);
  void ShowPreferences();
  void ShowPrintPreview();
  void ShowExportText();
  void OnTabChanged(int index);
  // The Draw, Translate and Tools tools enabled on the tabs where they work.
  void EnableCommandTools();
  void ExportShortcuts();
  void ImportShortcuts();
  void ResetToolbars();
  // Shows the first of the files that exists in the help window titled `title`, or says where it
  // was looked for.
  void OpenManual(const QStringList& candidates, const QString& title);
  void OpenPendingFile();
  void StoreOnExit();
  // The recovery offer of a start, then the autosave timer the settings ask for.
  void StartAutosave();
  int TwipsToPixels(int twips, bool horizontal) const;
  int PixelsToTwips(int pixels, bool horizontal) const;

  SettingsStore& store_;
  DataFolders folders_;
  QString programFolder_;
  std::unique_ptr<Editor> editor_;
  ToolBandBar* bands_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<ViewportWidget*, kTabCount> viewports_{};
  QStackedWidget* characterBar_ = nullptr;  // the character frame, or the command line
  QLineEdit* txtWidth_ = nullptr;
  QComboBox* cmbChar_ = nullptr;
  QLineEdit* txtCMD_ = nullptr;
  QLineEdit* txtScale_ = nullptr;
  QLineEdit* txtShear_ = nullptr;
  QLabel* lblPath_ = nullptr;
  QProgressDialog* progress_ = nullptr;
  bool progressCancellable_ = false;
  QDialog* picker_ = nullptr;
  std::map<QString, QPointer<HelpWindow>> helpWindows_;
  QDialog* preferences_ = nullptr;
  QString pendingFile_;
  QTimer* pendingFileRetry_ = nullptr;
  QDialog* exportText_ = nullptr;
  class QTimer* viewRefresh_ = nullptr;
  class QTimer* autosave_ = nullptr;
  bool updatingCombo_ = false;
  MessageHandler messageHandler_;
  FileNameHandler fileNameHandler_;
  PrinterCatalog printers_ = SystemPrinters();
};

}  // namespace quillane
