// The editor as the command engine's host: the engine reads and changes the editor's working list,
// settings and view, and speaks to the window through the editor's EditorUi.
#pragma once

#include "commands/command_host.h"

namespace quillane {

class Editor;

class EditorCommandHost : public CommandHost {
 public:
  explicit EditorCommandHost(Editor& editor) : editor_(editor) {}

  EntityList& ActiveEntities() override;
  Settings& CurrentSettings() override;
  View& ActiveView() override;
  ViewToolState& ViewTools() override;
  int ActiveTab() const override;
  double CharacterWidth() const override;
  void SetCharacterWidth(double width) override;
  bool ActiveEntitiesChanged() override;
  void RecordStep(int operationCode) override;
  void SetEditFlag() override;
  void SetPrompt(const std::string& prompt, bool commandRunning) override;
  void SetStatusMessage(const std::string& text) override;
  void SetPositionText(const std::string& text) override;
  void SetEntityInfo(InfoBox box, const std::string& text) override;
  void SetDeltaCaption(const std::string& caption) override;
  void SetCursor(ViewCursor cursor) override;
  void SetOverlay(Overlay overlay) override;
  void Redraw() override;
  void DrawOnPicture(const Entity& entity) override;
  void StartViewRefreshTimer() override;
  void ZoomExtents() override;
  void ShowWidth() override;
  void ApplyViewResult(const ViewResult& result) override;

 private:
  Editor& editor_;
};

}  // namespace quillane
