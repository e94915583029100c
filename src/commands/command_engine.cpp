// The engine's command lifecycle: tool clicks start commands through the table, points and
// options reach the running command, and EndCommand turns a whole run into one history step.
#include "commands/command_engine.h"

#include <algorithm>
#include <cmath>

#include "commands/object_snap.h"
#include "commands/selection.h"
#include "commands/snapping.h"
#include "model/entity_list.h"

namespace quillane {
namespace {

// Half the arm length of the centre mark, in drawing units at every zoom.
constexpr double kCenterMarkHalfSize = 0.25;
constexpr const char* kNotPointOrOption = "Not a point or an option: ";
constexpr const char* kNumberOutOfRange = "Number out of range: ";

}  // namespace

CommandEngine::CommandEngine(CommandHost& host) : CommandEngine(host, StandardCommandTable()) {}

CommandEngine::CommandEngine(CommandHost& host, CommandTable table)
    : host_(host), table_(std::move(table)) {
  for (const CommandEntry& entry : table_) {
    if (entry.make) commands_[entry.code] = entry.make();
  }
}

CommandEngine::~CommandEngine() = default;

Command* CommandEngine::RunningCommand() const {
  if (!state_.commandActive) return nullptr;
  const auto found = commands_.find(state_.commandCode);
  return found == commands_.end() ? nullptr : found->second.get();
}

void CommandEngine::ExecuteTool(std::string_view toolId) {
  if (host_.ActiveTab() != kCharacterViewport) return;
  state_.lastToolId = std::string(toolId);
  const CommandEntry* entry = FindCommandEntry(table_, toolId);
  if (entry == nullptr) return;
  if (entry->immediate) {
    entry->immediate(*this);
  } else if (entry->make) {
    Start(*entry);
  }
}

void CommandEngine::Start(const CommandEntry& entry) {
  if (state_.commandActive) EndCommand();
  // The counters are reset before the preparation so that a preparation that pre-picks (Trim,
  // Split, Adjust Radius, Offset) keeps its pick stage.
  state_.commandStep = 0;
  state_.pickStage = 0;
  state_.commandPoints.clear();
  state_.pickedEntities.clear();
  Command* command = commands_.at(entry.code).get();
  if (!command->Prepare(*this)) return;
  state_.commandCode = entry.code;
  state_.commandActive = true;
  PromptCommand();
}

void CommandEngine::SetCommand(std::string_view prompt) {
  line_.SetPrompt(prompt);
  state_.promptLength = prompt.size();
  host_.SetPrompt(std::string(prompt), state_.commandActive);
}

void CommandEngine::PromptCommand() {
  if (const Command* command = RunningCommand()) SetCommand(command->Prompt(*this));
}

void CommandEngine::CommandPoint(float x, float y, int shift, bool typed) {
  Command* command = RunningCommand();
  if (command == nullptr) return;
  command->OnPoint(*this, ResolvePoint({x, y}, shift, typed));
}

bool CommandEngine::CommandOption(std::string_view word) {
  Command* command = RunningCommand();
  return command != nullptr && command->OnOption(*this, word);
}

void CommandEngine::EndCommand() {
  if (const Command* command = RunningCommand(); command != nullptr && command->ClearsPicksOnEnd())
    DeselectAll(Entities());
  line_.SetPrompt("");
  state_.promptLength = 0;
  if (host_.ActiveEntitiesChanged()) {
    host_.RecordStep(state_.commandCode);
    host_.SetEditFlag();
  }
  state_.commandCode = command_code::kNone;
  state_.commandActive = false;
  state_.commandStep = 0;
  state_.pickStage = 0;
  host_.SetPrompt("", false);
  // The preview of the ended command must not linger over the picture.
  host_.SetOverlay({});
  host_.Redraw();
}

void CommandEngine::AddEntity(const Entity& entity) {
  Entities().push_back(entity);
  host_.Redraw();
}

void CommandEngine::MarkCenter(Point c) {
  const double h = kCenterMarkHalfSize;
  Entities().push_back(MakeLine({c.x - h, c.y}, {c.x + h, c.y}, 0));
  Entities().push_back(MakeLine({c.x, c.y - h}, {c.x, c.y + h}, 0));
  host_.Redraw();
}

void CommandEngine::PrePickSelected() {
  const EntityList& list = Entities();
  if (CountSelected() != 1) return;
  const auto it =
      std::find_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; });
  state_.pickStage = 1;
  state_.pickedEntities = {static_cast<std::ptrdiff_t>(it - list.begin()) + 1};
}

