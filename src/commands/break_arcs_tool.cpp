// Break Arcs (code 61): replaces the selected arcs by chords at the Arc Resolution, appended as new
// strokes at the end of the list.
#include <algorithm>

#include "commands/command_engine.h"
#include "commands/ellipse.h"
#include "commands/entity_info.h"
#include "geometry/break_split.h"

namespace quillane {

void RunBreakArcs(CommandEngine& engine) {
  const EntityList& list = engine.Entities();
  // With no selected arc nothing changes, and a running command simply goes on.
  if (std::none_of(list.begin(), list.end(),
                   [](const Entity& e) { return e.selected && e.IsArc(); })) {
    engine.Host().SetStatusMessage("Break Arcs: select the arcs to break first");
    return;
  }
  // A running command ends first, so its work is recorded under its own label and its picks
  // cannot outlive the arcs they name.
  if (engine.State().commandActive) engine.EndCommand();
  // The chord height follows the same Arc Resolution rule as the chords of ellipses.
  const std::size_t before = engine.Entities().size();
  const std::size_t arcs =
      BreakSelectedArcs(engine.Entities(), EllipseChordHeight(engine.General().arcResolution));
  CommandHost& host = engine.Host();
  const std::size_t chords = engine.Entities().size() + arcs - before;
  host.SetStatusMessage("Broke " + Counted(arcs, "arc", "arcs") + " into " +
                        Counted(chords, "line", "lines"));
  if (host.ActiveEntitiesChanged()) {
    host.RecordStep(command_code::kBreakArcs);
    host.SetEditFlag();
  }
  host.Redraw();
}

}  // namespace quillane
