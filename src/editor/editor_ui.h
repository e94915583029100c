// What the editor asks of its window: texts, prompts, questions, file names, the clipboard and
// redraws. The shell implements it with Qt; tests use a recording fake that answers from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "commands/overlay.h"
#include "display/view.h"

namespace quillane {

// The status-bar panes, in their order on the bar.
enum class StatusPane { kEdit, kPosition, kGridSnap, kObjectSnap, kPoints, kMessage };

// The six fields of the entity information band.
enum class InfoField { kStart, kEnd, kCenter, kDelta, kLength, kAngle };

// kRestoreDiscard answers kYes for "Restore", kNo for "Discard" and kCancel when closed unanswered.
// The named-button kinds answer kYes for their first button, kNo for the second and kCancel for
// Cancel or a box closed without an answer.
enum class MessageButtons {
  kOk,
  kYesNo,
  kYesNoCancel,
  kRestoreDiscard,         // "Restore", "Discard"
  kOverwriteSaveAsCancel,  // "Overwrite", "Save As", "Cancel"
  kFinishSaveKeepCancel,   // "Finish Save", "Keep File", "Cancel"
};
enum class MessageIcon { kInformation, kWarning, kCritical };
enum class MessageAnswer { kOk, kYes, kNo, kCancel };

struct FileDialogRequest {
  bool save = false;   // a save dialog asks before overwriting
  std::string title;   // e.g. "Open Quillane Character Set"
  std::string filter;  // "Name (*.chr)|*.chr|All Files (*.*)|*.*|"
};

// A font as a font dialog chooses it: the family, the style (when the dialog names one), the
// weight and slant, and the size in points.
struct FontChoice {
  std::string family = "Arial";
  std::string style;
  bool bold = false;
  bool italic = false;
  double pointSize = 20.25;

  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// How the conversion traces glyphs: the resolution its curves follow, and whether each glyph is
// reduced to its centre lines instead of keeping its outline. A resolution alone means outlines.
struct TraceChoice {
  TraceChoice(int resolutionValue = 50,
              bool centreLinesValue = false)  // NOLINT: a resolution is a choice
      : resolution(resolutionValue), centreLines(centreLinesValue) {}
  int resolution;
  bool centreLines;

  friend bool operator==(const TraceChoice&, const TraceChoice&) = default;
};

class EditorUi {
 public:
  virtual ~EditorUi() = default;

  virtual void SetStatusText(StatusPane pane, const std::string& text) = 0;
  // The command line's prompt; an empty prompt with `commandRunning` false shows the character
  // frame in its place.
  virtual void SetPrompt(const std::string& prompt, bool commandRunning) = 0;
  virtual void SetEntityInfo(InfoField field, const std::string& text) = 0;
  // "Delta" for a line, "Radius" for an arc.
  virtual void SetDeltaCaption(const std::string& caption) = 0;
  // The active viewport's pointer shape.
  virtual void SetCursor(ViewCursor cursor) = 0;
  // The active viewport's transient overlay, replacing the last one.
  virtual void SetOverlay(Overlay overlay) = 0;
  // Redraw once, shortly (a tenth of a second) after a pan ends.
  virtual void StartViewRefreshTimer() = 0;
  virtual void SetUndoRedo(const std::string& undoCaption, bool undoEnabled,
                           const std::string& redoCaption, bool redoEnabled) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // A message box titled with the version title.
  virtual MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                                    MessageIcon icon) = 0;
  // The chosen path, or nullopt when the user cancelled.
  virtual std::optional<std::string> AskFileName(const FileDialogRequest& request) = 0;
  // The installed scalable fonts, opened on `preset`; nullopt when the user cancelled.
  virtual std::optional<FontChoice> AskFont(const FontChoice& preset) = 0;
  // The "Character Resolution" dialog, 0..100, and the choice of outlines or centre lines,
  // starting at `initial`; nullopt on Cancel. `preview` traces the capital A (and an O beside it)
  // as a choice would, for the dialog's picture.
  virtual std::optional<TraceChoice> AskCharacterResolution(
      const TraceChoice& initial, const std::function<EntityList(const TraceChoice&)>& preview) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // Redraw the active viewport soon; several requests before the redraw give one redraw.
  virtual void RequestRedraw() = 0;
  // Draw an entity just added to the working list onto the active viewport's picture at once, in
  // the Text colour, without redrawing the rest of it.
  virtual void DrawOnPicture(const Entity& entity) = 0;
  // Select the character in the combo box without calling back into the editor.
  virtual void ShowCurrentCharacter(int code) = 0;
  virtual void SetWidthText(const std::string& text) = 0;
  // What the width box holds now, typed but perhaps not yet committed.
  virtual std::string WidthText() = 0;
  virtual void SetToolChecked(const std::string& toolId, bool checked) = 0;
  // The recent-files band: one entry per path, tool "RF" + position.
  virtual void SetRecentFiles(const std::vector<std::string>& paths) = 0;
  // A small progress window for long work; `value` runs from 0 to `maximum`. The window repaints
  // before returning.
  virtual void ShowProgress(const std::string& action, int value, int maximum) = 0;
  // The same window with a Cancel button, for work that can stop halfway and leave things as
  // they were; true once the user has pressed Cancel (the work then stops and hides it).
  virtual bool ShowCancellableProgress(const std::string& action, int value, int maximum) = 0;
  virtual void HideProgress() = 0;
  // The path of the drawing shown on the Drawing Import tab.
  virtual void SetImportPath(const std::string& path) = 0;
};

}  // namespace quillane
