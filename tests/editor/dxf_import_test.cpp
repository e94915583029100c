// The editor's DXF load: where the drawing goes, what the user is told, Cancel and refusals
// leaving the drawing before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/editor.h"
#include "editor/fake_ui.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// LineText builds one DXF LINE as group-code/value pairs: group 8 is the layer, 10 and 20 the
// start x and y, 11 and 21 the end x and y. The start y is always 0 and the end y always 5, so
// LineText("0", "x", "7") gives a line from (x, 0) to (7, 5), and a non-number x tests the "read
// as 0" path.
std::string LineText(const std::string& layer, const std::string& x1, const std::string& x2) {
  return "  0\nLINE\n  8\n" + layer + "\n 10\n" + x1 + "\n 20\n0\n 11\n" + x2 + "\n 21\n5\n";
}

// Wraps entity text in a single ENTITIES section and ends the file with EOF, so a file made only
// this way has no BLOCKS section.
std::string DrawingText(const std::string& entities) {
  return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

class DXFImportTest : public testing::Test {
 protected:
  DXFImportTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    // The process id in the folder name keeps test processes running at the same time apart; the
    // destructor removes the folder again.
    folder_ = fs::temp_directory_path() / ("quillane-dxf-editor-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // Both tabs that show entities get a viewport before Start; the import tab's view extents are
    // checked after a load.
    for (Tab tab : {Tab::kCharacterEditor, Tab::kDrawingImport})
      editor_.ViewOf(tab).SetViewportSize(800, 600);
    editor_.Start();
  }
  ~DXFImportTest() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // Binary mode writes each "\n" exactly as given. The stream is a temporary, so it is flushed
    // and closed before the path is returned and loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  FakeUi ui_;
  Editor editor_;
  fs::path folder_;
};

TEST_F(DXFImportTest, OpenAsksForADrawingAndFillsTheTab) {
  editor_.SwitchTab(Tab::kDrawingImport);
  const std::string path =
      Write("a.dxf", DrawingText(LineText("0", "0", "100") + LineText("0", "x", "7") +
                                 "  0\nMTEXT\n  8\n0\n  0\nDIMENSION\n  8\n0\n"
                                 "  0\nMTEXT\n  8\n0\n"));
  // The fake dialog hands out this queued name; the second OpenDXF finds the queue empty and is
  // cancelled.
  ui_.fileNames.push_back(path);
  editor_.OpenDXF();
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(ui_.dialogs[0].title, "Open DXF Drawing File");
  EXPECT_EQ(ui_.dialogs[0].filter, "DXF Drawing File (*.dxf)|*.dxf|All Files (*.*)|*.*|");
  EXPECT_FALSE(ui_.dialogs[0].save);
  // Only the two LINEs become entities; the MTEXT and DIMENSION records are counted as skipped in
  // the status message.
  ASSERT_EQ(editor_.ActiveEntities().size(), 2u);
  EXPECT_EQ(editor_.ActiveEntities()[1], MakeLine({0, 0}, {7, 5}));  // "x" read as 0
  // The fake UI records the path of the last drawing that loaded.
  EXPECT_EQ(ui_.importPath, path);
  EXPECT_EQ(ui_.panes[StatusPane::kMessage],
            "DXF drawing loaded: 2 entities on 1 layer. 1 value was not a number and was read "
            "as 0. 2 MTEXT, 1 DIMENSION skipped.");
  EXPECT_TRUE(ui_.progressAction.empty());  // the progress window is gone
  EXPECT_GT(ui_.progressReports, 0);
  // Zoomed to the drawing's extents.
  EXPECT_EQ(editor_.ActiveView().ViewExtents().max.x, 100.0);
  EXPECT_FALSE(editor_.Changed());  // the set did not change

  // A cancelled dialog does nothing.
  editor_.OpenDXF();
  EXPECT_EQ(editor_.ActiveEntities().size(), 2u);
}

TEST_F(DXFImportTest, CancelOrARefusalKeepsTheDrawingBefore) {
  editor_.SwitchTab(Tab::kDrawingImport);
  const std::string first = Write("first.dxf", DrawingText(LineText("0", "0", "1")));
  // LoadDXFFile skips the dialog; this first load sets the drawing and import path that every case
  // below must leave untouched.
  editor_.LoadDXFFile(first);
  ASSERT_EQ(editor_.ActiveEntities().size(), 1u);
  const EntityList before = editor_.ActiveEntities();

  struct Case {
    const char* name;
    std::string path;
    // The progress report at which the fake UI cancels; only the cancel case sets a non-negative
    // value.
    int cancelAt;
    // An empty message marks the cancel case, which shows no message box, only the status pane
    // text.
    const char* message;
  };
  const Case cases[] = {
      {"cancel",
       Write("second.dxf", DrawingText(LineText("0", "0", "1") + LineText("0", "2", "3"))), 1, ""},
      {"binary", Write("bin.dxf", "AutoCAD Binary DXF\r\n"), -1,
       "is a binary DXF file and cannot be loaded by this application"},
      {"missing", (folder_ / "none.dxf").string(), -1, "could not be found"},
      {"folder", folder_.string(), -1, "could not be read"},
  };
  for (const Case& c : cases) {
    // Reset per case so messages, report counts and the cancel point of one case do not carry into
    // the next.
    ui_.messages.clear();
    ui_.progressReports = 0;
    ui_.cancelAtProgress = c.cancelAt;
    editor_.LoadDXFFile(c.path);
    EXPECT_EQ(editor_.ActiveEntities(), before) << c.name;
    // A refused or cancelled load must not record its path.
    EXPECT_EQ(ui_.importPath, first) << c.name;
    EXPECT_TRUE(ui_.progressAction.empty()) << c.name;
    if (*c.message) {
      ASSERT_EQ(ui_.messages.size(), 1u) << c.name;
      EXPECT_THAT(ui_.messages[0], HasSubstr(c.message)) << c.name;
      // The message names the file, quoted.
      EXPECT_THAT(ui_.messages[0], HasSubstr("\"" + c.path + "\"")) << c.name;
    } else {
      EXPECT_TRUE(ui_.messages.empty());
      EXPECT_EQ(ui_.panes[StatusPane::kMessage], "DXF import cancelled.");
    }
  }
}

TEST_F(DXFImportTest, LoadedOnAnotherTabTheDrawingWaitsForTheImportTab) {
  const std::string path = Write("a.dxf", DrawingText(LineText("L", "0", "1")));
  // The character editor tab is active, so the drawing goes to the import list and the working
  // list stays empty until the import tab is shown.
  editor_.LoadDXFFile(path);
  EXPECT_TRUE(editor_.ActiveEntities().empty());
  ASSERT_EQ(editor_.ImportEntities().size(), 1u);
  editor_.SwitchTab(Tab::kDrawingImport);
  EXPECT_EQ(editor_.ActiveEntities(), editor_.ImportEntities());
}

TEST_F(DXFImportTest, AnInsertBombIsRefusedByNameAndWhatWasReadKept) {
  editor_.SwitchTab(Tab::kDrawingImport);
  // 1,000 inserts of a block of 1,000 inserts of 11 lines: more than the drawing may make.
  std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nLEAF\n";
  // LEAF holds 11 lines; BOMB inserts LEAF 1000 times, giving 11 × 1000 = 11,000 lines, and the
  // ENTITIES section inserts BOMB 1000 times, giving 11,000 × 1000 = 11,000,000, the count in the
  // expected message.
  for (int i = 0; i < 11; ++i) blocks += LineText("0", "0", "1");
  blocks += "  0\nENDBLK\n  0\nBLOCK\n  8\n0\n  2\nBOMB\n";
  for (int i = 0; i < 1000; ++i) blocks += "  0\nINSERT\n  8\n0\n  2\nLEAF\n";
  blocks += "  0\nENDBLK\n  0\nENDSEC\n";
  // The one plain line that comes before the inserts; it is the only entity expected to be kept.
  std::string entities = LineText("0", "0", "3");
  for (int i = 0; i < 1000; ++i) entities += "  0\nINSERT\n  8\n0\n  2\nBOMB\n";
  // The BLOCKS section comes before the ENTITIES section, so LEAF and BOMB are defined before
  // anything inserts them.
  editor_.LoadDXFFile(Write("bomb.dxf", blocks + DrawingText(entities)));
  EXPECT_EQ(editor_.ActiveEntities().size(), 1u);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_THAT(ui_.messages[0], HasSubstr("Block \"BOMB\" would make 11000000 lines and arcs"));
}

}  // namespace
}  // namespace quillane
