// The command engine: starting and ending commands from tools, refusals, history steps per run,
// the right-click repeat, options and their persistent toggles.
#include "commands/command_engine.h"

#include <gtest/gtest.h>

#include "commands/command_options.h"
#include "commands/preparations.h"
#include "engine_helpers.h"
#include "model/command_names.h"

namespace quillane {
namespace {

// Code under which the test command is registered in the table.
constexpr int kTestCode = 99;

// A command with a circle's prompt and its [m]ark center toggle, and nothing else.
class MarkToggleCommand : public Command {
 public:
  // The prompt is rebuilt from the current settings each time it is asked for, so a flip shows at
  // once as yes or no.
  std::string Prompt(const CommandEngine& engine) const override {
    return " Circle center point " + MarkTrailer(engine.General());
  }
  // Points are accepted and dropped, so the command never ends by itself.
  void OnPoint(CommandEngine&, const PointInput&) override {}
  // Returns whether the word was taken as the toggle. A word it refuses, such as M2, is then
  // reported by the engine as neither a point nor an option.
  bool OnOption(CommandEngine& engine, std::string_view word) override {
    return FlipMarkCenterPoints(engine, word);
  }
};

// The standard table plus the test command, reachable from both a toolbar id and a menu id. The
// trailing braces leave the entry's last field empty.
CommandTable TableWithTestCommand() {
  CommandTable table = StandardCommandTable();
  table.push_back({kTestCode,
                   "tlTestMark",
                   "miTestMark",
                   [] { return std::make_unique<MarkToggleCommand>(); },
                   {}});
  return table;
}

class EngineTest : public ::testing::Test {
 protected:
  FakeHost host;
  // Declared after host because members are initialised in declaration order, and the engine is
  // built over the host.
  CommandEngine engine{host, TableWithTestCommand()};
};

// The toolbar and menu ids of one command start the same code and prompt. lastToolId keeps the
// exact id that was used.
TEST_F(EngineTest, ToolbarAndMenuIdentifiersStartTheSameCommand) {
  struct Case {
    const char* tool;
    int code;
    const char* prompt;
  };
  for (const Case& c : {Case{"tlDrawLine", 10, " Line start point:  "},
                        Case{"miDrawLine", 10, " Line start point:  "},
                        Case{"tlDrawRectangle", 13, " First corner:  "},
                        Case{"miDrawRectangle", 13, " First corner:  "},
                        Case{"tlEditSelectChain", 55, " Click path to select"}}) {
    engine.ExecuteTool(c.tool);
    EXPECT_TRUE(engine.State().commandActive) << c.tool;
    EXPECT_EQ(engine.State().commandCode, c.code) << c.tool;
    EXPECT_EQ(host.prompt, c.prompt) << c.tool;
    EXPECT_TRUE(host.commandLineShown) << c.tool;
    EXPECT_EQ(engine.State().lastToolId, c.tool);
  }
}

// FindCommandEntry returns this very entry for both its ids, which shows no earlier entry uses
// either id. View tools such as zoom-in have no entry.
TEST_F(EngineTest, EveryTableCodeHasANameAndNoToolIsListedTwice) {
  const CommandTable table = StandardCommandTable();
  for (const CommandEntry& entry : table) {
    EXPECT_FALSE(CommandName(entry.code).empty()) << entry.code;
    EXPECT_EQ(FindCommandEntry(table, entry.toolbarId), &entry) << entry.toolbarId;
    EXPECT_EQ(FindCommandEntry(table, entry.menuId), &entry) << entry.menuId;
  }
  EXPECT_EQ(FindCommandEntry(table, "tlViewZoomIn"), nullptr);
}

// The default tab is 0. On tab 2 the tool is refused before anything is kept, not even as the last
// tool.
TEST_F(EngineTest, ToolsOutsideTheCharacterEditorTabDoNothing) {
  host.tab = 2;
  engine.ExecuteTool("tlDrawLine");
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_EQ(engine.State().lastToolId, "");
}

// Rectangle had only its first corner, so ending it leaves no entity, no step and no edit flag.
// Line then starts at step 0, with the command line showing just its prompt.
TEST_F(EngineTest, StartingLineWhileRectangleWaitsEndsRectangleWithoutAStep) {
  engine.ExecuteTool("tlDrawRectangle");
  TypeLine(engine, "1,1");
  ASSERT_EQ(host.prompt, " Opposite corner:  ");
  engine.ExecuteTool("tlDrawLine");
  EXPECT_TRUE(host.entities.empty());
  EXPECT_TRUE(host.steps.empty());
  EXPECT_FALSE(host.editFlag);
  EXPECT_EQ(engine.State().commandCode, 10);
  EXPECT_EQ(engine.State().commandStep, 0);
  EXPECT_EQ(host.prompt, " Line start point:  ");
  EXPECT_EQ(engine.CommandLineModel().Text(), " Line start point:  ");
}

// The earlier line with chain 4 is the recorded baseline. Six typed points make five segments, all
// marked chain 5, and nothing is recorded until Esc ends the run.
TEST_F(EngineTest, AFiveSegmentLineRunEndedByEscIsOneStepLabelledLine) {
  host.entities = {MakeLine({20, 20}, {21, 20}, 4)};
  host.lastRecorded = host.entities;
  engine.ExecuteTool("tlDrawLine");
  for (const char* p : {"0,0", "1,0", "2,0", "2,1", "3,1", "3,3"}) TypeLine(engine, p);
  ASSERT_EQ(host.entities.size(), 6u);
  EXPECT_TRUE(host.steps.empty());
  engine.EscapePressed();
  // A whole run is one history step under the Line code, whose name is Line. Ending also empties
  // the prompt and hides and locks the command line.
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 10);
  EXPECT_EQ(CommandName(host.steps[0].first), "Line");
  EXPECT_TRUE(host.editFlag);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(host.entities[i].chain, 5);
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_EQ(engine.State().commandCode, 0);
  EXPECT_EQ(host.prompt, "");
  EXPECT_FALSE(host.commandLineShown);
  EXPECT_TRUE(engine.CommandLineModel().Locked());
}

// One point makes no entity, so the change check is false and Esc records nothing.
TEST_F(EngineTest, EscWithoutChangesRecordsNothing) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "1,1");
  engine.EscapePressed();
  EXPECT_TRUE(host.steps.empty());
  EXPECT_FALSE(host.editFlag);
}

