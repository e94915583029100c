// The command line: the prompt cannot be overwritten, letters are upper-cased, Enter hands on an
// option or typed coordinates, which are never snapped.
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_helpers.h"

namespace quillane {
namespace {

// Backspace is refused while only the prompt is left, and passes only when it removes typed text.
TEST(CommandLineTest, BackspaceCannotEatThePrompt) {
  CommandLine line;
  line.SetPrompt(" Line start point:  ");
  EXPECT_FALSE(line.KeyPress(LineKey::kBackspace, "").passed);
  EXPECT_EQ(line.Text(), " Line start point:  ");
  line.KeyPress(LineKey::kCharacter, "3");
  EXPECT_TRUE(line.KeyPress(LineKey::kBackspace, "").passed);
  EXPECT_FALSE(line.KeyPress(LineKey::kBackspace, "").passed);
  EXPECT_EQ(line.Text(), " Line start point:  ");
}

// While a selection is set, every key kind is swallowed and Enter submits nothing. Once the
// selection is cleared, typing resumes at the end.
TEST(CommandLineTest, ASelectionSwallowsEveryKey) {
  CommandLine line;
  line.SetPrompt(" P: ");
  line.KeyPress(LineKey::kCharacter, "1");
  line.SetSelection(true);
  for (LineKey key : {LineKey::kCharacter, LineKey::kBackspace, LineKey::kEnter, LineKey::kOther}) {
    const LineKeyResult r = line.KeyPress(key, "x");
    EXPECT_FALSE(r.passed);
    EXPECT_FALSE(r.submitted);
  }
  EXPECT_EQ(line.Text(), " P: 1");
  line.SetSelection(false);
  EXPECT_TRUE(line.KeyPress(LineKey::kCharacter, "2").passed);
  EXPECT_EQ(line.Text(), " P: 12");
}

// The lower-case l shows as L. Enter is not passed on; it submits the typed part without its outer
// spaces and leaves the text as it was.
TEST(CommandLineTest, LettersAreUpperCasedAndEnterSubmitsTheTrimmedTypedPart) {
  CommandLine line;
  line.SetPrompt(" P: ");
  for (const char* c : {" ", "l", "1", "2", ".", "5", " "}) line.KeyPress(LineKey::kCharacter, c);
  EXPECT_EQ(line.Text(), " P:  L12.5 ");
  const LineKeyResult r = line.KeyPress(LineKey::kEnter, "");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.submitted, "L12.5");
  EXPECT_EQ(line.Text(), " P:  L12.5 ");
}

// Enter on nothing, or on spaces alone, submits nothing.
TEST(CommandLineTest, OnlySpacesOrNothingSubmitNothing) {
  CommandLine line;
  line.SetPrompt(" P: ");
  EXPECT_FALSE(line.KeyPress(LineKey::kEnter, "").submitted);
  line.KeyPress(LineKey::kCharacter, " ");
  line.KeyPress(LineKey::kCharacter, " ");
  EXPECT_FALSE(line.KeyPress(LineKey::kEnter, "").submitted);
}

// An empty prompt means no command is running, so characters are refused.
TEST(CommandLineTest, AnEmptyPromptLocksTheLine) {
  CommandLine line;
  line.SetPrompt("");
  EXPECT_TRUE(line.Locked());
  EXPECT_FALSE(line.KeyPress(LineKey::kCharacter, "3").passed);
  EXPECT_EQ(line.Text(), "");
}

// Any text that is not part of a number separates the two values, and a missing value reads as 0.
// So 7 gives (7, 0), and 1-2 gives (1, 0), the -2 supplying no y.
TEST(ParseCoordinateTest, TwoNumbersWithAnySeparator) {
  struct Case {
    const char* text;
    double x;
    double y;
  };
  for (const Case& c : {Case{"3,4", 3, 4}, Case{"3 4", 3, 4}, Case{"3;4", 3, 4}, Case{"3XY4", 3, 4},
                        Case{"7", 7, 0}, Case{"1-2", 1, 0}, Case{"-.5,+2", -0.5, 2},
                        Case{",,", 0, 0}, Case{"", 0, 0}}) {
    // Each call reads from position and moves it past what it read, so two calls give x and then
    // y.
    std::size_t position = 1;
    EXPECT_EQ(ParseCoordinate(c.text, position), c.x) << c.text;
    EXPECT_EQ(ParseCoordinate(c.text, position), c.y) << c.text;
  }
}

class TypedPointTest : public ::testing::Test {
 protected:
  FakeHost host;
  CommandEngine engine{host};
};

// Grid 5 and an end point 0.2 away would both pull a clicked point, yet the typed 3,4 stays exact.
// The end is compared with float literals because typed values are kept at float precision.
TEST_F(TypedPointTest, TypedCoordinatesAreNeverSnapped) {
  host.settings.general.gridX = 5;
  host.settings.general.gridY = 5;
  host.settings.general.objectSnapOn = true;
  // An end point 0.2 away, well inside the snap aperture of 10 pixels (1 unit here).
  host.entities = {MakeLine({3.2, 4}, {8, 8})};
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "3,4");
  ASSERT_EQ(engine.State().commandPoints.size(), 1u);
  EXPECT_EQ(engine.State().commandPoints[0], (Point{3, 4}));
  TypeLine(engine, "3.1 9.3");
  ASSERT_EQ(host.entities.size(), 2u);
  EXPECT_EQ(host.entities[1].start, (Point{3, 4}));
  EXPECT_EQ(host.entities[1].end, (Point{3.1f, 9.3f}));
}

// Spaces alone submit nothing, so the step stays 0 and the spaces remain after the prompt.
TEST_F(TypedPointTest, SpacesAndEnterDoNothing) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "   ");
  EXPECT_EQ(engine.State().commandStep, 0);
  EXPECT_EQ(engine.CommandLineModel().Text(), " Line start point:     ");
}

// Text with no number is no point. Unlike spaces, it is cleared back to the prompt.
TEST_F(TypedPointTest, TextWithoutANumberIsNoPoint) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "*");
  EXPECT_EQ(engine.State().commandStep, 0);
  EXPECT_EQ(engine.CommandLineModel().Text(), " Line start point:  ");
}

// A 1 followed by 45 zeros exceeds the float range, so the point is dropped and the step stays 0.
TEST_F(TypedPointTest, ACoordinateBeyondTheFloatRangeIsIgnored) {
  engine.ExecuteTool("tlDrawLine");
  TypeLine(engine, "1" + std::string(45, '0') + ",2");
  EXPECT_EQ(engine.State().commandStep, 0);
}

// A selection set through the engine swallows the whole typed point. Once it is cleared, the same
// text is taken and the step moves to 1.
TEST_F(TypedPointTest, BackspaceAfterAPromptKeepsItAndTypingResumes) {
  engine.ExecuteTool("tlDrawLine");
  EXPECT_FALSE(engine.CommandLineKey(LineKey::kBackspace, "").passed);
  EXPECT_EQ(engine.CommandLineModel().Text(), " Line start point:  ");
  engine.SetCommandLineSelection(true);
  TypeLine(engine, "5,5");
  EXPECT_EQ(engine.State().commandStep, 0);
  engine.SetCommandLineSelection(false);
  TypeLine(engine, "5,5");
  EXPECT_EQ(engine.State().commandStep, 1);
}

}  // namespace
}  // namespace quillane
