// The end point that Move Chain Start and Move Point grab: only an End snap counts, found even
// with object snap off and even for typed coordinates.
#pragma once

#include <optional>

#include "commands/command.h"

namespace quillane {

class CommandEngine;

// The entity end the point snaps to, searched as a click there would search it (typed points
// included, so typing a vertex near enough grabs it exactly); nothing when no End snap is found.
std::optional<Point> GrabbedEndPoint(const CommandEngine& engine, const PointInput& input);

}  // namespace quillane
