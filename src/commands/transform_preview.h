// What the transform commands share: the copy mode from the setting, the arc-fitting settings,
// and the preview of a transformed working copy.
#pragma once

#include <functional>

#include "commands/command.h"
#include "geometry/arc_fitting.h"
#include "geometry/transforms.h"

namespace quillane {

class CommandEngine;

// kAppendCopy while "Copy Geometry" is set.
TransformMode ModeFromSettings(const CommandEngine& engine);
ArcFitSettings FitSettingsFrom(const CommandEngine& engine);

// Applies `transform` to a copy of the working list (never in copy mode) and draws the selected
// entities of the copy in the Text colour; the working list itself is never touched.
void PreviewTransformed(const CommandEngine& engine, CommandPreview& preview,
                        const std::function<void(EntityList&)>& transform);

}  // namespace quillane
