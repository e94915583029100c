// The command table: which tool identifiers start which command code, and how each command's
// handler object is made. Every command registers here once; nothing switches over codes.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "commands/command.h"

namespace quillane {

// Codes the engine and the viewport handling refer to by name.
namespace command_code {
inline constexpr int kNone = 0;
inline constexpr int kLine = 10;
inline constexpr int kRectangle = 13;
inline constexpr int kSketch = 22;
inline constexpr int kArcFit = 23;
inline constexpr int kDelete = 51;
inline constexpr int kSelectChain = 55;
inline constexpr int kBreak = 60;
inline constexpr int kBreakArcs = 61;
inline constexpr int kMove = 80;
inline constexpr int kRotate = 81;
inline constexpr int kScale = 83;
inline constexpr int kShear = 67;
}  // namespace command_code

using CommandFactory = std::function<std::unique_ptr<Command>()>;
// An immediate tool acts on the selection at once and records its own history step.
using ImmediateAction = std::function<void(CommandEngine&)>;

struct CommandEntry {
  int code = 0;
  std::string_view toolbarId;  // "tl..."
  std::string_view menuId;     // "mi..."
  CommandFactory make;         // a command with steps; empty for an immediate tool
  ImmediateAction immediate;   // empty until the immediate tool is written
};

using CommandTable = std::vector<CommandEntry>;

// Every command tool of the Character Editor tab.
CommandTable StandardCommandTable();

// The entry whose toolbar or menu identifier is `toolId`; nullptr when none.
const CommandEntry* FindCommandEntry(const CommandTable& table, std::string_view toolId);

// ---- Factories of the commands written so far ----
std::unique_ptr<Command> MakeLineCommand();
std::unique_ptr<Command> MakeRectangleCommand();
std::unique_ptr<Command> MakeSelectChainCommand();
std::unique_ptr<Command> MakeLinePerpendicularCommand();
std::unique_ptr<Command> MakeLineTangentCommand();
std::unique_ptr<Command> MakeCircleCommand();
std::unique_ptr<Command> MakeCircle3PointCommand();
std::unique_ptr<Command> MakeCircleTangentTangentRadiusCommand();
// The editing commands that cut, lengthen and join entities of the working list.
std::unique_ptr<Command> MakeTrimCommand();
std::unique_ptr<Command> MakeExtendCommand();
std::unique_ptr<Command> MakeJoinCommand();
std::unique_ptr<Command> MakeFilletCommand();
std::unique_ptr<Command> MakeSplitCommand();
// Break and Break Arcs act at once on the selection.
void RunBreak(CommandEngine& engine);
void RunBreakArcs(CommandEngine& engine);
// Arc CW (kind 2) and Arc CCW (kind 3) share their steps; so do their three-point forms.
std::unique_ptr<Command> MakeArcCommand(EntityKind kind);
std::unique_ptr<Command> MakeArc3PointCommand(EntityKind kind);
std::unique_ptr<Command> MakeEllipseFromCenterCommand();
std::unique_ptr<Command> MakeEllipseFromCornerCommand();
std::unique_ptr<Command> MakeOffsetCommand();
std::unique_ptr<Command> MakeSketchCommand();
std::unique_ptr<Command> MakeMeasureCommand();
std::unique_ptr<Command> MakeReverseChainCommand();
std::unique_ptr<Command> MakeMoveChainStartCommand();
std::unique_ptr<Command> MakeMovePointCommand();
std::unique_ptr<Command> MakeAdjustRadiusCommand();
// Arc Fit: fits the runs of consecutive selected lines at once.
void RunArcFit(CommandEngine& engine);
std::unique_ptr<Command> MakeMoveCommand();
std::unique_ptr<Command> MakeRotateCommand();
std::unique_ptr<Command> MakeMirrorCommand();
std::unique_ptr<Command> MakeScaleCommand();
std::unique_ptr<Command> MakeShearCommand();

}  // namespace quillane
