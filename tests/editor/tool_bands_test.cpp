// The built-in bands and the shortcut file.
#include "editor/tool_bands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace quillane {
namespace {

using testing::ElementsAre;

std::map<std::string, std::vector<std::string>> AllShortcuts(const ToolBands& bands) {
  std::map<std::string, std::vector<std::string>> all;
  for (const Band& band : bands.bands)
    for (const Tool& tool : band.tools)
      if (!tool.shortcuts.empty()) all[tool.id] = tool.shortcuts;
  return all;
}

TEST(ToolBandsTest, MenusInOrderWithTheBuiltInShortcutsOnly) {
  const ToolBands bands = BuiltInToolBands();
  std::vector<std::string> menus;
  for (const Tool& tool : bands.FindBand("Menu Bar")->tools) menus.push_back(tool.caption);
  EXPECT_THAT(menus,
              ElementsAre("&File", "&Edit", "&Draw", "Translate", "&Tools", "&View", "&Help"));
  using Shortcuts = std::vector<std::string>;
  EXPECT_EQ(AllShortcuts(bands),
            (std::map<std::string, Shortcuts>{{"miOpenProject", {"Ctrl+O"}},
                                              {"miSaveProject", {"Ctrl+S"}},
                                              {"miPrint", {"Ctrl+P"}},
                                              {"miEditUndo", {"Ctrl+Z"}},
                                              {"miEditRedo", {"Ctrl+Y", "Ctrl+Shift+Z"}},
                                              {"miEditCut", {"Ctrl+X"}},
                                              {"miEditCopy", {"Ctrl+C"}},
                                              {"miEditPaste", {"Ctrl+V"}},
                                              {"miEditSelectAll", {"Ctrl+A"}}}));
  // Every command menu item has its toolbar twin with the same caption.
  for (const char* menu : {"mnuDraw", "mnuTools", "mnuTranslate"}) {
    for (const Tool& item : bands.FindBand(menu)->tools) {
      const Tool* twin = bands.FindTool("tl" + item.id.substr(2));
      ASSERT_NE(twin, nullptr) << item.id;
      EXPECT_EQ(twin->caption, item.caption);
    }
  }
  // Identifiers are unique within the whole layout.
  std::set<std::string> seen;
  for (const Band& band : bands.bands)
    for (const Tool& tool : band.tools) EXPECT_TRUE(seen.insert(tool.id).second) << tool.id;
}

TEST(ShortcutFileTest, ExportThenImportLeavesEveryShortcut) {
  ToolBands bands = BuiltInToolBands();
  bands.FindTools("miDrawLine")[0]->shortcuts = {"Ctrl+Shift+L", "F5"};
  const std::string text = ExportShortcuts(bands);
  EXPECT_EQ(text.substr(0, 22), "[KEYBOARD SHORTCUTS]\r\n");
  EXPECT_NE(text.find("miDrawLine = Ctrl+Shift+L\tF5\r\n"), std::string::npos);

  ToolBands other = BuiltInToolBands();
  for (Band& band : other.bands)
    for (Tool& tool : band.tools) tool.shortcuts = {"F9"};
  ASSERT_TRUE(ImportShortcuts(text + "\r\n", other));
  EXPECT_EQ(AllShortcuts(other), AllShortcuts(bands));
}

TEST(ShortcutFileTest, ImportRulesForHandWrittenFiles) {
  ToolBands bands = BuiltInToolBands();
  // Only miEditCopy listed: every other tool loses its shortcuts. Letter case of the identifier
  // and missing spaces around "=" are fine; "Control" is the control key.
  ASSERT_TRUE(
      ImportShortcuts("; exported by hand\r\n[KEYBOARD SHORTCUTS]\r\nMIEDITCOPY=Control+K\r\n"
                      "miEditCopy = F2\r\n",
                      bands));
  EXPECT_EQ(AllShortcuts(bands),
            (std::map<std::string, std::vector<std::string>>{{"miEditCopy", {"Ctrl+K"}}}));

  // Ignored as a whole: a header in other letter case, too few lines, lines outside the section.
  const auto before = AllShortcuts(bands);
  EXPECT_FALSE(ImportShortcuts("[Keyboard Shortcuts]\r\nmiEditCut = Ctrl+X\r\n\r\n", bands));
  EXPECT_FALSE(ImportShortcuts("[KEYBOARD SHORTCUTS]\r\nmiEditCut = Ctrl+X", bands));
  EXPECT_EQ(AllShortcuts(bands), before);
  ASSERT_TRUE(
      ImportShortcuts("[OTHER]\r\nmiEditCut = Ctrl+X\r\n[KEYBOARD SHORTCUTS]\r\n\r\n", bands));
  EXPECT_TRUE(AllShortcuts(bands).empty());
}

}  // namespace
}  // namespace quillane
