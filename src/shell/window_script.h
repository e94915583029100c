// quillane-edit --script: a small text file of tool clicks and typed input run against the real
// window after start-up, the way a user would do the same work (used to drive a real process).
#pragma once

#include <string>

namespace quillane {

class MainWindow;

// Runs every line: "tool ID", "type TEXT" (typed into the running
// command's command line, else where the focus is, then Enter), "char CODE"
// (the character box), "width N" (typed into the width box). Blank lines and "#" lines are
// skipped. False with `error` ("LINE: reason") at the first line that cannot run.
bool RunWindowScript(MainWindow& window, const std::string& script, std::string* error);

}  // namespace quillane
