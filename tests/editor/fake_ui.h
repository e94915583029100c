// A recording EditorUi: keeps what the editor showed and answers questions from a script.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_ui.h"

namespace quillane {

// Each setter stores its latest value in a public field, and each question pops the front of its
// own deque, so a test fills the deques before acting on the editor and reads the fields
// afterwards.
class FakeUi : public EditorUi {
 public:
  // Scripted answers, used in order; an unscripted question is answered Cancel / cancelled.
  std::deque<MessageAnswer> answers;
  // A queued std::nullopt cancels the file dialog, just as an empty queue does, and each question
  // consumes one entry whatever it holds.
  std::deque<std::optional<std::string>> fileNames;
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<TraceChoice>> resolutions;

  // What was shown.
  std::map<StatusPane, std::string> panes;
  std::map<InfoField, std::string> info;
  std::vector<std::string> messages;
  std::vector<FileDialogRequest> dialogs;
  std::vector<FontChoice> fontPresets;  // what each font dialog opened on
  // Only initial.resolution is kept from each resolution question, not the whole TraceChoice.
  std::vector<int> resolutionPresets;
  EntityList resolutionPreview;  // the preview at the answered resolution
  std::string prompt;
  bool commandRunning = false;
  std::string undoCaption, redoCaption;
  std::string title;
  std::string clipboard;
  int redraws = 0;
  // Appended to and never cleared here, so it gathers every entity drawn since the test began.
  EntityList drawnOnPicture;  // entities drawn at once, without a redraw
  // Stays -1 until ShowCurrentCharacter is called.
  int shownCharacter = -1;
  std::string widthText;
  std::map<std::string, bool> checked;
  std::vector<std::string> recentFiles;

  void SetStatusText(StatusPane pane, const std::string& text) override { panes[pane] = text; }
  void SetPrompt(const std::string& p, bool running) override {
    prompt = p;
    commandRunning = running;
  }
  void SetEntityInfo(InfoField field, const std::string& text) override { info[field] = text; }
  void SetDeltaCaption(const std::string& caption) override { deltaCaption = caption; }
  void SetCursor(ViewCursor c) override { cursor = c; }
  void SetOverlay(Overlay o) override { overlay = std::move(o); }
  void StartViewRefreshTimer() override { ++refreshTimers; }
  // The two enable flags are dropped; only the captions are recorded.
  void SetUndoRedo(const std::string& undo, bool, const std::string& redo, bool) override {
    undoCaption = undo;
    redoCaption = redo;
  }
  void SetTitle(const std::string& t) override { title = t; }
  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon) override {
    messages.push_back(text);
    // An OK-only message returns kOk without consuming a scripted answer, so the queue lines up
    // only with messages that offer a choice.
    if (buttons == MessageButtons::kOk) return MessageAnswer::kOk;
    if (answers.empty()) return MessageAnswer::kCancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> AskFileName(const FileDialogRequest& request) override {
    // The request is recorded before the queue is checked, so a cancelled dialog still shows up in
    // dialogs.
    dialogs.push_back(request);
    if (fileNames.empty()) return std::nullopt;
    auto name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  std::optional<FontChoice> AskFont(const FontChoice& preset) override {
    fontPresets.push_back(preset);
    if (fonts.empty()) return std::nullopt;
    auto font = fonts.front();
    fonts.pop_front();
    return font;
  }
  std::optional<TraceChoice> AskCharacterResolution(
      const TraceChoice& initial,
      const std::function<EntityList(const TraceChoice&)>& preview) override {
    resolutionPresets.push_back(initial.resolution);
    if (resolutions.empty()) return std::nullopt;
    auto answer = resolutions.front();
    resolutions.pop_front();
    // The preview runs only for a non-empty answer; a scripted cancel leaves resolutionPreview as
    // the previous question set it.
    if (answer) resolutionPreview = preview(*answer);
    return answer;
  }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void RequestRedraw() override { ++redraws; }
  void DrawOnPicture(const Entity& e) override { drawnOnPicture.push_back(e); }
  void ShowCurrentCharacter(int code) override { shownCharacter = code; }
  void SetWidthText(const std::string& text) override { widthText = text; }
  // Returns whatever widthText holds, so a test can assign it directly to act as text typed into
  // the width box.
  std::string WidthText() override { return widthText; }
  void SetToolChecked(const std::string& id, bool on) override { checked[id] = on; }
  void SetRecentFiles(const std::vector<std::string>& paths) override { recentFiles = paths; }
  void ShowProgress(const std::string& action, int value, int maximum) override {
    progressAction = action;
    progressValue = value;
    progressMaximum = maximum;
  }
  // Answers Cancel once the work has reported `cancelAtProgress` steps (never when negative).
  bool ShowCancellableProgress(const std::string& action, int value, int maximum) override {
    ShowProgress(action, value, maximum);
    ++progressReports;
    // With cancelAtProgress 3, the first two reports return false and the third returns true.
    // Because progressReports is never reset, every later report, even in a new run, also returns
    // true.
    return cancelAtProgress >= 0 && progressReports >= cancelAtProgress;
  }
  // Only the action is cleared; progressValue and progressMaximum keep their last numbers.
  void HideProgress() override { progressAction.clear(); }
  void SetImportPath(const std::string& path) override { importPath = path; }
  std::string importPath;
  int progressReports = 0;
  int cancelAtProgress = -1;

  std::string deltaCaption;
  ViewCursor cursor = ViewCursor::kDefault;
  Overlay overlay;
  int refreshTimers = 0;
  std::string progressAction;
  // Both stay -1 until the first ShowProgress or ShowCancellableProgress call.
  int progressValue = -1;
  int progressMaximum = -1;
};

}  // namespace quillane
