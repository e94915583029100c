// Forwarding from the command engine to the editor and its window.
#include "editor/editor_host.h"

#include "editor/editor.h"

namespace quillane {
namespace {

// FieldOf maps each InfoBox to the InfoField of the same name, since the engine and the window
// name the entity-info boxes with separate enums; a value that no case names falls through to
// kStart.
InfoField FieldOf(InfoBox box) {
  switch (box) {
    case InfoBox::kStart:
      return InfoField::kStart;
    case InfoBox::kEnd:
      return InfoField::kEnd;
    case InfoBox::kCenter:
      return InfoField::kCenter;
    case InfoBox::kDelta:
      return InfoField::kDelta;
    case InfoBox::kLength:
      return InfoField::kLength;
    case InfoBox::kAngle:
      return InfoField::kAngle;
  }
  return InfoField::kStart;
}

}  // namespace

// Each accessor returns a reference into the editor's own state, so whatever the engine changes
// through it changes the editor directly, with no copy to write back.
EntityList& EditorCommandHost::ActiveEntities() {
  return editor_.MutableActiveEntities();
}
Settings& EditorCommandHost::CurrentSettings() {
  return editor_.MutableSettings();
}
View& EditorCommandHost::ActiveView() {
  return editor_.ActiveView();
}
ViewToolState& EditorCommandHost::ViewTools() {
  return editor_.ViewTools();
}
int EditorCommandHost::ActiveTab() const {
  return static_cast<int>(editor_.ActiveTab());
}

// The width is read from the set entry at the editor's current character, the same entry
// SetCharacterWidth writes.
double EditorCommandHost::CharacterWidth() const {
  return editor_.Set()[static_cast<std::size_t>(editor_.CurrentCharacter())].width;
}

// Only the width is written: marking the set as edited and recording an undo step are left to the
// engine's own SetEditFlag and RecordStep calls.
void EditorCommandHost::SetCharacterWidth(double width) {
  editor_.MutableSet()[static_cast<std::size_t>(editor_.CurrentCharacter())].width = width;
}

bool EditorCommandHost::ActiveEntitiesChanged() {
  return editor_.ActiveEntitiesChanged();
}
void EditorCommandHost::RecordStep(int operationCode) {
  editor_.RecordStep(operationCode);
}
void EditorCommandHost::SetEditFlag() {
  editor_.SetEditFlag();
}

void EditorCommandHost::SetPrompt(const std::string& prompt, bool commandRunning) {
  editor_.Ui().SetPrompt(prompt, commandRunning);
}

// Status text goes to one of two panes: free messages to kMessage, pointer coordinates to
// kPosition.
void EditorCommandHost::SetStatusMessage(const std::string& text) {
  editor_.Ui().SetStatusText(StatusPane::kMessage, text);
}

void EditorCommandHost::SetPositionText(const std::string& text) {
  editor_.Ui().SetStatusText(StatusPane::kPosition, text);
}

// The engine's box is translated to the window's field before the text is shown.
void EditorCommandHost::SetEntityInfo(InfoBox box, const std::string& text) {
  editor_.Ui().SetEntityInfo(FieldOf(box), text);
}

void EditorCommandHost::SetDeltaCaption(const std::string& caption) {
  editor_.Ui().SetDeltaCaption(caption);
}

void EditorCommandHost::SetCursor(ViewCursor cursor) {
  editor_.Ui().SetCursor(cursor);
}
void EditorCommandHost::SetOverlay(Overlay overlay) {
  editor_.Ui().SetOverlay(std::move(overlay));
}
void EditorCommandHost::Redraw() {
  editor_.Ui().RequestRedraw();
}
void EditorCommandHost::DrawOnPicture(const Entity& entity) {
  editor_.Ui().DrawOnPicture(entity);
}
void EditorCommandHost::StartViewRefreshTimer() {
  editor_.Ui().StartViewRefreshTimer();
}
void EditorCommandHost::ZoomExtents() {
  editor_.ZoomExtents();
}
void EditorCommandHost::ShowWidth() {
  editor_.ShowWidth();
}
void EditorCommandHost::ApplyViewResult(const ViewResult& result) {
  editor_.Apply(result);
}

}  // namespace quillane
