// The command engine the editor owns: it starts commands from tool identifiers, hands them points
// and options, ends them with one history step per run, and turns the viewports' pointer and key
// events into commands, previews, pans, zoom windows and selections.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "commands/command.h"
#include "commands/command_host.h"
#include "commands/command_line.h"
#include "commands/command_state.h"
#include "commands/command_table.h"
#include "commands/pointer_events.h"

namespace quillane {

class CommandEngine {
 public:
  explicit CommandEngine(CommandHost& host);
  // A table other than the standard one (tests register their own commands).
  CommandEngine(CommandHost& host, CommandTable table);
  ~CommandEngine();
  CommandEngine(const CommandEngine&) = delete;
  CommandEngine& operator=(const CommandEngine&) = delete;

  // ---- What commands read and change ----
  CommandHost& Host() const { return host_; }
  const CommandState& State() const { return state_; }
  CommandState& MutableState() { return state_; }
  EntityList& Entities() const { return host_.ActiveEntities(); }
  GeneralSettings& General() const { return host_.CurrentSettings().general; }
  double UnitsPerPixel() const { return host_.ActiveView().UnitsPerPixel(); }

  // ---- Starting, driving and ending commands ----
  // Tool clicks on the Character Editor tab: starts the command the identifier names (ending a
  // running one first) or runs an immediate tool. Remembers the identifier for the right-click
  // repeat, whatever tool it is.
  void ExecuteTool(std::string_view toolId);
  // Shows a prompt in the command line; the empty prompt locks it.
  void SetCommand(std::string_view prompt);
  // The running command's prompt for its current state.
  void PromptCommand();
  // A point for the running command: from the mouse (snapped here) or typed (used as it is).
  void CommandPoint(float x, float y, int shift, bool typed);
  // An option word (upper case, trimmed) for the running command; true when it took it.
  bool CommandOption(std::string_view word);
  // Ends the running command: one history step labelled with its code when the list changed.
  void EndCommand();

  // ---- Helpers for the commands ----
  // Appends to the working list and redraws.
  void AddEntity(const Entity& entity);
  // A small cross of two lines (chain 0) marking a centre.
  void MarkCenter(Point center);
  // With exactly one entity selected, makes it the first pick.
  void PrePickSelected();
  std::size_t CountSelected() const;
  // The nearest entity within the pick aperture at the current zoom (1-based; below 1: none).
  std::ptrdiff_t PickEntity(Point p) const;
  // The snapping of a point, resolved as a click there would resolve it.
  PointInput ResolvePoint(Point raw, int shift, bool typed) const;

  // ---- The command line ----
  const CommandLine& CommandLineModel() const { return line_; }
  // The user selected part of the command line with the mouse (or cleared that selection).
  void SetCommandLineSelection(bool anySelected) { line_.SetSelection(anySelected); }
  // A key pressed in the command line; the answer says whether the text box may take it (its new
  // text is CommandLineModel().Text()). Enter submits an option or typed coordinates.
  LineKeyResult CommandLineKey(LineKey key, std::string_view text);

  // ---- Viewport events ----
  void MouseDown(const PointerEvent& event);
  void MouseMove(const PointerEvent& event);
  void MouseUp(const PointerEvent& event);
  // Esc anywhere in the main window.
  void EscapePressed();
  void ViewportKeyDown(int viewport, ViewportKey key, int shift);
  // Letters typed in a viewport (case ignored): C, V, X, Z and W.
  void ViewportKeyPress(int viewport, char character);

 private:
  Command* RunningCommand() const;
  void Start(const CommandEntry& entry);
  void SubmitTyped(const std::string& typed);
  bool SketchRunning() const;

  // Pointer handling (pointer_input.cpp).
  Point PointerWorld(const PointerEvent& event) const;
  void ShowPointerPosition(Point world);
  void TakePanAnchor(Point world);
  bool PressStartsDrag(const PointerEvent& event, Point world);
  bool ReleaseEndsDrag(const PointerEvent& event, Point world);
  void RightClick();

  // Overlays (preview.cpp).
  void PreviewCycle(Point world, int shift);
  void DrawDragRectangle(Point surfaceStart, Point world, OverlayColor color, bool dotted);

  CommandHost& host_;
  CommandTable table_;
  std::map<int, std::unique_ptr<Command>> commands_;
  CommandState state_;
  CommandLine line_;
  PointerState pointer_;
};

}  // namespace quillane