std::size_t CommandEngine::CountSelected() const {
  const EntityList& list = Entities();
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Entity& e) { return e.selected; }));
}

std::ptrdiff_t CommandEngine::PickEntity(Point p) const {
  return quillane::PickEntity(Entities(), p, UnitsPerPixel());
}

PointInput CommandEngine::ResolvePoint(Point raw, int shift, bool typed) const {
  PointInput input;
  input.raw = raw;
  input.snapped = raw;
  input.shift = shift;
  input.typed = typed;
  if (typed) return input;
  if (state_.commandActive) {
    SnapSituation situation;
    situation.commandCode = state_.commandCode;
    situation.commandStep = state_.commandStep;
    situation.pickStage = state_.pickStage;
    situation.points = state_.commandPoints;
    if (!state_.pickedEntities.empty()) {
      if (const Entity* picked = EntityAt(Entities(), state_.pickedEntities.front())) {
        situation.picked = *picked;
      }
    }
    const auto snap =
        ObjectSnap(Entities(), raw, General().objectSnapOn, situation, UnitsPerPixel());
    if (snap) {
      input.snapped = snap->point;
      input.objectSnapped = true;
      input.tag = std::string(SnapLabel(snap->kind));
      return input;
    }
  }
  input.snapped = GridSnap(General(), raw);
  return input;
}

LineKeyResult CommandEngine::CommandLineKey(LineKey key, std::string_view text) {
  LineKeyResult result = line_.KeyPress(key, text);
  if (result.submitted) SubmitTyped(*result.submitted);
  return result;
}

void CommandEngine::SubmitTyped(const std::string& typed) {
  const bool option = typed.front() >= 'A' && typed.front() <= 'Z';
  // Text that is neither an option the command takes nor holds a number would otherwise stay in
  // the line and spoil the next entry ("XYZ" then "0,0" reads "XYZ0,0"): say so and clear it.
  const bool point = !option && std::any_of(typed.begin(), typed.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
  if (option ? !CommandOption(typed) : !point) {
    host_.SetStatusMessage(std::string(kNotPointOrOption) + typed);
    if (RunningCommand() != nullptr) PromptCommand();
    return;
  }
  if (option) return;
  std::size_t position = 1;
  const double x = ParseCoordinate(typed, position);
  const double y = ParseCoordinate(typed, position);
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  // A number beyond the 32-bit range would put an infinite coordinate into the drawing. Left in
  // the line it would spoil every later entry, so it is refused aloud and cleared.
  if (!std::isfinite(fx) || !std::isfinite(fy)) {
    host_.SetStatusMessage(std::string(kNumberOutOfRange) + typed);
    if (RunningCommand() != nullptr) PromptCommand();
    return;
  }
  CommandPoint(fx, fy, 0, true);
  // A point the command refused (Shear's reference on the baseline, a pick that found nothing)
  // leaves no prompt change behind; its text must not be read again with the next entry.
  if (RunningCommand() != nullptr && line_.Text().size() > line_.PromptLength()) PromptCommand();
}

bool CommandEngine::SketchRunning() const {
  return state_.commandActive && state_.commandCode == command_code::kSketch;
}

void CommandEngine::EscapePressed() {
  EndCommand();
}

}  // namespace quillane
