// The names of the command codes: what the Undo and Redo captions show after "Undo " / "Redo ".
#pragma once

#include <string_view>

namespace quillane {

// The name of a command code, or "" for 0, for the Cut label (50) and for any code that names no
// command, so a stale or foreign code can only ever give an empty caption tail.
std::string_view CommandName(int code);

}  // namespace quillane
