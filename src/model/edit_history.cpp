// Recording, comparing and stepping through the kept states of the edit history.
#include "model/edit_history.h"

#include <algorithm>
#include <cmath>

#include "model/command_names.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// Two arcs whose radii differ by less than this are the same arc. The value is the kernel's
// coincidence-of-touch distance; it is repeated here because the model sits below the kernel.
constexpr double kKeptRadiusTolerance = 0.0001;

double ArcRadius(const Entity& e) {
  return std::hypot(e.start.x - e.center.x, e.start.y - e.center.y);
}

// Selection and the radius cache are deliberately left out: neither is geometry the user made.
bool SameGeometry(const Entity& a, const Entity& b) {
  if (a.kind != b.kind || a.start != b.start || a.end != b.end || a.chain != b.chain) return false;
  if (!a.IsArc()) return true;
  return a.center == b.center && !(std::fabs(ArcRadius(a) - ArcRadius(b)) > kKeptRadiusTolerance);
}

EntityList Deselected(const EntityList& list) {
  EntityList copy = list;
  DeselectAll(copy);
  return copy;
}

}  // namespace

EditHistory::EditHistory(std::size_t depth) : depth_(std::max<std::size_t>(depth, 1)) {}

void EditHistory::Reset() {
  steps_.clear();
  position_ = 0;
}

void EditHistory::RecordStep(int tab, int operation, int character, const EntityList& working,
                             double width, const CharacterSet& set) {
  HistoryStep step;
  step.tab = tab;
  step.operation = operation;
  step.character = character;
  if (tab == kHistoryCharacterTab) {
    step.entities = Deselected(working);
    step.width = width;
  } else {
    // The imported drawing lives only in the working list, so a step of that tab must keep it
    // or Undo could not bring back what a Cleanup or Delete removed from the screen.
    if (tab == kHistoryImportTab) step.entities = Deselected(working);
    const HistoryStep* previous = Current();
    if (previous != nullptr && previous->set != nullptr && *previous->set == set)
      step.set = previous->set;
    else
      step.set = std::make_shared<const CharacterSet>(set);
  }

  steps_.resize(position_);  // what could have been redone is gone
  steps_.push_back(std::move(step));
  if (steps_.size() > depth_) steps_.erase(steps_.begin());
  position_ = steps_.size();
}

bool EditHistory::ActiveEntitiesChanged(int activeTab, const EntityList& working) const {
  const HistoryStep* step = Current();
  if (step == nullptr || activeTab == kHistorySetTab || step->tab == kHistorySetTab) return false;
  const EntityList& kept = step->entities;
  if (kept.size() != working.size()) return true;
  return !std::equal(kept.begin(), kept.end(), working.begin(), SameGeometry);
}

std::optional<int> EditHistory::UndoCode() const {
  if (position_ < 2) return std::nullopt;
  return steps_[position_ - 1].operation;
}

std::optional<int> EditHistory::RedoCode() const {
  if (position_ >= steps_.size()) return std::nullopt;
  return steps_[position_].operation;
}

std::optional<HistoryStep> EditHistory::Undo() {
  if (!UndoCode()) return std::nullopt;
  --position_;
  return steps_[position_ - 1];
}

std::optional<HistoryStep> EditHistory::Redo() {
  if (!RedoCode()) return std::nullopt;
  ++position_;
  return steps_[position_ - 1];
}

const HistoryStep* EditHistory::Current() const {
  return position_ == 0 ? nullptr : &steps_[position_ - 1];
}

HistoryButtonStates UndoRedoButtonStates(const EditHistory& history,
                                         const CommandNameLookup& commandName) {
  HistoryButtonStates states;
  if (const auto undo = history.UndoCode()) {
    states.undoEnabled = true;
    states.undoCaption = "Undo " + commandName(*undo);
  } else {
    states.undoCaption = "Can't Undo";
  }
  if (const auto redo = history.RedoCode()) {
    states.redoEnabled = true;
    states.redoCaption = "Redo " + commandName(*redo);
  } else {
    states.redoCaption = "Can't Redo";
  }
  return states;
}

HistoryButtonStates UndoRedoButtonStates(const EditHistory& history) {
  return UndoRedoButtonStates(history, [](int code) { return std::string(CommandName(code)); });
}

}  // namespace quillane
