// Arc Fit (code 23), an immediate tool: every run of three or more consecutive selected lines is
// replaced by fitted arcs; selected arcs and shorter runs are left as they are. Everything ends
// deselected, and a change is one history step.
#include <algorithm>
#include <cstddef>

#include "commands/command_engine.h"
#include "commands/command_table.h"
#include "commands/entity_info.h"
#include "geometry/arc_fitting.h"

namespace quillane {
namespace {

// The first selected position (1-based); 0 when there is none.
std::ptrdiff_t FirstSelected(const EntityList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].selected) return static_cast<std::ptrdiff_t>(i) + 1;
  }
  return 0;
}

void Deselect(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t last) {
  for (std::ptrdiff_t i = first; i <= last && i <= static_cast<std::ptrdiff_t>(list.size()); ++i) {
    list[static_cast<std::size_t>(i - 1)].selected = false;
  }
}

// Runs are fitted one at a time from the front. Each pass deselects at least the run's first
// entry, so the loop ends whatever the fitting leaves behind.
void FitSelectedRuns(EntityList& list, const ArcFitSettings& settings) {
  for (;;) {
    for (Entity& e : list) {
      if (e.IsArc()) e.selected = false;
    }
    const std::ptrdiff_t first = FirstSelected(list);
    if (first == 0) return;
    std::ptrdiff_t last = first;
    while (last < static_cast<std::ptrdiff_t>(list.size()) &&
           list[static_cast<std::size_t>(last)].selected) {
      ++last;
    }
    if (last - first < 2) {
      Deselect(list, first, first);
      continue;
    }
    // The fitted pieces come back selected; they are done with, so they lose the mark.
    const std::ptrdiff_t fittedLast = FitArcs(list, first, last, settings);
    Deselect(list, first, std::max(first, fittedLast));
  }
}

// Selected flags aside, the same entities in the same order.
bool SameGeometry(const EntityList& a, const EntityList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Entity x = a[i];
    x.selected = b[i].selected;
    if (!(x == b[i])) return false;
  }
  return true;
}

std::size_t CountLines(const EntityList& list) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Entity& e) { return !e.IsArc(); }));
}

}  // namespace

void RunArcFit(CommandEngine& engine) {
  const GeneralSettings& general = engine.General();
  const ArcFitSettings settings{static_cast<double>(general.arcFitTolerance),
                                static_cast<double>(general.colinearTolerance)};
  EntityList fitted = engine.Entities();
  FitSelectedRuns(fitted, settings);
  if (SameGeometry(fitted, engine.Entities())) {
    // Only selection flags change: a running command goes on with its picks where they were.
    engine.Entities() = std::move(fitted);
    engine.Host().SetStatusMessage("Arc Fit: no run of three or more selected lines to fit");
    engine.Host().Redraw();
    return;
  }
  const std::size_t linesBefore = CountLines(engine.Entities());
  const std::size_t linesAfter = CountLines(fitted);
  const std::size_t arcsAdded =
      fitted.size() - linesAfter - (engine.Entities().size() - linesBefore);
  // A running command ends first, so its own work keeps its own history step and its picks never
  // point at entities the fitting has moved.
  if (engine.State().commandActive) engine.EndCommand();
  engine.Entities() = std::move(fitted);
  engine.MutableState().commandCode = command_code::kArcFit;
  engine.EndCommand();
  engine.Host().SetStatusMessage("Arc Fit: " + Counted(linesBefore - linesAfter, "line", "lines") +
                                 " became " + Counted(arcsAdded, "arc", "arcs"));
}

}  // namespace quillane
