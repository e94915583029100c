// Set-wide edits, done character by character through the kernel's selection transforms.
#include "editor/set_edits.h"

#include <cctype>
#include <cmath>
#include <string>

#include "geometry/list_queries.h"
#include "geometry/transforms.h"
#include "model/entity_list.h"
#include "model/numbers.h"

namespace quillane {
namespace {

// The space's code; AutoSizeAll leaves this character's width alone.
constexpr int kSpaceCode = 32;

// The kernel transforms act on selected entities, so every entity is selected first. Callers
// deselect afterwards, which leaves no selection behind.
void SelectAll(EntityList& entities) {
  for (Entity& e : entities) e.selected = true;
}

double NumberOf(std::string_view text) {
  std::size_t position = 1;
  return ReadNumber(text, position);
}

}  // namespace

// Upper-casing lets "x2" and "y2" work like "X2" and "Y2". For example, "X2" gives x 2 and y 1,
// while "2" gives 2 for both.
std::optional<ScaleFactors> ParseScaleText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.empty()) return std::nullopt;
  ScaleFactors factors;
  if (upper.front() == 'X') {
    factors.x = NumberOf(std::string_view(upper).substr(1));
  } else if (upper.front() == 'Y') {
    factors.y = NumberOf(std::string_view(upper).substr(1));
  } else {
    factors.x = factors.y = NumberOf(upper);
  }
  // Rejects a scale that would change nothing and one that would flatten the strokes to a line.
  if ((factors.x == 1.0 && factors.y == 1.0) || factors.x == 0.0 || factors.y == 0.0)
    return std::nullopt;
  return factors;
}

// Each character is scaled about the origin and the kept-arc counts are added up across the set.
// The width follows the x factor only, so "X2" turns a width of 10 into 20, and "Y2" leaves it at
// 10.
ShearResult ScaleAll(CharacterSet& set, ScaleFactors factors, const ArcFitSettings& fitting) {
  ShearResult total;
  for (Character& c : set.characters) {
    SelectAll(c.entities);
    total.arcsKept += ScaleSelected(c.entities, Point{0.0, 0.0}, factors.x, factors.y,
                                    TransformMode::kReplace, fitting)
                          .arcsKept;
    DeselectAll(c.entities);
    if (factors.x != 1.0) c.width *= factors.x;
  }
  return total;
}

// The kept-arc counts are summed over all characters, and widths are left untouched.
ShearResult ShearAll(CharacterSet& set, double amount, const ArcFitSettings& fitting) {
  ShearResult total;
  for (Character& c : set.characters) {
    SelectAll(c.entities);
    total.arcsKept += ShearSelected(c.entities, amount, TransformMode::kReplace, fitting).arcsKept;
    DeselectAll(c.entities);
  }
  return total;
}

std::string ShearKeptWarning(const ShearResult& result) {
  return KeptArcsWarning(result, "shear");
}

// With a left padding of 2.5 and a leftmost extent of 7, nearbyint in the default rounding mode
// gives 2, so dx is -5.
Box AutoShiftCharacter(EntityList& entities, double leftPadding) {
  const Box extents = ListExtents(entities);
  const double dx = std::nearbyint(leftPadding) - extents.min.x;  // halves to even
  SelectAll(entities);
  MoveSelected(entities, Point{dx, 0.0}, TransformMode::kReplace);
  DeselectAll(entities);
  return extents;
}

// For a right extent of 30 and a padding of 4, the width is 34.
double AutoSizeWidth(const EntityList& entities, double rightPadding) {
  return ListExtents(entities).max.x + rightPadding;
}

void AutoShiftAll(CharacterSet& set, double leftPadding) {
  for (Character& c : set.characters) AutoShiftCharacter(c.entities, leftPadding);
}

void AutoSizeAll(CharacterSet& set, double rightPadding) {
  // Walks the codes 0 to kCharacterCount - 1 through the set's index operator and skips only the
  // space.
  for (std::size_t code = 0; code < kCharacterCount; ++code) {
    if (code == kSpaceCode) continue;
    set[code].width = AutoSizeWidth(set[code].entities, rightPadding);
  }
}

}  // namespace quillane
