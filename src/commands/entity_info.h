// The entity information band: the numbers of one entity (a line's delta, an arc's radius), and
// the radius typed into the band's delta field.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_host.h"
#include "model/entity.h"

namespace quillane {

// Numbers in the band ("###0.000").
std::string InfoNumber(double value);

// "1 entity", "12 entities": a count for the status bar with the word that fits it.
std::string Counted(std::size_t count, std::string_view one, std::string_view many);

// Fills the six fields from the entity; the delta field's caption becomes "Radius" for an arc
// and "Delta" otherwise.
void ShowEntityInfo(CommandHost& host, const Entity& entity);
// Empties the six fields; the caption stays.
void ClearEntityInfo(CommandHost& host);

// The delta field takes keys only while exactly one entity is selected and it is an arc.
bool InfoRadiusEditable(const EntityList& list);

// Enter in the delta field: the selected arc gets the typed radius (its leading number). An arc
// keeps its ends and sense (a negative radius asks for the long way round); a full circle keeps
// its centre and the direction of its start. No history step; redraws and shows the arc again.
// False when the field is not editable.
bool ApplyInfoRadius(CommandHost& host, std::string_view typed);

}  // namespace quillane
