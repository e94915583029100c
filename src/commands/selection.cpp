// Picking and click selection; Select All.
#include "commands/selection.h"

#include <limits>
#include <string>

#include "commands/entity_info.h"
#include "commands/pointer_events.h"
#include "geometry/arcs.h"
#include "model/entity_list.h"
#include "processing/chains.h"

namespace quillane {
namespace {

// Arcs are measured to their curve; every other kind is measured as the straight segment from its
// start to its end.
double DistanceToEntity(const Entity& e, Point p) {
  return e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment(ToSegment(e), p);
}

// Alt-click: from the picked entity down to the one after the previous selection.
void SelectRangeBack(EntityList& list, std::ptrdiff_t position) {
  // Walks back from the 1-based position and stops at the first entity already selected, so with
  // entity 3 selected an Alt-click on 6 selects 6, 5 and 4; with nothing selected it runs down to
  // 1.
  for (std::ptrdiff_t i = position; i >= 1; --i) {
    Entity& e = list[static_cast<std::size_t>(i - 1)];
    if (e.selected) break;
    e.selected = true;
  }
}

void ReportPick(CommandHost& host, std::ptrdiff_t position) {
  host.SetStatusMessage("Element Index  " + std::to_string(position));
  // Positions are 1-based, hence the minus one.
  ShowEntityInfo(host, host.ActiveEntities()[static_cast<std::size_t>(position - 1)]);
}

}  // namespace

std::ptrdiff_t PickEntity(const EntityList& list, Point p, double unitsPerPixel) {
  if (list.empty()) return 0;
  double best = std::numeric_limits<double>::infinity();
  std::ptrdiff_t bestPosition = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double d = DistanceToEntity(list[i], p);
    // Using <= rather than < lets a later entity win a tie.
    if (d <= best) {
      best = d;
      bestPosition = static_cast<std::ptrdiff_t>(i) + 1;
    }
  }
  // Turns the pixel radius into world units, so the reach on screen stays the same at any zoom.
  return best <= kPickPixels * unitsPerPixel ? bestPosition : -1;
}

void ClickSelect(CommandHost& host, Point p, int shift) {
  EntityList& list = host.ActiveEntities();
  const std::ptrdiff_t i = PickEntity(list, p, host.ActiveView().UnitsPerPixel());
  // A miss (0 or −1) clears the selection and the band only when no modifier is held.
  if (i < 1) {
    if (shift == 0) {
      DeselectAll(list);
      ClearEntityInfo(host);
    }
  } else {
    Entity& picked = list[static_cast<std::size_t>(i - 1)];
    if (shift == 0) {
      DeselectAll(list);
      picked.selected = true;
      ReportPick(host, i);
    } else if (shift == kShiftKey) {
      // The whole chain takes the opposite of the picked entity's current state.
      SelectChain(list, i, !picked.selected);
      ShowEntityInfo(host, picked);
    } else if (shift == kAltKey) {
      SelectRangeBack(list, i);
    } else {
      picked.selected = !picked.selected;
      ReportPick(host, i);
    }
  }
  host.Redraw();
}

void SelectAll(CommandHost& host) {
  EntityList& list = host.ActiveEntities();
  for (Entity& e : list) e.selected = true;
  host.Redraw();
  // An empty list gets no message.
  if (list.size() == 1) {
    host.SetStatusMessage("1 entity was selected");
  } else if (list.size() > 1) {
    host.SetStatusMessage(std::to_string(list.size()) + " entities were selected");
  }
}

}  // namespace quillane
