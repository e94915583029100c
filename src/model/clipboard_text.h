// The clipboard's text form of entities: what Copy and Cut put on it and what Paste reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/entity.h"

namespace quillane {

// Paste stops adding entities here; the rest of the text is counted, not read. Far beyond any
// character, and it keeps a hostile clipboard from exhausting memory.
inline constexpr std::size_t kMaxPastedEntities = 100000;
// A longer clipboard line is not read at all: no line this program writes comes close, and a
// cut-off number would silently give wrong geometry.
inline constexpr std::size_t kMaxClipboardLineLength = 4096;

// One line per selected entity in list order, CR LF after each:
//   "L" sx, sy, ex, ey          (any kind that is not an arc)
//   "AC" / "AW" sx, sy, ex, ey, cx, cy
// with three decimals, "." as decimal point and ", " between numbers. Empty when nothing is
// selected.
std::string FormatClipboardText(const EntityList& list);

struct ClipboardReading {
  // The entities to append, in text order, each selected and in the given chain.
  EntityList entities;
  // Non-blank lines that described nothing: too few numbers, an arc without its centre, a
  // number too large for a coordinate, a points line without a second point to join.
  std::size_t skippedLines = 0;
  // Lines longer than kMaxClipboardLineLength.
  std::size_t overlongLines = 0;
  // Non-blank lines left unread because kMaxPastedEntities was reached.
  std::size_t unreadLines = 0;

  std::size_t IgnoredLines() const { return skippedLines + overlongLines + unreadLines; }
};

// Reads clipboard text. Lines end at CR LF, LF or a lone CR; blank lines are ignored. A line
// gives an entity when it holds at least four numbers:
//   "L..."         a line (kind 1) from the first four numbers;
//   "AC..."/"AW..." an arc (kind 2 / 3) from the first six (fewer is skipped);
//   anything else  a line (kind 0) from the first four numbers, for older clipboard texts.
// Tokens are matched without regard to case or leading blanks. From a line reading "POINTS"
// (trimmed, any case) to the end of the text, every line is a point (its first two numbers) and
// consecutive points are joined by lines (kind 1): a points list pasted as a polyline. A further
// "POINTS" line starts a new polyline. The work is linear in the text's size.
ClipboardReading ParseClipboardText(std::string_view text, std::int32_t chainNumber);

}  // namespace quillane
