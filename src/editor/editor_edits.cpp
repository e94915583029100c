// The editor's history, Edit menu and set-wide tools: each changes the working list or the set,
// then records a step when something really changed.
#include <algorithm>

#include "commands/entity_info.h"
#include "editor/editor.h"
#include "editor/set_edits.h"
#include "geometry/arc_fitting.h"
#include "geometry/list_edits.h"
#include "geometry/list_queries.h"
#include "model/clipboard_text.h"
#include "model/entity_list.h"
#include "model/numbers.h"
#include "processing/centre_line_selection.h"
#include "processing/cleanup.h"

namespace quillane {
namespace {

// Operation codes that label history steps.
constexpr int kCutCode = 50;
constexpr int kDeleteCode = 51;
constexpr int kPasteCode = 52;
constexpr int kCleanupCode = 53;
constexpr int kCentreLinesCode = 57;
constexpr int kShearCode = 67;
constexpr int kScaleCode = 83;
constexpr int kAutoShiftCode = 85;
constexpr int kAutoSizeCode = 86;

// Gives CopySelected both its go/no-go test and the number it reports.
std::size_t CountSelected(const EntityList& list) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; }));
}

// Also true for an empty string, since all_of over no characters holds, so an empty clipboard
// stops Paste before it deselects anything.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

// Compares the working list with the history's record for the active tab; EndEdit relies on this
// so an edit that left the list as it was adds no step.
bool Editor::ActiveEntitiesChanged() const {
  return history_.ActiveEntitiesChanged(static_cast<int>(activeTab_), active_);
}

// Reads the width from the slot of currentCharacter_, so that index must lie within the set even
// on tabs other than the Character Editor.
void Editor::RecordStep(int operationCode) {
  history_.RecordStep(static_cast<int>(activeTab_), operationCode, currentCharacter_, active_,
                      set_[static_cast<std::size_t>(currentCharacter_)].width, set_);
  UpdateButtonStates();
}

// The redraw happens whether or not a step was recorded.
void Editor::EndEdit(int operationCode) {
  if (ActiveEntitiesChanged()) {
    RecordStep(operationCode);
    SetEditFlag();
  }
  ui_.RequestRedraw();
}

void Editor::UpdateButtonStates() {
  const HistoryButtonStates states = UndoRedoButtonStates(history_);
  ui_.SetUndoRedo(states.undoCaption, states.undoEnabled, states.redoCaption, states.redoEnabled);
}

void Editor::Restore(const HistoryStep& step) {
  // Character Editor steps bring back the character, its list and its width; other steps bring
  // back the whole set when they carry one, and Drawing Import steps also bring back the list.
  if (step.tab == static_cast<int>(Tab::kCharacterEditor)) {
    currentCharacter_ = step.character;
    active_ = step.entities;
    // currentCharacter_ is assigned first so the width lands in the restored character's slot.
    set_[static_cast<std::size_t>(currentCharacter_)].width = step.width;
    ui_.ShowCurrentCharacter(currentCharacter_);
    ShowWidth();
  } else {
    if (step.set) set_ = *step.set;
    if (step.tab == static_cast<int>(Tab::kDrawingImport)) active_ = step.entities;
    // The Set Editor's working list is the sample sheet, so it is rebuilt from the restored set
    // rather than taken from the step.
    if (activeTab_ == Tab::kCharacterSetEditor) BuildSetSample();
    ShowWidth();
  }
  UpdateButtonStates();
  ui_.RequestRedraw();
}

void Editor::Undo() {
  EndRunningCommand();
  // With nothing to undo the optional is empty and the editor stays as it was.
  if (const std::optional<HistoryStep> step = history_.Undo()) Restore(*step);
}

void Editor::Redo() {
  EndRunningCommand();
  if (const std::optional<HistoryStep> step = history_.Redo()) Restore(*step);
}

void Editor::Copy() {
  if (const std::size_t copied = CopySelected("Copy"); copied > 0)
    ui_.SetStatusText(StatusPane::kMessage, "Copied " + Counted(copied, "entity", "entities"));
}

void Editor::Cut() {
  // Nothing selected returns here, before any deletion, leaving both the list and the clipboard
  // untouched.
  const std::size_t cut = CopySelected("Cut");
  if (cut == 0) return;
  DeleteSelected(active_);
  ui_.SetStatusText(StatusPane::kMessage, "Cut " + Counted(cut, "entity", "entities"));
  ForgetDeletedInfo();
  EndEdit(kCutCode);
}

