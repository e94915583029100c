// The cleanup pass that repairs a character: zero-length and duplicate pieces out, the rest sorted
// into chains, pieces that continue each other merged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/entity.h"
#include "model/settings.h"

namespace quillane {

// What a cleanup does; the editor builds it from the "General" preferences.
struct CleanupOptions {
  bool removeZeroLengthObjects = true;
  bool removeDuplicateObjects = true;
  bool reChainGeometry = true;
  bool removeColinearObjects = true;
  double colinearTolerance = 0.0015;  // drawing units
};

// The options as the preferences set them; the colinear tolerance setting is in ten-thousandths
// of a drawing unit and its sign is ignored.
CleanupOptions CleanupOptionsFrom(const Settings& settings);

struct CleanupResult {
  std::size_t removed = 0;          // entities before minus entities after
  std::string message;              // for the status bar's message pane
  std::vector<std::string> errors;  // warnings to show, one per failed step
};

// Runs the enabled steps over the whole list in place.
CleanupResult CleanupCharacter(EntityList& list, const CleanupOptions& options);

// "Cleanup complete", with the count of removed entities when there are any.
std::string CleanupMessage(std::size_t removed);

// Whether a piece counts as zero length: a line shorter than kCoincidence, an arc sweeping less
// than kCoincidence radians (a full circle sweeps a whole turn).
bool IsZeroLength(const Entity& entity);

// Whether `later` repeats `earlier`: lines with both ends within kCoincidence in either order;
// arcs about (nearly) one centre whose start and end angles, sweep and radius agree, the angles
// paired the other way round when the kinds differ. Lines and arcs never repeat each other.
bool IsDuplicate(const Entity& earlier, const Entity& later);

// Merges, within entries first to last (1-based), consecutive pieces that continue each other:
// lines whose detour through the joint is below `tolerance` (and which are both or neither
// axis-parallel), arcs of one kind about centres closer than `tolerance` sweeping at most a whole
// turn together; repeats until nothing merges. Also removes every zero-length line and radius-0
// arc of the range and clears the range's selected flags. `last` is updated to the range's new
// end; answers how many entries went. A piece with an infinite, NaN or overflowing coordinate
// never merges.
std::size_t RemoveColinearObjects(EntityList& list, std::ptrdiff_t first, std::ptrdiff_t& last,
                                  double tolerance);

}  // namespace quillane