// Once a start point exists, moving the pointer draws a preview, and Esc must clear it.
TEST_F(EngineTest, EndingClearsThePreviewOverlay) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "1,1");
  engine.MouseMove(At(host, {5, 5}, 0));
  ASSERT_FALSE(host.overlay.Empty());
  engine.EscapePressed();
  EXPECT_TRUE(host.overlay.Empty());
}

// Each transform, by toolbar or menu id, needs a selection. With none, the message is shown and no
// command starts, so the line stays hidden and the prompt empty.
TEST_F(EngineTest, TransformsRefuseAnEmptySelection) {
  for (const char* tool : {"tlTransRotate", "miTransMove", "tlTransScale", "tlTransShear"}) {
    host.message.clear();
    engine.ExecuteTool(tool);
    EXPECT_EQ(host.message, kNothingSelectedMessage) << tool;
    EXPECT_FALSE(engine.State().commandActive) << tool;
    EXPECT_FALSE(host.commandLineShown) << tool;
    EXPECT_EQ(host.prompt, "") << tool;
  }
}

// The refusal comes after the running Line has been ended, so its one segment is still recorded as
// a Line step.
TEST_F(EngineTest, ARefusedStartStillEndsTheRunningCommandAndKeepsItsWork) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "0,0");
  TypeLine(engine, "1,0");
  engine.ExecuteTool("tlTransRotate");
  EXPECT_EQ(host.message, kNothingSelectedMessage);
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].first, 10);
  EXPECT_EQ(host.entities.size(), 1u);
}

TEST_F(EngineTest, RotateWithASelectionShowsNoRefusal) {
  host.entities = {MakeLine({0, 0}, {1, 0})};
  host.entities[0].selected = true;
  engine.ExecuteTool("tlTransRotate");
  EXPECT_EQ(host.message, "");
}

// The toggle lives in the settings, so it survives Esc into the next run, started here from the
// menu id. The command line text is reset to the new prompt.
TEST_F(EngineTest, MarkToggleFlipsAndStaysForTheNextRun) {
  engine.ExecuteTool("tlTestMark");
  EXPECT_EQ(host.prompt, " Circle center point ([m]ark center=no):  ");
  TypeLine(engine, "m");
  EXPECT_TRUE(host.settings.general.markCenterPoints);
  EXPECT_EQ(host.prompt, " Circle center point ([m]ark center=yes):  ");
  EXPECT_EQ(engine.CommandLineModel().Text(), host.prompt);
  engine.EscapePressed();
  engine.ExecuteTool("miTestMark");
  EXPECT_EQ(host.prompt, " Circle center point ([m]ark center=yes):  ");
}

// M2 is not the bare toggle letter, so the setting stays and the upper-cased text is reported.
TEST_F(EngineTest, AToggleLetterWithMoreAfterItIsNoToggle) {
  engine.ExecuteTool("tlTestMark");
  TypeLine(engine, "m2");
  EXPECT_FALSE(host.settings.general.markCenterPoints);
  EXPECT_EQ(host.message, "Not a point or an option: M2");
}

// Typed text that is neither a point nor an option the running command takes is reported and
// cleared, so it cannot spoil the next entry.
TEST_F(EngineTest, UnknownTypedTextIsReportedAndCleared) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"xyz", "Not a point or an option: XYZ"},
      {"r5", "Not a point or an option: R5"},  // Line has no radius
      {"-,.", "Not a point or an option: -,."},
      {"#", "Not a point or an option: #"},
  };
  // After each bad entry, the point 4,5 must still become the segment's end, which holds only if
  // the bad text was cleared. Esc ends the run before the next case.
  for (const auto& c : cases) {
    engine.ExecuteTool("tlDrawLine");
    TypeLine(engine, "1,1");
    host.message.clear();
    TypeLine(engine, c.typed);
    EXPECT_EQ(host.message, c.message) << c.typed;
    EXPECT_EQ(engine.CommandLineModel().Text(), host.prompt) << c.typed;
    TypeLine(engine, "4,5");
    ASSERT_FALSE(host.entities.empty()) << c.typed;
    EXPECT_EQ(host.entities.back().end, (Point{4, 5})) << c.typed;
    engine.EscapePressed();
  }
}

