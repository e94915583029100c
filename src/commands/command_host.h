// What the commands, the pointer handling and the selection need from the editor that runs them:
// the working list, the settings, the view, the history and the window. The editor implements it;
// tests use a small fake.
#pragma once

#include <string>

#include "commands/overlay.h"
#include "display/view.h"
#include "model/entity.h"
#include "model/settings.h"

namespace quillane {

// The six fields of the entity information band.
enum class InfoBox { kStart, kEnd, kCenter, kDelta, kLength, kAngle };

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // ---- State ----
  virtual EntityList& ActiveEntities() = 0;
  virtual Settings& CurrentSettings() = 0;
  // The view of the active tab's viewport (zoom, pan, units per pixel).
  virtual View& ActiveView() = 0;
  virtual ViewToolState& ViewTools() = 0;
  // 0 Character Editor, 1 Character Set Editor, 2 Drawing Import.
  virtual int ActiveTab() const = 0;
  // The current character's advance width (the W key, Scale's width option).
  virtual double CharacterWidth() const = 0;
  virtual void SetCharacterWidth(double width) = 0;

  // ---- History: one step per command run, labelled with its code ----
  virtual bool ActiveEntitiesChanged() = 0;
  virtual void RecordStep(int operationCode) = 0;
  virtual void SetEditFlag() = 0;

  // ---- Window ----
  // The command line's prompt; `commandRunning` false puts the character frame back.
  virtual void SetPrompt(const std::string& prompt, bool commandRunning) = 0;
  virtual void SetStatusMessage(const std::string& text) = 0;
  // The pointer position pane.
  virtual void SetPositionText(const std::string& text) = 0;
  virtual void SetEntityInfo(InfoBox box, const std::string& text) = 0;
  // "Delta" or "Radius".
  virtual void SetDeltaCaption(const std::string& caption) = 0;
  virtual void SetCursor(ViewCursor cursor) = 0;
  // The transient overlay of the active viewport: replaced as a whole, drawn over the picture.
  virtual void SetOverlay(Overlay overlay) = 0;
  // Redraw the active viewport's picture (requests before the redraw coalesce).
  virtual void Redraw() = 0;
  // Draws an entity just appended to the working list straight onto the active viewport's
  // picture in the Text colour, without redrawing the rest: a sketch stroke follows the pointer
  // at once however large the drawing is.
  virtual void DrawOnPicture(const Entity& entity) = 0;
  // Redraw once shortly after a pan ends.
  virtual void StartViewRefreshTimer() = 0;
  // The X key: fit the active list into the view.
  virtual void ZoomExtents() = 0;
  // The W key shows the new width in the width box.
  virtual void ShowWidth() = 0;
  // What a view operation asks for (redraw, message, pointer shape, warning). The default covers
  // all but the warning; an editor that shows warnings overrides it.
  virtual void ApplyViewResult(const ViewResult& result) {
    if (result.statusMessage) SetStatusMessage(*result.statusMessage);
    if (result.cursor != ViewCursor::kUnchanged) SetCursor(result.cursor);
    if (result.redraw) Redraw();
  }
};

}  // namespace quillane