std::size_t Editor::CopySelected(const std::string& verb) {
  const std::size_t selected = CountSelected(active_);
  if (selected == 0) {
    // The clipboard keeps what it held: copying nothing over it would only lose that.
    ui_.SetStatusText(StatusPane::kMessage, verb + ": select the entities first");
    return 0;
  }
  ui_.SetClipboardText(FormatClipboardText(active_));
  return selected;
}

void Editor::Delete() {
  // The size comparison is the only sign that anything was deleted; EndEdit still runs and records
  // no step when nothing went.
  const std::size_t before = active_.size();
  DeleteSelected(active_);
  if (active_.size() != before) ForgetDeletedInfo();
  EndEdit(kDeleteCode);
}

void Editor::ForgetDeletedInfo() {
  // The band may describe an entity that is gone now.
  ClearEntityInfo(*host_);
}

void Editor::Paste() {
  const std::string text = ui_.ClipboardText();
  if (IsBlank(text)) {
    ui_.SetStatusText(StatusPane::kMessage, "Paste: the clipboard holds no entities");
    return;
  }
  // Pasted entities are appended after the existing ones, so positions already in the list stay
  // valid.
  DeselectAll(active_);
  const ClipboardReading reading = ParseClipboardText(text, NextChainNumber(active_));
  active_.insert(active_.end(), reading.entities.begin(), reading.entities.end());
  std::string message = "Pasted " + Counted(reading.entities.size(), "entity", "entities");
  // ShowPasted is skipped for an empty result, so it never takes the extents of an empty list.
  if (!reading.entities.empty() && ShowPasted(reading.entities))
    message += reading.entities.size() == 1 ? "; the view moved to show it"
                                            : "; the view moved to show them";
  // Text that is not geometry is never silently dropped: say how much of it was left out.
  if (const std::size_t ignored = reading.IgnoredLines(); ignored > 0)
    message += "; " + Counted(ignored, "line", "lines") + " of the clipboard could not be pasted";
  ui_.SetStatusText(StatusPane::kMessage, message);
  EndEdit(kPasteCode);
}

bool Editor::ShowPasted(const EntityList& pasted) {
  View& view = ActiveView();
  const Box box = ListExtents(pasted);
  const double left = view.Left();
  // Top() is used as the lower edge, with y growing upward from it. Example: a view at left 0,
  // bottom 0, 100 by 100, and a box spanning x 10 to 120 is not inside.
  const double bottom = view.Top();
  const bool inside = box.min.x >= left && box.max.x <= left + view.Width() &&
                      box.min.y >= bottom && box.max.y <= bottom + view.Height();
  if (inside) return false;
  // Pasted geometry the user cannot see would look like a paste that did nothing. The view keeps
  // its scale when the pieces fit; larger ones are fitted.
  const double width = box.max.x - box.min.x;
  const double height = box.max.y - box.min.y;
  // The box must fit in both directions to keep the scale. A box from x 150 to 170 (width 20) is
  // panned to centre 160; a box 110 wide is zoomed to fit instead.
  if (width <= view.Width() && height <= view.Height()) {
    Apply(PanTo(view, (box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0));
  } else {
    Apply(ZoomWindowExtents(view, box));
  }
  return true;
}

// Set-wide tools change set_ rather than the working list, which ActiveEntitiesChanged would miss,
// so the step is unconditional; on the Set Editor tab the sample is rebuilt first so the step
// records the new sheet.
void Editor::FinishSetEdit(int operationCode) {
  if (activeTab_ == Tab::kCharacterSetEditor) BuildSetSample();
  ShowWidth();
  RecordStep(operationCode);
  SetEditFlag();
  ui_.RequestRedraw();
}

void Editor::ScaleAll(const std::string& text) {
  const std::optional<ScaleFactors> factors = ParseScaleText(text);
  // Text that does not parse changes nothing and records no step.
  if (!factors) return;
  const ArcFitSettings fitting{static_cast<double>(settings_.general.arcFitTolerance),
                               static_cast<double>(settings_.general.colinearTolerance)};
  const ShearResult result = quillane::ScaleAll(set_, *factors, fitting);
  FinishSetEdit(kScaleCode);
  // The warning box comes after the step is recorded, so the scaled set is already undoable while
  // the box is shown.
  if (const std::string warning = KeptArcsWarning(result, "scale"); !warning.empty())
    ui_.ShowMessage(warning, MessageButtons::kOk, MessageIcon::kWarning);
}

void Editor::ShearAll(const std::string& text) {
  std::size_t position = 1;
  const double amount = ReadNumber(text, position);
  // A zero amount, including text that reads as zero, returns without a step.
  if (amount == 0.0) return;
  const ArcFitSettings fitting{static_cast<double>(settings_.general.arcFitTolerance),
                               static_cast<double>(settings_.general.colinearTolerance)};
  const ShearResult result = quillane::ShearAll(set_, amount, fitting);
  FinishSetEdit(kShearCode);
  if (const std::string warning = ShearKeptWarning(result); !warning.empty())
    ui_.ShowMessage(warning, MessageButtons::kOk, MessageIcon::kWarning);
}

void Editor::Cleanup() {
  const CleanupOptions options = CleanupOptionsFrom(settings_);
  // The Character Editor and Drawing Import tabs clean their working list; the Set Editor tab
  // cleans every slot of the set.
  if (activeTab_ != Tab::kCharacterSetEditor) {
    const CleanupResult result = CleanupCharacter(active_, options);
    ui_.SetStatusText(StatusPane::kMessage, result.message);
    for (const std::string& error : result.errors)
      ui_.ShowMessage(error, MessageButtons::kOk, MessageIcon::kWarning);
    EndEdit(kCleanupCode);
    return;
  }
  std::size_t removed = 0;
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    // Progress runs from 0 to kCharacterCount - 1, one tick per slot.
    ui_.ShowProgress("Cleaning up character set", static_cast<int>(code),
                     static_cast<int>(kCharacterCount - 1));
    removed += CleanupCharacter(set_[code].entities, options).removed;
  }
  ui_.HideProgress();
  // A step is recorded even when no entity was removed.
  FinishSetEdit(kCleanupCode);
  ui_.ShowMessage("Character set cleanup completed, \r\n" +
                      (removed == 1 ? std::string("1 entity was removed")
                                    : std::to_string(removed) + " entities were removed"),
                  MessageButtons::kOk, MessageIcon::kInformation);
}

