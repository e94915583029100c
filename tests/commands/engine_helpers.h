// Small drivers for engine tests: typing into the command line and pointing at world positions.
#pragma once

#include <string_view>

#include "commands/command_engine.h"
#include "fake_host.h"

namespace quillane {

// Types the text key by key and presses Enter.
inline void TypeLine(CommandEngine& engine, std::string_view text) {
  for (char c : text) engine.CommandLineKey(LineKey::kCharacter, std::string_view(&c, 1));
  engine.CommandLineKey(LineKey::kEnter, "");
}

// The viewport pixel showing a world point.
inline Point PixelAt(const FakeHost& host, Point world) {
  return WorldToPixel(host.view, world);
}

inline PointerEvent At(const FakeHost& host, Point world, int buttons = kLeftButton, int shift = 0,
                       int viewport = kCharacterViewport) {
  return PointerEvent{viewport, buttons, shift, PixelAt(host, world)};
}

inline PointerEvent AtPixel(Point pixel, int buttons = kLeftButton, int shift = 0,
                            int viewport = kCharacterViewport) {
  return PointerEvent{viewport, buttons, shift, pixel};
}

// A press and release at the same place.
inline void Click(CommandEngine& engine, const FakeHost& host, Point world,
                  int buttons = kLeftButton, int shift = 0) {
  engine.MouseDown(At(host, world, buttons, shift));
  engine.MouseUp(At(host, world, buttons, shift));
}

}  // namespace quillane
