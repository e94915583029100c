// The edit history behind Undo and Redo: whole copies of the edited state after each operation,
// recorded from what the editor hands in and handed back for the editor to apply.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/character_set.h"
#include "model/entity.h"

namespace quillane {

// Step 1 after a reset is the starting state, so a depth of 21 leaves 20 operations to undo.
inline constexpr std::size_t kHistoryDepth = 21;

// The tabs a step can be recorded on, as the editor numbers them.
inline constexpr int kHistoryCharacterTab = 0;
inline constexpr int kHistorySetTab = 1;
inline constexpr int kHistoryImportTab = 2;

// One recorded state. Which fields are filled depends on the tab it was recorded on:
//   tab 0: `entities` (the character's strokes) and `width`;
//   tab 1: `set` (the sample sheet on screen is rebuilt from it, so it is not kept);
//   tab 2: `set` and `entities` (the imported drawing on screen).
// Kept entities never carry a selection: undoing must not resurrect a selection the user has
// since changed, and selection never decides whether a step is recorded.
struct HistoryStep {
  int tab = kHistoryCharacterTab;
  int operation = 0;  // the command code labelling the step; 0 for the starting state
  int character = 0;  // the current character code when recorded
  EntityList entities;
  double width = 0.0;
  // Shared with the step before when the set did not change in between (a Cleanup of the
  // imported drawing leaves the set alone), so the steps of one tab do not each hold a copy.
  std::shared_ptr<const CharacterSet> set;
};

class EditHistory {
 public:
  explicit EditHistory(std::size_t depth = kHistoryDepth);

  // Empties the history. The editor records the starting state (operation 0) right after.
  void Reset();

  // Records the state after an operation as the new current step, dropping every step that
  // could have been redone; beyond the depth the oldest step goes. `working` is the working list
  // (ignored on tab 1, where it is the sample sheet), `width` the width box's value (tab 0 only)
  // and `set` the whole set (tabs 1 and 2 only).
  void RecordStep(int tab, int operation, int character, const EntityList& working, double width,
                  const CharacterSet& set);

  // Whether the working list differs from the state of the current step, ignoring selection.
  // Always false on tab 1 and for steps recorded there: set-wide operations record regardless.
  bool ActiveEntitiesChanged(int activeTab, const EntityList& working) const;

  // The label Undo would undo (the current step, when it is not the first), or none.
  std::optional<int> UndoCode() const;
  // The label Redo would redo (the step after the current one), or none.
  std::optional<int> RedoCode() const;

  // Steps back or forward and returns the state to restore, or none when there is nothing to
  // undo or redo. The editor applies it: on tab 0 the step's character, entities and width; on
  // tab 1 the set; on tab 2 the set and the imported entities.
  std::optional<HistoryStep> Undo();
  std::optional<HistoryStep> Redo();

  // 1-based position of the current step; 0 when empty.
  std::size_t Position() const { return position_; }
  std::size_t Size() const { return steps_.size(); }
  std::size_t Depth() const { return depth_; }
  // The current step, or nullptr when the history is empty.
  const HistoryStep* Current() const;

 private:
  std::size_t depth_;
  std::vector<HistoryStep> steps_;
  std::size_t position_ = 0;
};

// What the Undo and Redo menu items and toolbar tools show.
struct HistoryButtonStates {
  std::string undoCaption;
  bool undoEnabled = false;
  std::string redoCaption;
  bool redoEnabled = false;
};

using CommandNameLookup = std::function<std::string(int code)>;

// "Undo " / "Redo " + the label's name ("Undo " alone for a nameless label such as Cut's), or
// "Can't Undo" / "Can't Redo" with the item disabled.
HistoryButtonStates UndoRedoButtonStates(const EditHistory& history,
                                         const CommandNameLookup& commandName);
// The same with the program's own command names.
HistoryButtonStates UndoRedoButtonStates(const EditHistory& history);

}  // namespace quillane
