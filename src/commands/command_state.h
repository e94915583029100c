// The state every command shares: which command runs, how far it has got, the points and
// entities it has collected, the Line locks and the pointer facts the viewport handling records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/entity.h"

namespace quillane {

// A value typed with an option letter, waiting for the next point to use it.
struct ValueLock {
  bool set = false;
  double value = 0.0;
};

// The pointer's last world position, at the precision mouse positions have.
struct PointerPosition {
  float x = 0.0f;
  float y = 0.0f;
};

struct CommandState {
  int commandCode = 0;  // 0 when none has run yet or after EndCommand
  bool commandActive = false;
  int commandStep = 0;  // points accepted so far
  int pickStage = 0;    // entities picked so far
  // commandPoints[0] is the first point accepted (the start of a line, the base of a transform).
  std::vector<Point> commandPoints;
  // 1-based positions in the working list of the entities picked so far.
  std::vector<std::ptrdiff_t> pickedEntities;
  std::int32_t activeChain = 0;  // chain of the entities a multi-entity command creates
  ValueLock lineLengthLock;
  ValueLock lineAngleLock;  // degrees
  // Sketch: the last point of the stroke; unset until the run's first press or typed point, so
  // a run never draws from a point of an earlier one.
  std::optional<Point> sketchAnchor;
  PointerPosition pointerPosition;  // unsnapped
  bool buttonDownInCommand = false;
  std::string lastToolId;
  std::size_t promptLength = 0;
};

}  // namespace quillane
