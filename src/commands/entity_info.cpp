// The entity information band and its radius editing.
#include "commands/entity_info.h"

#include <algorithm>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "model/numbers.h"

namespace quillane {
namespace {

// Every band number goes through this one pattern, so coordinates, lengths and angles all show
// with three decimals.
constexpr std::string_view kInfoPattern = "###0.000";

std::string InfoPair(double a, double b) {
  return InfoNumber(a) + ", " + InfoNumber(b);
}

std::string InfoPoint(Point p) {
  return InfoPair(p.x, p.y);
}

// kDegree is divided out to turn radians into degrees for the angle field.
double Degrees(double radians) {
  return radians / kDegree;
}

// The only selected entity; nullptr when none is selected, and as soon as a second selected one is
// met.
Entity* SingleSelected(EntityList& list) {
  Entity* found = nullptr;
  for (Entity& e : list) {
    if (!e.selected) continue;
    if (found != nullptr) return nullptr;
    found = &e;
  }
  return found;
}

}  // namespace

std::string InfoNumber(double value) {
  return FormatNumber(value, kInfoPattern);
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

void ShowEntityInfo(CommandHost& host, const Entity& e) {
  host.SetEntityInfo(InfoBox::kStart, InfoPoint(e.start));
  host.SetEntityInfo(InfoBox::kEnd, InfoPoint(e.end));
  // An arc shows its radius as centre-to-start distance, its length as sweep times that radius,
  // and the directions of both ends about the centre; a line shows its start-to-end delta, length
  // and direction.
  if (e.IsArc()) {
    const double radius = Distance(e.center, e.start);
    host.SetEntityInfo(InfoBox::kCenter, InfoPoint(e.center));
    host.SetDeltaCaption("Radius");
    host.SetEntityInfo(InfoBox::kDelta, InfoNumber(radius));
    host.SetEntityInfo(InfoBox::kLength, InfoNumber(ArcSweep(e) * radius));
    host.SetEntityInfo(InfoBox::kAngle, InfoPair(Degrees(PointAngle(e.center, e.start)),
                                                 Degrees(PointAngle(e.center, e.end))));
  } else {
    host.SetEntityInfo(InfoBox::kCenter, "");
    host.SetDeltaCaption("Delta");
    host.SetEntityInfo(InfoBox::kDelta, InfoPair(e.end.x - e.start.x, e.end.y - e.start.y));
    host.SetEntityInfo(InfoBox::kLength, InfoNumber(Distance(e.start, e.end)));
    host.SetEntityInfo(InfoBox::kAngle, InfoNumber(Degrees(PointAngle(e.start, e.end))));
  }
}

void ClearEntityInfo(CommandHost& host) {
  for (InfoBox box : {InfoBox::kStart, InfoBox::kEnd, InfoBox::kCenter, InfoBox::kDelta,
                      InfoBox::kLength, InfoBox::kAngle}) {
    host.SetEntityInfo(box, "");
  }
}

bool InfoRadiusEditable(const EntityList& list) {
  // Counting first means the find_if below is dereferenced only when exactly one selected entity
  // exists.
  const auto selected =
      std::count_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; });
  if (selected != 1) return false;
  return std::find_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; })
      ->IsArc();
}

bool ApplyInfoRadius(CommandHost& host, std::string_view typed) {
  EntityList& list = host.ActiveEntities();
  if (!InfoRadiusEditable(list)) return false;
  // Not null: the editable check has just proved one selected arc exists.
  Entity& arc = *SingleSelected(list);
  std::size_t position = 1;
  const double r = ReadNumber(typed, position);
  // Distinct ends: the ends stay and CenterFromRadius moves the centre to suit the radius; equal
  // ends mark a full circle, which keeps its centre and moves start and end together.
  if (arc.start != arc.end) {
    CenterFromRadius(arc, r);
  } else {
    // Keeping the start's direction puts it at the new radius wherever the circle starts; for
    // the usual start at 0 degrees this is the point (centre x + r, centre y).
    arc.start = PolarPoint(arc.center, r, PointAngle(arc.center, arc.start));
    arc.end = arc.start;
  }
  // Redraws, then fills the band again so the delta field shows the radius just applied.
  host.Redraw();
  ShowEntityInfo(host, arc);
  return true;
}

}  // namespace quillane
