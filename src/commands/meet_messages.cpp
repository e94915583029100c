// Failure texts of Join and Fillet.
#include "commands/meet_messages.h"

namespace quillane {

// Each outcome maps to a fixed literal; kDone gives an empty text, and Join only sets the status
// message when the outcome differs from kDone.
const char* MeetFailureMessage(MeetOutcome outcome) {
  switch (outcome) {
    case MeetOutcome::kDone:
      return "";
    case MeetOutcome::kParallel:
      return "The lines are parallel: they never meet";
    case MeetOutcome::kConcentric:
      return "The circles are concentric: they never meet";
    case MeetOutcome::kNoMeeting:
      return "The entities do not meet";
    case MeetOutcome::kZeroLength:
      return "That would leave a piece of no length";
    case MeetOutcome::kBeyondEnd:
      return "The fillet radius is too large for these lines";
  }
  // A value outside the listed enumerators falls through the switch and gets the same empty text
  // as kDone.
  return "";
}

}  // namespace quillane
