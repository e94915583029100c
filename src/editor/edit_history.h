// The edit history of the working list. For now it records only that it was reset and which steps
// were recorded; undo and redo build on the same calls.
#pragma once

#include <cstddef>
#include <vector>

namespace quillane {

class EditHistory {
 public:
  void Reset() {
    steps_.clear();
    ++resets_;
  }
  void RecordStep(int operationCode) { steps_.push_back(operationCode); }

  std::size_t ResetCount() const { return resets_; }
  const std::vector<int>& Steps() const { return steps_; }

 private:
  std::vector<int> steps_;
  std::size_t resets_ = 0;
};

}  // namespace quillane
