// The DXF reader: ASCII drawings into lines and arcs, block inserts expanded, layer by layer in the
// order the layers first appear. No Qt; the editor runs it on a worker thread and polls it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/entity.h"
#include "model/file_io.h"

namespace quillane {

// A layer of the ENTITIES section: its name upper-cased ("0" as "DEFAULT") and where its entities
// sit in the result, [first, last) as 0-based indexes.
struct DXFLayer {
  std::string name;
  bool shown = true;
  std::size_t first = 0;
  std::size_t last = 0;
};

// Bounds that keep a hostile drawing from taking all memory: blocks that insert blocks that
// insert blocks grow exponentially with the depth. Ten million entities are 640 MB, and the
// editor keeps more than one copy of its lists; a real drawing of a few hundred megabytes makes a
// few million.
struct DXFLimits {
  std::size_t maxEntities = 10'000'000;
  int maxBlockDepth = 16;
  // The file itself; what is no regular file (a device, a pipe) is refused too.
  std::uint64_t maxBytes = kDefaultReadLimit;
};

enum class DXFReadStatus {
  kOk,
  kCancelled,   // the control's cancel flag was raised; nothing of the drawing is returned
  kBinary,      // IsBinaryDXF
  kWideText,    // UTF-16 text, which no ASCII DXF is
  kMissing,     // no such file
  kUnreadable,  // could not be opened or read; `error` says why
};

// Shared between the reading thread and the one that shows its progress.
struct DXFReadControl {
  std::atomic<std::uint64_t> position{0};  // bytes read so far
  std::atomic<bool> placingLayers{false};  // reading done, the layers are being put together
  std::atomic<bool> cancel{false};
};

struct DXFReadResult {
  DXFReadStatus status = DXFReadStatus::kOk;
  std::string error;  // the system's description for kMissing and kUnreadable
  EntityList entities;
  std::vector<DXFLayer> layers;
  // Bounds reached and entities left out, in words for the user.
  std::vector<std::string> warnings;
  // Values that should have been numbers and were not (each read as 0).
  std::uint64_t badNumbers = 0;
  // Entity types the reader does not draw (TEXT, HATCH, DIMENSION, ...) with how many of each
  // were left out, the most frequent first; those inside blocks count once per insert.
  std::vector<std::pair<std::string, std::uint64_t>> skipped;
};

// True when the first line says "binary" in any mix of case. An empty path or an unreadable
// file gives false: the read that follows reports those.
bool IsBinaryDXF(const std::string& path);

// Reads the whole drawing in one pass. `control` may be null.
DXFReadResult ReadDXFFile(const std::string& path, DXFReadControl* control = nullptr,
                          const DXFLimits& limits = {});

// Receives a drawing's lines and arcs a run at a time, in order; the run's memory is reused after.
using DXFEntitySink = std::function<void(const Entity* first, std::size_t count)>;

// ReadDXFFile handing the entities to `sink` in the order it would list them instead of keeping
// them: `entities` stays empty and the layers' ranges count what the sink was given. The drawing's
// lines and arcs are never held whole, so a caller that writes them out needs no room for both.
DXFReadResult ReadDXFFile(const std::string& path, const DXFEntitySink& sink,
                          DXFReadControl* control = nullptr, const DXFLimits& limits = {});

// Why a drawing could not be loaded, in the user's words; empty for kOk and kCancelled.
std::string DXFFailureMessage(const DXFReadResult& result, const std::string& path);

// "38 TEXT, 2 HATCH, 1 DIMENSION skipped"; empty when nothing was.
std::string DXFSkippedSummary(const DXFReadResult& result);

// The same reader over text already in memory.
DXFReadResult ReadDXFText(std::string_view text, const DXFLimits& limits = {});

}  // namespace quillane
