// The command code table as names: the single place a code becomes user-visible text.
#include "model/command_names.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillane {
namespace {

// Sorted by code, so a lookup is a binary search and a gap (21, 26-49, 58-59, 71-79) names
// nothing. 50 is Cut, which is deliberately labelled with the empty name.
constexpr std::pair<int, std::string_view> kCommandNames[] = {
    {10, "Line"},
    {11, "Line Perpendicular"},
    {12, "Line Tangent"},
    {13, "Rectangle"},
    {14, "Circle"},
    {15, "Circle 3 Point"},
    {16, "Ellipse From Center"},
    {17, "Arc CW"},
    {18, "Arc CW 3 Point"},
    {19, "Arc CCW"},
    {20, "Arc CCW 3 Point"},
    {22, "Sketch"},
    {23, "Arc Fit"},
    {24, "Circle Tangent, Tangent, Radius"},
    {25, "Ellipse From Corner"},
    {50, ""},
    {51, "Delete"},
    {52, "Paste"},
    {53, "Cleanup"},
    {54, "Move Chain Start"},
    {55, "Select Chain"},
    {56, "Reverse Chain"},
    {57, "Centre Lines"},
    {60, "Break"},
    {61, "Break Arcs"},
    {62, "Split"},
    {63, "Join"},
    {64, "Extend"},
    {65, "Trim"},
    {66, "Offset"},
    {67, "Shear"},
    {68, "Move Point"},
    {69, "Fillet"},
    {70, "Adjust Radius"},
    {80, "Move"},
    {81, "Rotate"},
    {82, "Mirror"},
    {83, "Scale"},
    {84, "Measure"},
    {85, "Auto Shift"},
    {86, "Auto Size"},
    {87, "Character Width"},
};

}  // namespace

std::string_view CommandName(int code) {
  const auto it = std::lower_bound(std::begin(kCommandNames), std::end(kCommandNames), code,
                                   [](const auto& entry, int c) { return entry.first < c; });
  if (it == std::end(kCommandNames) || it->first != code) return {};
  return it->second;
}

}  // namespace quillane
