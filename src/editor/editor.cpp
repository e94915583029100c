// The editor's state moves: start-up, close, character and tab switches, the working list.
#include "editor/editor.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "commands/entity_info.h"
#include "display/set_sample.h"
#include "editor/editor_host.h"
#include "geometry/list_queries.h"
#include "model/entity_list.h"
#include "model/numbers.h"
#include "model/version.h"

namespace quillane {
namespace {

constexpr const char* kWidthTextPattern = "##0.0##";
// The history label of a width typed into the width box.
constexpr int kCharacterWidthCode = 87;

bool HasOwnGlyph(int code) {
  return (code >= 33 && code <= 127) || (code >= 161 && code <= 255);
}

std::string OnOff(const char* what, bool on) {
  return std::string(what) + (on ? " ON" : " OFF");
}

}  // namespace

std::string CharacterComboItem(int code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string item(1, HasOwnGlyph(code) ? static_cast<char>(code) : ' ');
  item += " 0x";
  item += kHex[(code >> 4) & 0xF];
  item += kHex[code & 0xF];
  item += ' ';
  item += std::to_string(code);
  return item;
}

Editor::Editor(EditorUi& ui, Settings settings, std::string programFolder)
    : ui_(ui),
      settings_(std::move(settings)),
      programFolder_(std::move(programFolder)),
      host_(std::make_unique<EditorCommandHost>(*this)),
      engine_(std::make_unique<CommandEngine>(*host_)) {}

Editor::~Editor() = default;

void Editor::ExecuteTool(const std::string& toolId) {
  engine_->ExecuteTool(toolId);
}

std::string Editor::Title() const {
  return VersionTitle() + " - " + (currentFile_.empty() ? std::string("Untitled") : currentFile_);
}

void Editor::Start() {
  ui_.SetToolChecked("miGridOn", settings_.general.gridOn);
  for (InfoField field : {InfoField::kStart, InfoField::kEnd, InfoField::kCenter, InfoField::kDelta,
                          InfoField::kLength, InfoField::kAngle})
    ui_.SetEntityInfo(field, "");
  currentCharacter_ = kStartCharacter;
  ui_.ShowCurrentCharacter(currentCharacter_);
  ui_.SetTitle(Title());

  // A 20-unit-wide window with the viewport's aspect, centred on the origin below.
  View& view = ViewOf(Tab::kCharacterEditor);
  const double aspect = view.PixelWidth() > 0 && view.PixelHeight() > 0
                            ? static_cast<double>(view.PixelWidth()) / view.PixelHeight()
                            : 1.0;
  view.SetWindow(-10.0f, -10.0f, 20.0f, static_cast<float>(20.0 / aspect));
  ShowRecentFiles();

  ResetHistory();
  ClearEditFlag();
  set_ = CharacterSet{};
  active_.clear();
  ShowWidth();

  activeTab_ = Tab::kCharacterEditor;
  started_ = true;
  CenterView(view, 0.0, 0.0);
  ui_.RequestRedraw();
  ShowSnapStates();
  engine_->SetCommand("");
}

bool Editor::QueryClose() {
  if (!ConfirmDiscard()) return false;
  closing_ = true;
  // Saved or let go on purpose: nothing is left to recover.
  RemoveRecoveryFile();
  recoveryLock_.Release();
  return true;
}

void Editor::CommitActive() {
  set_[static_cast<std::size_t>(currentCharacter_)].entities = active_;
}

void Editor::LoadActive(int code) {
  active_ = set_[static_cast<std::size_t>(code & 0xFF)].entities;
}

void Editor::EndRunningCommand() {
  if (engine_->State().commandActive) engine_->EndCommand();
}

void Editor::SwitchChar(int code) {
  if (!started_ || code < 0 || code >= static_cast<int>(kCharacterCount)) return;
  CommitWidthText();
  EndRunningCommand();
  if (code != currentCharacter_) {
    // The band and the message describe the character being left.
    ClearEntityInfo(*host_);
    ui_.SetStatusText(StatusPane::kMessage, "");
  }
  if (activeTab_ == Tab::kCharacterEditor) {
    if (code != currentCharacter_) {
      DeselectAll(active_);
      CommitActive();
    }
    KeepCharacterHistory();
    LoadActive(code);
  }
  currentCharacter_ = code;
  ShowWidth();
  ui_.RequestRedraw();
  if (activeTab_ == Tab::kCharacterEditor) {
    ResumeCharacterHistory();
  } else {
    StartHistory();
  }
}

void Editor::ClearSet() {
  quillane::ClearSet(set_);
  if (activeTab_ != Tab::kDrawingImport) active_.clear();
}

void Editor::SetEditFlag() {
  changed_ = true;
  ui_.SetStatusText(StatusPane::kEdit, "EDIT");
}

void Editor::ClearEditFlag() {
  changed_ = false;
  RemoveRecoveryFile();
  ui_.SetStatusText(StatusPane::kEdit, "");
}

void Editor::BuildSetSample() {
  active_ = quillane::BuildSetSample(set_, programFolder_);
}

void Editor::SwitchTab(Tab tab) {
  if (!started_) return;
  CommitWidthText();
  EndRunningCommand();
  if (activeTab_ == Tab::kCharacterEditor) KeepCharacterHistory();
  if (tab != activeTab_) {
    // Out of the working list, as the tab that is being left owns it.
    if (activeTab_ == Tab::kCharacterEditor) {
      CommitActive();
    } else if (activeTab_ == Tab::kDrawingImport) {
      imported_ = active_;
    }
    activeTab_ = tab;
    switch (tab) {
      case Tab::kCharacterEditor:
        LoadActive(currentCharacter_);
        break;
      case Tab::kCharacterSetEditor:
        BuildSetSample();
        break;
      case Tab::kDrawingImport:
        active_ = imported_;
        break;
    }
    FitActiveView();
  }
  activeTab_ = tab;
  // Set-wide edits and their Undo on the other tabs change widths behind the box's back.
  ShowWidth();
  if (activeTab_ == Tab::kCharacterEditor) {
    ResumeCharacterHistory();
  } else {
    StartHistory();
  }
}

void Editor::FitActiveView() {
  if (activeTab_ == Tab::kCharacterEditor) {
    ZoomCharacter();
  } else {
    ZoomExtents();
  }
}

void Editor::ZoomExtents() {
  Apply(ZoomWindowExtents(ActiveView(), ListExtents(active_)));
}

void Editor::ZoomCharacter() {
  const double width = set_[static_cast<std::size_t>(currentCharacter_)].width;
  Apply(ZoomWindowCharacter(ActiveView(), ListExtents(active_), width));
}

void Editor::Apply(const ViewResult& result) {
  if (result.statusMessage) ui_.SetStatusText(StatusPane::kMessage, *result.statusMessage);
  if (result.cursor != ViewCursor::kUnchanged) ui_.SetCursor(result.cursor);
  if (!result.warning.empty())
    ui_.ShowMessage(result.warning, MessageButtons::kOk, MessageIcon::kWarning);
  if (result.redraw) ui_.RequestRedraw();
}

namespace {

// A width box's text as a number: the whole text must be one decimal number, so "abc" or "12abc"
// are not silently read as 0 or 12.
std::optional<double> WidthFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

void Editor::CommitWidthText() {
  if (!started_) return;
  const std::string text = ui_.WidthText();
  // Only what the user typed is taken: the text the editor showed itself says nothing new, and
  // taking it back could only ever write an old width over a newer one.
  if (text == shownWidthText_) return;
  Character& slot = set_[static_cast<std::size_t>(currentCharacter_)];
  const std::optional<double> typed = WidthFromText(text);
  if (typed && *typed != slot.width) {
    slot.width = *typed;
    // The step keeps the new width, so Undo brings the old one back.
    RecordStep(kCharacterWidthCode);
    SetEditFlag();
    ui_.RequestRedraw();
  }
  // Also normalises what was typed ("5." shows "5.0"; "abc" shows the width in force).
  ShowWidth();
}

void Editor::ShowWidth() {
  shownWidthText_ =
      FormatNumber(set_[static_cast<std::size_t>(currentCharacter_)].width, kWidthTextPattern);
  ui_.SetWidthText(shownWidthText_);
}

void Editor::ResetHistory() {
  keptHistories_.clear();
  StartHistory();
}

void Editor::StartHistory() {
  history_.Reset();
  RecordStep(0);
}

void Editor::KeepCharacterHistory() {
  // Only a history with something to undo or redo is worth its memory; the others start afresh.
  if (history_.Size() > 1) {
    keptHistories_.insert_or_assign(currentCharacter_, std::move(history_));
  } else {
    keptHistories_.erase(currentCharacter_);
  }
  history_ = EditHistory{};
}

void Editor::ResumeCharacterHistory() {
  const auto found = keptHistories_.find(currentCharacter_);
  if (found != keptHistories_.end()) {
    EditHistory kept = std::move(found->second);
    keptHistories_.erase(found);
    // A set-wide edit (or its Undo) on another tab may have changed the character since: its old
    // steps would then undo to states that never followed each other, so they are dropped.
    const HistoryStep* step = kept.Current();
    const Character& slot = set_[static_cast<std::size_t>(currentCharacter_)];
    if (step != nullptr && step->tab == kHistoryCharacterTab &&
        step->character == currentCharacter_ && step->width == slot.width &&
        !kept.ActiveEntitiesChanged(kHistoryCharacterTab, active_)) {
      history_ = std::move(kept);
      UpdateButtonStates();
      return;
    }
  }
  StartHistory();
}

void Editor::ShowSnapStates() {
  ui_.SetStatusText(StatusPane::kGridSnap, OnOff("Grid Snap", settings_.general.snapOn));
  ui_.SetStatusText(StatusPane::kObjectSnap, OnOff("Object Snap", settings_.general.objectSnapOn));
  ui_.SetStatusText(StatusPane::kPoints, OnOff("Show Points", settings_.general.showAllPoints));
}

}  // namespace quillane
