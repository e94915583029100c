// quillane-cli script: the examples of the repository and malformed scripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli_fixture.h"
#include "model/file_io.h"

namespace quillane::cli {
namespace {

using testing::HasSubstr;

class ScriptCommandTest : public CliTest {
 protected:
  std::string Example(const std::string& name) const {
    // QUILLANE_SOURCE_DIR is a compile-time definition pointing at the source tree, so the tests
    // run the checked-in example scripts.
    return std::string(QUILLANE_SOURCE_DIR) + "/examples/" + name;
  }
  std::string LineOf(const std::string& file, const std::string& prefix) {
    const std::string bytes = *ReadWholeFile(file);
    const auto at = bytes.find(prefix);
    // Returns from the prefix up to the next '\r'. If no '\r' follows, find gives npos and substr
    // stops at the end of the file. A missing prefix gives "".
    return at == std::string::npos ? "" : bytes.substr(at, bytes.find('\r', at) - at);
  }
};

TEST_F(ScriptCommandTest, TheExamplesDrawAnAAndDeleteItsBar) {
  ASSERT_EQ(Run({"script", Example("draw_a.qscript"), "--save", Path("a.chr")}), kExitOk) << error_;
  EXPECT_THAT(output_, HasSubstr("prompt: Line start point:  \n"));
  EXPECT_THAT(output_, HasSubstr("prompt: Line end point ([l]ength, [a]ngle):  \n"));
  EXPECT_EQ(LineOf(Path("a.chr"), "NCHR_41"), "NCHR_41 10.000; S0,0 L5,21 L10,0; S2,8 L8,8");

  // The second script opens the file the first one saved. This chains the two examples, so the
  // deletion acts on the drawn 'A'.
  ASSERT_EQ(Run({"script", Example("select_delete.qscript"), "--open", Path("a.chr"), "--save",
                 Path("b.chr")}),
            kExitOk)
      << error_;
  EXPECT_THAT(output_, HasSubstr("message: Element Index  3\n"));
  // Only the bar stroke S2,8 L8,8 is gone; the two legs stay as they were.
  EXPECT_EQ(LineOf(Path("b.chr"), "NCHR_41"), "NCHR_41 10.000; S0,0 L5,21 L10,0");
}

TEST_F(ScriptCommandTest, TheCircleExampleDrawsAnO) {
  ASSERT_EQ(Run({"script", Example("draw_o.qscript"), "--save", Path("o.chr")}), kExitOk) << error_;
  EXPECT_THAT(output_, HasSubstr("[r]adius"));
  EXPECT_EQ(LineOf(Path("o.chr"), "NCHR_4F"), "NCHR_4F 10.000; S10,10.5 AC10,10.5 5,10.5");
}

TEST_F(ScriptCommandTest, TheSketchExampleDrawsAStrokeWithPressMoveAndRelease) {
  ASSERT_EQ(Run({"script", Example("sketch_stroke.qscript"), "--save", Path("j.chr")}), kExitOk)
      << error_;
  EXPECT_THAT(output_, HasSubstr("prompt:Click to draw on the viewport\n"));
  EXPECT_THAT(output_, HasSubstr("> press 6 21\n"));
  EXPECT_THAT(output_, HasSubstr("> release 1 4\n"));
  // The move of 0.05 added nothing: the stroke goes on from (6, 14) to (6, 7).
  EXPECT_EQ(LineOf(Path("j.chr"), "NCHR_4A"), "NCHR_4A 8.000; S6,21 L6,14 L6,7 L5,4 L3,3 L1,4");
}

TEST_F(ScriptCommandTest, ADragSelectsWithAWindow) {
  // Draws two lines through (1,1), (2,1) and (2,2), ends the command with Esc, then drags from
  // (0,3) to (3,0). The window around both lines selects 2 entities.
  WriteFileAtomically(Path("drag.qscript"),
                      "tool tlDrawLine\ntype 1,1\ntype 2,1\ntype 2,2\nkey Esc\n"
                      "press 0 3\nmove 1.5 1.5\nrelease 3 0\n");
  ASSERT_EQ(Run({"script", Path("drag.qscript")}), kExitOk) << error_;
  EXPECT_THAT(output_, HasSubstr("message: 2 entities added to selection\n"));
}

TEST_F(ScriptCommandTest, TheFilletExampleRoundsAnLAndTrimsItsBar) {
  ASSERT_EQ(Run({"script", Example("fillet_trim.qscript"), "--save", Path("l.chr")}), kExitOk)
      << error_;
  EXPECT_THAT(output_, HasSubstr("prompt: Click at desired fillet radius, or enter [r]adius:  \n"));
  EXPECT_THAT(output_, HasSubstr("prompt: Click the entity to trim on the side to remove\n"));
  // The stem ends at the fillet arc, the arc at the foot: one stroke; the bar starts at the stem.
  EXPECT_EQ(LineOf(Path("l.chr"), "NCHR_4C"),
            "NCHR_4C 12.000; S0,21 L0,2 AW2,0 2,2 L10,0; S0,12 L4,12");
}

TEST_F(ScriptCommandTest, MalformedLinesStopWithTheirNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The line number counts comment and blank lines, so "key Q" after a comment and an empty line
  // is reported at :3.
  const Case cases[] = {
      {"tool tlDrawLine\nfrobnicate\n", ":2: unknown action 'frobnicate'"},
      {"click 1\n", ":1: 'click' takes 2 to 3 arguments"},
      {"click 1 x\n", ":1: 'x' is not a number"},
      {"# comment\n\nkey Q\n", ":3: unknown key 'Q'"},
      {"type 1,2\n", ":1: nothing is waiting for typed input"},
      {"char 300\n", ":1: a character code is a whole number from 0 to 255"},
      {"release 1 1\n", ":1: 'release' without a 'press'"},
      {"press 1 1\npress 2 2\n", ":2: the button is already pressed"},
      {"press 1\n", ":1: 'press' takes 2 arguments"},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same bad.qscript before running it.
    WriteFileAtomically(Path("bad.qscript"), c.script);
    EXPECT_EQ(Run({"script", Path("bad.qscript")}), kExitFailure) << c.script;
    EXPECT_THAT(error_, HasSubstr(c.error)) << c.script;
  }
  // A missing script file is a failure, while no script argument at all is a usage error.
  EXPECT_EQ(Run({"script", Path("missing.qscript")}), kExitFailure);
  EXPECT_EQ(Run({"script"}), kExitUsage);
}

}  // namespace
}  // namespace quillane::cli
