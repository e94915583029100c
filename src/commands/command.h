// The one interface every interactive command implements: a small state machine whose steps are
// driven by points and typed options, with one prompt per state and a preview built by the same
// functions that build the final result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/overlay.h"
#include "model/entity.h"

namespace quillane {

class CommandEngine;
struct CommandState;

// A point on its way to a command. The engine resolves the snapping once, the same way for a
// click and for the preview, so a preview can never disagree with the click it announces.
struct PointInput {
  Point raw;      // the pointer's world position, or the typed coordinates
  Point snapped;  // object snap, else grid snap; the typed coordinates as they are
  bool objectSnapped = false;
  std::string tag;     // the object snap's tag ("End", "Mid", ...)
  int shift = 0;       // bit 0 Shift, bit 1 Ctrl, bit 2 Alt
  bool typed = false;  // typed into the command line: never snapped
};

// What a command shows while the pointer moves: overlay shapes and, optionally, the entity whose
// numbers the information band shows live.
struct CommandPreview {
  Overlay overlay;
  std::optional<Entity> info;
};

class Command {
 public:
  virtual ~Command() = default;

  // Runs before the command starts, after a running command has ended and the step counters
  // have been reset; false refuses the start.
  virtual bool Prepare(CommandEngine& engine) {
    (void)engine;
    return true;
  }
  // The prompt for the current state, exactly as the command line shows it.
  virtual std::string Prompt(const CommandEngine& engine) const = 0;
  virtual void OnPoint(CommandEngine& engine, const PointInput& input) = 0;
  // `word` is upper case and trimmed. True when the command took it as one of its options in
  // the current state; a word it does not know is left to the engine, which tells the user.
  virtual bool OnOption(CommandEngine& engine, std::string_view word) {
    (void)engine;
    (void)word;
    return false;
  }
  // What a click at `input` would do, drawn without touching the working list.
  virtual void Preview(const CommandEngine& engine, const PointInput& input,
                       CommandPreview& preview) const {
    (void)engine;
    (void)input;
    (void)preview;
  }
  // Whether the command selects entities only to mark its picks: those marks go when it ends,
  // however it ends, so that the next command does not take them for the user's selection.
  virtual bool ClearsPicksOnEnd() const { return false; }
  // Whether the preview draws the pointer's crosshair in the current state.
  virtual bool ShowsPointerMarker(const CommandState& state) const {
    (void)state;
    return true;
  }
};

}  // namespace quillane
