// The editor: the state the main window owns for the whole run (the set, the working lists, the
// current character, the active tab, the views, the settings) and the operations on it. It speaks
// to the window only through EditorUi, so every rule here runs and is tested without Qt.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commands/command_engine.h"
#include "display/view.h"
#include "editor/editor_recovery.h"
#include "editor/editor_ui.h"
#include "model/character_set.h"
#include "model/edit_history.h"
#include "model/file_io.h"
#include "model/settings.h"

namespace quillane {

enum class Tab { kCharacterEditor = 0, kCharacterSetEditor = 1, kDrawingImport = 2 };
inline constexpr int kTabCount = 3;

inline constexpr int kStartCharacter = 65;

// Whether a tool of the Draw, Translate or Tools bands does anything on `tab`. The commands run
// on the Character Editor only; Cleanup, Auto Shift and Auto Size also work on the whole set, and
// Cleanup and Centre Lines on the imported drawing.
bool CommandToolWorksOn(std::string_view toolId, Tab tab);

// "A 0x41 65": the combo item of a character code; codes without a printable glyph show a space.
std::string CharacterComboItem(int code);

class Editor {
 public:
  Editor(EditorUi& ui, Settings settings, std::string programFolder);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // ---- State ----
  const CharacterSet& Set() const { return set_; }
  CharacterSet& MutableSet() { return set_; }
  const EntityList& ActiveEntities() const { return active_; }
  EntityList& MutableActiveEntities() { return active_; }
  const EntityList& ImportEntities() const { return imported_; }
  EntityList& MutableImportEntities() { return imported_; }
  int CurrentCharacter() const { return currentCharacter_; }
  Tab ActiveTab() const { return activeTab_; }
  bool Started() const { return started_; }
  bool Changed() const { return changed_; }
  bool Closing() const { return closing_; }
  const std::string& CurrentFile() const { return currentFile_; }
  const Settings& CurrentSettings() const { return settings_; }
  Settings& MutableSettings() { return settings_; }
  View& ActiveView() { return views_[static_cast<std::size_t>(activeTab_)]; }
  View& ViewOf(Tab tab) { return views_[static_cast<std::size_t>(tab)]; }
  ViewToolState& ViewTools() { return viewTools_; }
  // On the Character Set Editor and Drawing Import tabs the viewport shows an overview: no width
  // lines, start markers or centre boxes.
  bool OverviewMode() const { return activeTab_ != Tab::kCharacterEditor; }
  const EditHistory& History() const { return history_; }
  // How many characters not shown keep a history to come back to.
  std::size_t KeptHistoryCount() const { return keptHistories_.size(); }
  std::string Title() const;
  EditorUi& Ui() { return ui_; }

  // ---- Start-up and close ----
  // Everything of the window's start that is the editor's: character 65, an empty set, the views,
  // the history, the status panes. Afterwards the editor is started.
  void Start();
  // The close's save prompt. False when the user cancelled or the save did not happen; the
  // window then stays open and stores nothing.
  bool QueryClose();

  // ---- The working list and the set ----
  void CommitActive();
  void LoadActive(int code);
  void SwitchChar(int code);
  // Empties every slot; the working list too, except on the Drawing Import tab.
  void ClearSet();
  void SetEditFlag();
  void ClearEditFlag();
  // The tab control was clicked (also for the tab already shown).
  void SwitchTab(Tab tab);
  // The sample sheet of the whole set into the working list.
  void BuildSetSample();

  // ---- Tools ----
  // A click on a menu item, toolbar tool or status pane: the tool's own action, then the command
  // engine. Recent-file entries ("RF" + position) only open their file.
  void DispatchTool(const std::string& toolId);
  // Starts the command the identifier names (on the Character Editor tab).
  void ExecuteTool(const std::string& toolId);
  // The engine that runs commands, previews and the viewports' pointer and key events.
  CommandEngine& Commands() { return *engine_; }
  CommandHost& Host() { return *host_; }

  // ---- Views of the active viewport ----
  void ZoomExtents();
  void ZoomCharacter();
  void Apply(const ViewResult& result);

  // ---- Files ----
  // The save prompt shared by New, Open, the font conversion and the close: false when cancelled.
  bool ConfirmDiscard();
  void New();
  void Open();
  bool Save();
  // True when the set was written to a set file. A name without an extension gets ".chr"; one
  // naming another font format (".lff", ".cxf", ".svg") exports the set in it instead.
  bool SaveAs();
  void OpenCharacterFile(const std::string& path);
  // A file from outside the menus (the command line, a later start): the save prompt, then open.
  void OpenGivenFile(const std::string& path);
  void OpenRecent(int position);
  // File > Convert True Type Font: the save prompt, then a new untitled set from a font.
  void ImportTrueTypeFont();
  // The font and resolution dialogs and the conversion itself: true when the set was replaced,
  // false when the user cancelled or the font could not be used (the set is then untouched).
  bool ConvertTrueTypeFont();
  // The font the conversion starts from: the last one chosen in this run.
  const FontChoice& TrueTypeFont() const { return trueTypeFont_; }
  // The Drawing Import tab's "Open": asks for a DXF drawing and loads it.
  void OpenDXF();
  // Reads the drawing off the user-interface thread behind a progress window with Cancel; a
  // cancelled, refused or failed read leaves the drawing shown before.
  void LoadDXFFile(const std::string& path);
  void AddRecentFile(const std::string& path);
  void RemoveRecentFile(const std::string& path);
  // Fonts of other programs: an import replaces the set as Open does and leaves it untitled; an
  // export writes the set and changes nothing else.
  void ImportFont();
  void ImportFontFile(const std::string& path);
  void ExportFont();
  // Writes the set in the font format the path's extension names; says how it went.
  bool ExportFontTo(const std::string& path);