void Editor::CentreLines() {
  // On the Set Editor tab there is no message and no step.
  if (activeTab_ == Tab::kCharacterSetEditor) return;
  const CentreLineReplacement result = ReplaceSelectedLoopsByCentreLines(active_);
  std::string message;
  if (result.loops == 0) {
    message = "Centre Lines: select the closed outline to reduce to its centre lines first.";
  } else {
    message = "Centre Lines: " + std::to_string(result.loops) +
              (result.loops == 1 ? " closed outline became " : " closed outlines became ") +
              std::to_string(result.strokes) + (result.strokes == 1 ? " stroke." : " strokes.");
  }
  // The note on unclosed entities is appended after either message, so it can follow the "select
  // first" hint.
  if (result.leftOpen > 0) {
    message +=
        " " + std::to_string(result.leftOpen) +
        (result.leftOpen == 1 ? " selected entity closes no outline and was left as it was."
                              : " selected entities close no outline and were left as they were.");
  }
  ui_.SetStatusText(StatusPane::kMessage, message);
  EndEdit(kCentreLinesCode);
}

void Editor::AutoShift() {
  // Shifting uses the left padding and sizing the right; on the Drawing Import tab neither tool
  // does anything.
  const double padding = settings_.general.characterLeftPadding;
  if (activeTab_ == Tab::kCharacterEditor) {
    // The view takes the extents AutoShiftCharacter returns before the step is recorded.
    ActiveView().SetViewExtents(AutoShiftCharacter(active_, padding));
    EndEdit(kAutoShiftCode);
  } else if (activeTab_ == Tab::kCharacterSetEditor) {
    AutoShiftAll(set_, padding);
    FinishSetEdit(kAutoShiftCode);
  }
}

void Editor::AutoSize() {
  const double padding = settings_.general.characterRightPadding;
  if (activeTab_ == Tab::kCharacterEditor) {
    Character& slot = set_[static_cast<std::size_t>(currentCharacter_)];
    const double width = AutoSizeWidth(active_, padding);
    // Only the width changes here, and the list comparison in EndEdit would not see that, so the
    // step is recorded directly when the value differs exactly.
    const bool changed = width != slot.width;
    slot.width = width;
    ShowWidth();
    if (changed) {
      RecordStep(kAutoSizeCode);
      SetEditFlag();
    }
    // The redraw happens even when the width was already right.
    ui_.RequestRedraw();
  } else if (activeTab_ == Tab::kCharacterSetEditor) {
    AutoSizeAll(set_, padding);
    FinishSetEdit(kAutoSizeCode);
  }
}

}  // namespace quillane
