// What Join and Fillet tell the user when two entities cannot be made to meet.
#pragma once

#include "geometry/join_fillet.h"

namespace quillane {

// The status-bar text for an outcome other than kDone; empty for kDone.
const char* MeetFailureMessage(MeetOutcome outcome);

// Shown when the second pick is the first entity again.
inline constexpr const char* kSameEntityMessage = "Pick a second, different entity";

}  // namespace quillane