// The first character must be the letter asked for, and a space may come before the number. A
// letter with nothing after it gives nullopt, RX gives 0, and D1.5X ignores the trailing X.
TEST(OptionWordTest, ValuesAndToggles) {
  struct Case {
    const char* word;
    char letter;
    std::optional<double> value;
  };
  for (const Case& c :
       {Case{"L12.5", 'L', 12.5}, Case{"A 30", 'A', 30.0}, Case{"R 2", 'R', 2.0},
        Case{"RX", 'R', 0.0}, Case{"R", 'R', std::nullopt}, Case{"A-45", 'A', -45.0},
        Case{"L5", 'A', std::nullopt}, Case{"D1.5X", 'D', 1.5}}) {
    EXPECT_EQ(OptionValue(c.word, c.letter), c.value) << c.word;
  }
  // A toggle word is the letter alone, with nothing after it.
  EXPECT_TRUE(IsToggleWord("M", 'M'));
  EXPECT_FALSE(IsToggleWord("MC", 'M'));
  EXPECT_FALSE(IsToggleWord("C", 'M'));
}

// markCenterPoints keeps its default of no. The texts are compared exactly, spaces included.
TEST(PromptTrailerTest, ExactTexts) {
  GeneralSettings g;
  g.copyGeometry = true;
  g.scaleCharacterWidth = false;
  EXPECT_EQ(MarkTrailer(g), "([m]ark center=no):  ");
  EXPECT_EQ(CopyTrailer(g), "([c]opy=yes):  ");
  EXPECT_EQ(MirrorCopyTrailer(g), "([c]opy=yes ):  ");
  EXPECT_EQ(ScaleTrailer(g), "([c]opy=yes, scale [w]idth=no):  ");
  EXPECT_EQ(ShearTrailer(g), "([c]opy=yes, [s]hear ):  ");
}

// A right click while a command runs ends it. The next right click, while idle, starts the last
// tool again.
TEST_F(EngineTest, RightClickRepeatsTheLastCommandOrEndsTheRunningOne) {
  engine.ExecuteTool("tlDrawLine");
  Click(engine, host, {1, 1}, kRightButton);
  EXPECT_FALSE(engine.State().commandActive);
  Click(engine, host, {1, 1}, kRightButton);
  EXPECT_TRUE(engine.State().commandActive);
  EXPECT_EQ(engine.State().commandCode, 10);
  EXPECT_EQ(host.prompt, " Line start point:  ");
}

// Zoom-in has no command entry, and after it a right click starts nothing.
TEST_F(EngineTest, RightClickAfterZoomInDoesNothing) {
  engine.ExecuteTool("tlDrawLine");
  engine.EscapePressed();
  engine.ExecuteTool("tlViewZoomIn");
  Click(engine, host, {1, 1}, kRightButton);
  EXPECT_FALSE(engine.State().commandActive);
  EXPECT_EQ(host.prompt, "");
}

// With a window 2000 wide the cross still has half-length 0.25, so its size does not follow the
// zoom.
TEST_F(EngineTest, MarkCenterAddsAFixedSizeCross) {
  host.SetWindow(-1000, -1000, 2000, 2000);
  engine.MarkCenter({2, 3});
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.entities[0], MakeLine({1.75, 3}, {2.25, 3}, 0));
  EXPECT_EQ(host.entities[1], MakeLine({2, 2.75}, {2, 3.25}, 0));
}

// One selected entity, at index 1, becomes the first pick and is stored as 2. With two selected,
// nothing is pre-picked and both stay counted.
TEST_F(EngineTest, PrePickSelectedTakesOnlyASingleSelection) {
  host.entities = {MakeLine({0, 0}, {1, 0}), MakeLine({1, 0}, {2, 0}), MakeLine({2, 0}, {3, 0})};
  host.entities[1].selected = true;
  engine.PrePickSelected();
  EXPECT_EQ(engine.State().pickStage, 1);
  EXPECT_EQ(engine.State().pickedEntities, (std::vector<std::ptrdiff_t>{2}));

  // A second engine over the same host, starting with no picks.
  CommandEngine other{host};
  host.entities[2].selected = true;
  other.PrePickSelected();
  EXPECT_EQ(other.State().pickStage, 0);
  EXPECT_EQ(other.CountSelected(), 2u);
}

// With no command running, points and options reach no command: the toggle is not flipped and
// nothing is added.
TEST_F(EngineTest, DispatchersIgnoreEverythingWhileIdle) {
  engine.CommandPoint(1, 1, 0, false);
  engine.CommandOption("M");
  EXPECT_FALSE(host.settings.general.markCenterPoints);
  EXPECT_TRUE(host.entities.empty());
}

}  // namespace
}  // namespace quillane
