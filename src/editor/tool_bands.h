// The tool bands: every menu, toolbar and status-bar tool of the main window, registered once
// under an identifier. The shell builds its menus, toolbars and status bar from them; commands,
// shortcut files and the layout refer to tools by identifier only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

enum class BandKind {
  kMenuBar,      // its tools open the drop-down menu bands of the same identifier
  kMenu,         // a drop-down menu
  kRecentFiles,  // the recent-files drop-down, filled at run time
  kToolbar,
  kInfoBand,  // the entity information fields
  kStatusBar,
};

enum class ToolStyle { kButton, kCheck, kTextField, kPane };

struct Tool {
  std::string id;
  std::string caption;
  std::string description;  // shown in the message pane while the pointer rests on the tool
  std::vector<std::string> shortcuts;  // portable key notation, e.g. "Ctrl+O"
  ToolStyle style = ToolStyle::kButton;
  bool separatorBefore = false;
  std::string subMenu;  // a band shown as this tool's sub-menu or drop-down, if any

  // The icon file of a toolbar tool: resources/icons/<id>.svg.
  std::string IconName() const { return id + ".svg"; }
};

struct Band {
  std::string id;
  std::string caption;
  BandKind kind;
  std::vector<Tool> tools;
};

class ToolBands {
 public:
  std::vector<Band> bands;

  Band* FindBand(std::string_view id);
  const Band* FindBand(std::string_view id) const;
  // Every tool with the identifier, in band order (a tool may appear in several bands).
  std::vector<Tool*> FindTools(std::string_view id);
  const Tool* FindTool(std::string_view id) const;
};

// The bands of the Draw, Translate and Tools tools ("mnuDraw", "tlbTools", ...).
bool IsCommandBand(std::string_view bandId);

// The built-in layout: the menus, toolbars, entity band and status bar with their built-in
// shortcuts (Ctrl+O, Ctrl+S, Ctrl+P, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V,
// Ctrl+A and no others).
ToolBands BuiltInToolBands();

// The shortcut file: "[KEYBOARD SHORTCUTS]", then "<tool> = <shortcut>[TAB<shortcut>...]" for
// every drop-down menu tool that has shortcuts, CR LF line ends, one more CR LF at the end.
// `menusOnly` false takes the tools of every band (the saved layout keeps them all).
std::string ExportShortcuts(const ToolBands& bands, bool menusOnly = true);

// Applies a shortcut file's text: every tool of every band gets exactly the shortcuts the file
// lists for it, or none. A text of fewer than three lines or without the exact section header is
// ignored as a whole (false). "Ctrl" and "Control" are both read as the control key.
bool ImportShortcuts(std::string_view text, ToolBands& bands);

}  // namespace quillane
