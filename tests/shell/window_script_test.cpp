// quillane-edit --script against the real window: lines become tool clicks and typing, and a
// line that cannot run stops the script with its number.
#include "shell/window_script.h"

#include "main_window_fixture.h"

namespace quillane {
namespace {

using WindowScriptTest = MainWindowTest;

// The script's comment line, blank line and CRLF line ending are all accepted without error, so
// only the four actions and two type lines act on the editor.
TEST_F(WindowScriptTest, ToolsTypingCharacterAndWidthReachTheEditor) {
  std::string error;
  ASSERT_TRUE(RunWindowScript(*window_,
                              "# a comment and a blank line\n\n"
                              "char 70\r\n"
                              "width 8.5\n"
                              "tool tlDrawLine\n"
                              "type 1,2\n"
                              "type 6,2\n",
                              &error))
      << error;
  const Editor& editor = window_->editor();
  EXPECT_EQ(editor.CurrentCharacter(), 70);
  EXPECT_EQ(editor.Set()[70].width, 8.5);
  // The two type lines after tool tlDrawLine end up as a single entity, starting at x 1 and ending
  // at x 6.
  ASSERT_EQ(editor.ActiveEntities().size(), 1u);
  EXPECT_EQ(editor.ActiveEntities()[0].start.x, 1.0);
  EXPECT_EQ(editor.ActiveEntities()[0].end.x, 6.0);
  EXPECT_TRUE(editor.Changed());
}

TEST_F(WindowScriptTest, ABadLineStopsTheScriptAndNamesItsNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  for (const Case& c : {Case{"char 66\nfly away\nchar 67\n", "2: unknown action 'fly'"},
                        Case{"char 256\n", "1: a character code is a whole number from 0 to 255"},
                        Case{"char -1\n", "1: a character code is a whole number from 0 to 255"},
                        Case{"\ntool\n", "2: 'tool' needs a tool identifier"}}) {
    std::string error;
    EXPECT_FALSE(RunWindowScript(*window_, c.script, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(window_->editor().CurrentCharacter(), 66) << "nothing after the bad line runs";
}

}  // namespace
}  // namespace quillane
