// Tool dispatch: each identifier's own action, looked up in a table, then the command engine.
#include <charconv>

#include "commands/selection.h"
#include "editor/editor.h"

namespace quillane {
namespace {

using Action = std::function<void(Editor&)>;

// Flips the stored grid flag through a reference into the settings. Callers refresh the check mark
// and the picture themselves, as the miGridOn action does.
void ToggleGrid(Editor& e) {
  bool& on = e.MutableSettings().general.gridOn;
  on = !on;
}

}  // namespace

// The character editor accepts every tool. On other tabs the two-letter prefix is dropped, so "mi"
// and "tl" ids answer alike. For example, "tlToolsAutoSize" on the character set editor becomes
// "ToolsAutoSize", which gives true. An id of two characters or fewer leaves an empty name, which
// gives false everywhere except the character editor.
bool CommandToolWorksOn(std::string_view toolId, Tab tab) {
  if (tab == Tab::kCharacterEditor) return true;
  // The same tool as menu item ("mi") and toolbar tool ("tl").
  const std::string_view name = toolId.size() > 2 ? toolId.substr(2) : std::string_view();
  if (name == "ToolsCleanup") return true;
  if (tab == Tab::kCharacterSetEditor) return name == "ToolsAutoShift" || name == "ToolsAutoSize";
  return name == "ToolsCentreLines";
}

// The table is built once, on the first call, as a function-local static. The transparent
// comparator std::less<> lets find take other string types without building a std::string.
const std::map<std::string, Editor::Action, std::less<>>& Editor::ToolActions() {
  static const std::map<std::string, Action, std::less<>> actions = [] {
    std::map<std::string, Action, std::less<>> table;
    // Stores one copy of the action under each listed id. emplace keeps the first action if an id
    // is registered twice.
    auto both = [&table](std::initializer_list<const char*> ids, Action action) {
      for (const char* id : ids) table.emplace(id, action);
    };
    both({"miNewProject", "tlFileNew"}, [](Editor& e) { e.New(); });
    both({"miOpenProject", "tlFileOpen"}, [](Editor& e) { e.Open(); });
    both({"miSaveProject", "tlFileSave"}, [](Editor& e) { e.Save(); });
    both({"miSaveProjectAs", "tlFileSaveAs"}, [](Editor& e) { e.SaveAs(); });
    both({"miTTFontImport"}, [](Editor& e) { e.ImportTrueTypeFont(); });
    both({"miImportFont"}, [](Editor& e) { e.ImportFont(); });
    both({"miExportFont"}, [](Editor& e) { e.ExportFont(); });
    both({"miEditUndo", "tlEditUndo"}, [](Editor& e) { e.Undo(); });
    both({"miEditRedo", "tlEditRedo"}, [](Editor& e) { e.Redo(); });
    both({"miEditCut", "tlEditCut"}, [](Editor& e) { e.Cut(); });
    both({"miEditCopy", "tlEditCopy"}, [](Editor& e) { e.Copy(); });
    both({"miEditPaste", "tlEditPaste"}, [](Editor& e) { e.Paste(); });
    both({"miEditDelete", "tlEditDelete"}, [](Editor& e) { e.Delete(); });
    both({"miEditSelectAll", "tlEditSelectAll"}, [](Editor& e) { SelectAll(e.Host()); });
    both({"miToolsCleanup", "tlToolsCleanup"}, [](Editor& e) { e.Cleanup(); });
    both({"miToolsCentreLines", "tlToolsCentreLines"}, [](Editor& e) { e.CentreLines(); });
    both({"miToolsAutoShift", "tlToolsAutoShift"}, [](Editor& e) { e.AutoShift(); });
    both({"miToolsAutoSize", "tlToolsAutoSize"}, [](Editor& e) { e.AutoSize(); });
    both({"miZoomWindow", "tlViewZoomWindow"},
         [](Editor& e) { e.Apply(StartZoomWindow(e.ViewTools())); });
    both({"miZoomExtents", "tlViewZoomExtents"}, [](Editor& e) { e.ZoomExtents(); });
    both({"miZoomIn", "tlViewZoomIn"},
         [](Editor& e) { e.Apply(ZoomAbout(e.ActiveView(), kZoomInFactor, 0, 0)); });
    both({"miZoomOut", "tlViewZoomOut"},
         [](Editor& e) { e.Apply(ZoomAbout(e.ActiveView(), kZoomOutFactor, 0, 0)); });
    both({"miPan", "tlViewPan"}, [](Editor& e) { e.Apply(MnuPan(e.ViewTools())); });
    // The check mark is set from the flag read back after the toggle, so it shows the new state.
    both({"miGridOn"}, [](Editor& e) {
      ToggleGrid(e);
      e.Ui().SetToolChecked("miGridOn", e.CurrentSettings().general.gridOn);
      e.Ui().RequestRedraw();
    });
    // The three status-bar toggles flip their flag and then call ShowSnapStates. Only the points
    // toggle also asks for a redraw.
    both({"sbarGSnap"}, [](Editor& e) {
      bool& on = e.MutableSettings().general.snapOn;
      on = !on;
      e.ShowSnapStates();
    });
    both({"sbarOSnap"}, [](Editor& e) {
      bool& on = e.MutableSettings().general.objectSnapOn;
      on = !on;
      e.ShowSnapStates();
    });
    both({"sbarPoints"}, [](Editor& e) {
      bool& on = e.MutableSettings().general.showAllPoints;
      on = !on;
      e.ShowSnapStates();
      e.Ui().RequestRedraw();
    });
    return table;
  }();
  return actions;
}

// Ids beginning with "RF" are recent-file entries and never reach the table or ExecuteTool.
void Editor::DispatchTool(const std::string& toolId) {
  if (toolId.starts_with("RF")) {
    int position = -1;
    const char* first = toolId.data() + 2;
    const char* last = toolId.data() + toolId.size();
    // The number must fill the rest of the id. "RF12" opens position 12, while "RF" or "RF1a" open
    // nothing.
    const auto [end, error] = std::from_chars(first, last, position);
    if (error == std::errc() && end == last) OpenRecent(position);
    return;
  }
  const auto& actions = ToolActions();
  // Ids without an entry simply skip this step.
  if (const auto found = actions.find(toolId); found != actions.end()) found->second(*this);
  // Runs for every id that is not "RF", after the table's action if there was one.
  ExecuteTool(toolId);
}

}  // namespace quillane
