// The standard command table: codes, tool identifiers and the factories of the commands.
#include "commands/command_table.h"

#include "commands/preparations.h"

namespace quillane {
namespace {

// A command with steps: the factory is kept and the immediate action is left empty, so the two
// sorts of tool are told apart by which of `make` and `immediate` is set.
CommandEntry Entry(int code, std::string_view toolbarId, std::string_view menuId,
                   CommandFactory make) {
  return CommandEntry{code, toolbarId, menuId, std::move(make), {}};
}

// The factory of a command that serves both arc directions.
CommandFactory Kinded(std::unique_ptr<Command> (*make)(EntityKind), EntityKind kind) {
  // The lambda captures the function pointer and the kind by value, so each call makes a fresh
  // command fixed to that direction; codes 17 and 19 share MakeArcCommand and differ only in the
  // captured kind.
  return [make, kind] { return make(kind); };
}

// An immediate tool; without an action (one that comes later) its tools are known but do nothing.
CommandEntry Immediate(int code, std::string_view toolbarId, std::string_view menuId,
                       ImmediateAction action = {}) {
  // The factory stays empty; an entry made without an action has both members empty, so its
  // identifiers are still found but nothing runs.
  return CommandEntry{code, toolbarId, menuId, {}, std::move(action)};
}

}  // namespace

// A new vector is built on each call, listed by ascending code; the identifiers are views of
// string literals, so they stay valid for the whole program.
CommandTable StandardCommandTable() {
  // Arc Fit (23) is written out as a CommandEntry with an empty factory and RunArcFit, the same
  // shape Immediate gives; Break (60) and Break Arcs (61) also act at once, and every other entry
  // has a factory.
  return {
      Entry(10, "tlDrawLine", "miDrawLine", MakeLineCommand),
      Entry(11, "tlDrawLinePerp", "miDrawLinePerp", MakeLinePerpendicularCommand),
      Entry(12, "tlDrawLineTan", "miDrawLineTan", MakeLineTangentCommand),
      Entry(13, "tlDrawRectangle", "miDrawRectangle", MakeRectangleCommand),
      Entry(14, "tlDrawCircle", "miDrawCircle", MakeCircleCommand),
      Entry(15, "tlDrawCircle3Pt", "miDrawCircle3Pt", MakeCircle3PointCommand),
      Entry(16, "tlDrawEllipse", "miDrawEllipse", MakeEllipseFromCenterCommand),
      Entry(17, "tlDrawArcCW", "miDrawArcCW", Kinded(MakeArcCommand, EntityKind::kArcClockwise)),
      Entry(18, "tlDrawArcCW3Pt", "miDrawArcCW3Pt",
            Kinded(MakeArc3PointCommand, EntityKind::kArcClockwise)),
      Entry(19, "tlDrawArcCCW", "miDrawArcCCW",
            Kinded(MakeArcCommand, EntityKind::kArcCounterClockwise)),
      Entry(20, "tlDrawArcCCW3Pt", "miDrawArcCCW3Pt",
            Kinded(MakeArc3PointCommand, EntityKind::kArcCounterClockwise)),
      Entry(22, "tlDrawSketch", "miDrawSketch", MakeSketchCommand),
      CommandEntry{23, "tlDrawArcFit", "miDrawArcFit", {}, RunArcFit},
      Entry(24, "tlDrawCircleTTR", "miDrawCircleTTR", MakeCircleTangentTangentRadiusCommand),
      Entry(25, "tlDrawEllipseFromCorner", "miDrawEllipseFromCorner", MakeEllipseFromCornerCommand),
      Entry(54, "tlToolsChainStart", "miToolsChainStart", MakeMoveChainStartCommand),
      Entry(55, "tlEditSelectChain", "miEditSelectChain", MakeSelectChainCommand),
      Entry(56, "tlToolsReverseChain", "miToolsReverseChain", MakeReverseChainCommand),
      Immediate(60, "tlToolsBreak", "miToolsBreak", RunBreak),
      Immediate(61, "tlToolsBreakArc", "miToolsBreakArc", RunBreakArcs),
      Entry(62, "tlToolsSplit", "miToolsSplit", MakeSplitCommand),
      Entry(63, "tlToolsJoin", "miToolsJoin", MakeJoinCommand),
      Entry(64, "tlToolsExtend", "miToolsExtend", MakeExtendCommand),
      Entry(65, "tlToolsTrim", "miToolsTrim", MakeTrimCommand),
      Entry(66, "tlTransOffset", "miTransOffset", MakeOffsetCommand),
      Entry(67, "tlTransShear", "miTransShear", MakeShearCommand),
      Entry(68, "tlToolsMovePoint", "miToolsMovePoint", MakeMovePointCommand),
      Entry(69, "tlToolsFillet", "miToolsFillet", MakeFilletCommand),
      Entry(70, "tlToolsAdjustRadius", "miToolsAdjustRadius", MakeAdjustRadiusCommand),
      Entry(80, "tlTransMove", "miTransMove", MakeMoveCommand),
      Entry(81, "tlTransRotate", "miTransRotate", MakeRotateCommand),
      Entry(82, "tlTransMirror", "miTransMirror", MakeMirrorCommand),
      Entry(83, "tlTransScale", "miTransScale", MakeScaleCommand),
      Entry(84, "tlToolsMeasure", "miToolsMeasure", MakeMeasureCommand),
  };
}

// A linear search in table order; the pointer refers into `table`, so it is valid only while that
// vector lives and is not resized.
const CommandEntry* FindCommandEntry(const CommandTable& table, std::string_view toolId) {
  for (const CommandEntry& entry : table) {
    // Either identifier matches, so "tlDrawLine" and "miDrawLine" both find code 10; the first
    // match in table order wins.
    if (entry.toolbarId == toolId || entry.menuId == toolId) return &entry;
  }
  // No entry carries the identifier.
  return nullptr;
}

}  // namespace quillane