  // ---- Status panes and the width box ----
  void ShowSnapStates();
  void ShowWidth();
  // Takes the width box's text as the current character's width: a changed width is one history
  // step and sets the changed flag; text that is not a number shows the width in force again.
  // Runs on Enter and on leaving the box, and before anything that would lose a typed width
  // (saving, closing, switching character or tab).
  void CommitWidthText();

  // ---- History: every edit of the working list ends with EndEdit ----
  bool ActiveEntitiesChanged() const;
  void RecordStep(int operationCode);
  // The usual end of an edit: a step (and the changed flag) when the list really changed, then a
  // redraw.
  void EndEdit(int operationCode);
  void Undo();
  void Redo();
  void UpdateButtonStates();

  // ---- Edit menu ----
  void Copy();
  void Cut();
  void Paste();
  void Delete();

  // ---- Set-wide tools, per tab ----
  void ScaleAll(const std::string& text);
  void ShearAll(const std::string& text);
  void Cleanup();
  // The selected closed outlines of the drawing (Character Editor or Drawing Import) become their
  // centre lines, one history step.
  void CentreLines();
  void AutoShift();
  void AutoSize();

  // ---- Autosave and recovery ----
  // Where this editor keeps its recovery copy; without a folder nothing is autosaved or offered.
  void UseRecoveryFolder(std::string folder, ProcessPort processes);
  // The autosave timer's tick: copies the set while it has unsaved changes, otherwise removes the
  // copy. A failure is reported in the status bar, never in a box that would stop the user.
  void AutosaveTick();
  // At start: offers each copy left by an editor that ended without closing, "Restore" or
  // "Discard". True when one was restored.
  bool OfferRecovery();
  const std::string& RecoveryFile() const { return recoveryFile_; }

 private:
  bool RestoreRecovery(const RecoveryCandidate& candidate);
  void RemoveRecoveryFile();
  // Keeps the file about to be replaced as NAME.bak; false (with `error`) when that failed.
  bool KeepBackupCopy(const std::string& path, std::string* error);
  using Action = std::function<void(Editor&)>;
  static const std::map<std::string, Action, std::less<>>& ToolActions();

  // A set read from a file takes the place of the current one: character 65, the views, a fresh
  // history. File name, title and changed flag are the caller's.
  void ReplaceSet(CharacterSet set);
  bool WriteTo(const std::string& path, bool reportFailure);
  void AfterWrite(const std::string& path);
  // Before a file is opened: a journal left by an interrupted save of it is finished or dropped
  // as the user says. False when the file must not be opened (the user closed the question, or
  // finishing failed).
  bool ResolveInterruptedSave(const std::string& path);
  // Save to the current file: when another program (or editor) changed the file since it was
  // opened or saved here, asks Overwrite / Save As / Cancel. The save's result.
  bool SaveChangedOnDisk();
  void ShowRecentFiles();
  // A command's picks and points name positions in the working list; before the list is replaced
  // (another character, tab, file or history step) the running command ends.
  void EndRunningCommand();
  // Forgets every history (the set was replaced) and starts one for what is shown.
  void ResetHistory();
  // A fresh history for what is shown; the other characters' histories stay.
  void StartHistory();
  // The shown character's history is put aside (when it holds anything to undo or redo) ...
  void KeepCharacterHistory();
  // ... and comes back when the character is shown again, unless the character has changed
  // outside it meanwhile.
  void ResumeCharacterHistory();
  void FitActiveView();
  void Restore(const HistoryStep& step);
  // After a set-wide tool: the sample sheet again, an unconditional step, the changed flag.
  void FinishSetEdit(int operationCode);
  void ForgetDeletedInfo();
  // The selection to the clipboard; how many entities went (none: says so under `verb`).
  std::size_t CopySelected(const std::string& verb);
  // Pans (or, for pieces larger than the view, fits) the view to pasted entities it does not
  // show; true when the view moved.
  bool ShowPasted(const EntityList& pasted);

  EditorUi& ui_;
  Settings settings_;
  std::string programFolder_;
  CharacterSet set_;
  EntityList active_;
  EntityList imported_;
  int currentCharacter_ = kStartCharacter;
  Tab activeTab_ = Tab::kCharacterEditor;
  bool started_ = false;
  bool changed_ = false;
  bool closing_ = false;
  std::string currentFile_;
  FileIdentity fileIdentity_;  // the current file as it was opened or last saved here
  std::string shownWidthText_;
  FontChoice trueTypeFont_;  // what ShowWidth last put into the width box
  std::array<View, kTabCount> views_;
  ViewToolState viewTools_;
  EditHistory history_;
  // The Character Editor's histories of the characters not shown, for the whole session; at most
  // one per character, each as deep as the history itself.
  std::map<int, EditHistory> keptHistories_;
  std::unique_ptr<CommandHost> host_;
  std::unique_ptr<CommandEngine> engine_;
  std::string recoveryFolder_;
  std::string recoveryFile_;  // this editor's copy, empty while there is none
  RecoveryLock recoveryLock_;
  ProcessPort processes_;
};

}  // namespace quillane
