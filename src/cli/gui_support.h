// Shared steps of the commands that draw (no command of its own): the offscreen GUI application
// and the viewport picture they draw, as the editor's viewport would show it.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "display/print_page.h"

namespace quillane::cli {

// Text and fonts need a GUI application; the commands make an offscreen one when they run alone.
void EnsureGuiApplication();

// What to draw: one character (default 65, the one the editor shows first) or the sample sheet.
struct ViewChoice {
  int code = 65;
  bool sample = false;
};

// Reads --char CODE and --sample from parsed arguments; nullopt after a usage error.
std::optional<ViewChoice> ParseViewChoice(CliContext& context, const ParsedArgs& args,
                                          const char* usage);

// The viewport of width × height pixels after its tab's fit: the character with
// ZoomWindowCharacter and its width box, or the sample sheet with ZoomWindowExtents in overview
// mode; default settings.
PrintScene ViewportScene(const CharacterSet& set, const ViewChoice& choice, int width, int height);

}  // namespace quillane::cli
