// The built-in bands and the shortcut file format.
#include "editor/tool_bands.h"

#include <algorithm>
#include <cctype>

namespace quillane {
namespace {

// One tool's fixed texts. The separator flag and shortcut have defaults, so a row may give just
// the id, caption and description; a null shortcut means none.
struct Row {
  const char* id;
  const char* caption;
  const char* description;
  bool separatorBefore = false;
  const char* shortcut = nullptr;
};

// Copies each row into a Tool, giving all of them the band's single style. A row's shortcut
// becomes that tool's only shortcut, and ids are used exactly as written.
Band MakeBand(std::string id, std::string caption, BandKind kind, std::initializer_list<Row> rows,
              ToolStyle style = ToolStyle::kButton) {
  Band band{std::move(id), std::move(caption), kind, {}};
  for (const Row& row : rows) {
    Tool tool;
    tool.id = row.id;
    tool.caption = row.caption;
    tool.description = row.description;
    tool.separatorBefore = row.separatorBefore;
    tool.style = style;
    if (row.shortcut) tool.shortcuts.push_back(row.shortcut);
    band.tools.push_back(std::move(tool));
  }
  return band;
}

// Named so that a row's fourth field reads as a separator flag rather than a bare true.
constexpr bool kSep = true;  // a separator before this tool

// The drawing, transform and tool commands: the menu item and its toolbar twin share caption and
// description; "mi" and "tl" prefixes tell them apart.
const std::initializer_list<Row> kDrawRows = {
    {"DrawLine", "Line", "Draw Line"},
    {"DrawLinePerp", "Line Perpendicular", "Draw Line Perpendicular to a Line"},
    {"DrawLineTan", "Line Tangent", "Draw Line Tangent From Arc"},
    {"DrawRectangle", "Rectangle", "Draw a Rectangle"},
    {"DrawCircle", "Circle", "Draw a Circle", kSep},
    {"DrawCircle3Pt", "Circle from 3 Points", "Draw a Circle from 3 Points"},
    {"DrawCircleTTR", "Circle Tangent", "Draw a Circle Tangent to Two Entities"},
    {"DrawEllipse", "Ellipse from Center", "Draw an Ellipse from Center to Corner"},
    {"DrawEllipseFromCorner", "Ellipse from Corner", "Draw an Ellipse from Corner to Corner"},
    {"DrawArcCW", "Arc CW", "Draw Clockwise Arc", kSep},
    {"DrawArcCW3Pt", "Arc CW from 3 Points", "Draw a Clockwise Arc from 3 Points"},
    {"DrawArcCCW", "Arc CCW", "Draw a Counterclockwise Arc"},
    {"DrawArcCCW3Pt", "Arc CCW from 3 Points", "Draw a Counterclockwise Arc from 3 Points"},
    {"DrawArcFit", "Arc through Points", "Draw Arcs Through a Series of Points", kSep},
    {"DrawSketch", "Sketch", "Sketch with the mouse", kSep},
};

// Shared by the Translate menu and the Translate toolbar.
const std::initializer_list<Row> kTranslateRows = {
    {"TransMove", "Move", "Move Selected Entities"},
    {"TransOffset", "Offset", "Offset Selected Entities"},
    {"TransMirror", "Mirror", "Mirror Selected Entities"},
    {"TransRotate", "Rotate", "Rotate Selected Entities"},
    {"TransShear", "Shear", "Shear Selected Entities"},
    {"TransScale", "Scale", "Scale Selected Entities"},
};

// Shared by the Tools menu and toolbar. The last four rows are the ones CommandToolWorksOn limits
// by tab.
const std::initializer_list<Row> kToolsRows = {
    {"ToolsReverseChain", "Reverse Chain", "Reverse chain direction"},
    {"ToolsChainStart", "Move Chain Start", "Move the start location of a closed chain"},
    {"ToolsJoin", "Join Entities", "Join entities at their intersection"},
    {"ToolsFillet", "Fillet Entities", "Create a radius between two entities"},
    {"ToolsAdjustRadius", "Adjust Radius", "Adjust the radius of an arc or circle"},
    {"ToolsTrim", "Trim Entities", "Trim an entity at intersection"},
    {"ToolsExtend", "Extend Entities", "Extend an entity"},
    {"ToolsBreak", "Break Selected", "Break selected entities at their midpoint"},
    {"ToolsSplit", "Split Entity", "Split entity at a selected point"},
    {"ToolsBreakArc", "Break Arcs", "Break arcs into a series of line segments"},
    {"ToolsMovePoint", "Move Point", "Move endpoint"},
    {"ToolsMeasure", "Measure two points", "Measure between two points"},
    {"ToolsCleanup", "Cleanup", "Clean up the active drawing", kSep},
    {"ToolsCentreLines", "Centre Lines",
     "Replace the selected closed outlines by their centre lines"},
    {"ToolsAutoShift", "Auto Shift", "Auto shift the character"},
    {"ToolsAutoSize", "Auto Size", "Auto size the character"},
};

}  // namespace

// True only for the six bands that CommandBand builds from the shared row lists. The comparison is
// exact and case-sensitive.
bool IsCommandBand(std::string_view bandId) {
  for (const char* id :
       {"mnuDraw", "mnuTranslate", "mnuTools", "tlbDraw", "tlbTranslate", "tlbTools"})
    if (bandId == id) return true;
  return false;
}

namespace {

// One command band twice: as a menu of "mi" items and as a toolbar of "tl" tools.
Band CommandBand(const std::string& id, const std::string& caption, BandKind kind,
                 const char* prefix, std::initializer_list<Row> rows) {
  // Unlike MakeBand, this prefixes each id, leaves each tool's style at its default and never
  // copies a row's shortcut.
  Band band{id, caption, kind, {}};
  for (const Row& row : rows) {
    Tool tool;
    tool.id = std::string(prefix) + row.id;
    tool.caption = row.caption;
    tool.description = row.description;
    tool.separatorBefore = row.separatorBefore;
    band.tools.push_back(std::move(tool));
  }
  return band;
}

// Trims spaces only; tabs stay. An empty or all-space text gives an empty string, and "  Ctrl+A "
// gives "Ctrl+A".
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The length check comes first so that std::equal never reads past the end of the text.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// "Control" and "Ctrl" name the same modifier; the portable notation writes "Ctrl".
std::string NormaliseShortcut(std::string text) {
  // The search restarts four characters after each replacement, just past the inserted "Ctrl", so
  // "Control+Shift+S" becomes "Ctrl+Shift+S" without the new text being scanned again.
  for (std::size_t at = text.find("Control"); at != std::string::npos;
       at = text.find("Control", at + 4))
    text.replace(at, 7, "Ctrl");
  return text;
}

}  // namespace

// Returns the first band with the id, or null. The pointer points into the bands vector and holds
// only while that vector is not resized.
Band* ToolBands::FindBand(std::string_view id) {
  for (Band& band : bands)
    if (band.id == id) return &band;
  return nullptr;
}

// Reuses the non-const search through const_cast. That search only reads, so nothing is changed
// through the const object.
const Band* ToolBands::FindBand(std::string_view id) const {
  return const_cast<ToolBands*>(this)->FindBand(id);
}

// Collects every tool with this id across all bands, in band order, since one id may appear in
// more than one band.
std::vector<Tool*> ToolBands::FindTools(std::string_view id) {
  std::vector<Tool*> found;
  for (Band& band : bands)
    for (Tool& tool : band.tools)
      if (tool.id == id) found.push_back(&tool);
  return found;
}

// The first match in band order, or null when no band holds the id.
const Tool* ToolBands::FindTool(std::string_view id) const {
  const auto found = const_cast<ToolBands*>(this)->FindTools(id);
  return found.empty() ? nullptr : found.front();
}

// Each push_back is followed at once by fixes made through back() and fixed indexes, so the order
// of bands and rows matters.
ToolBands BuiltInToolBands() {
  ToolBands result;
  auto& b = result.bands;
  b.push_back(MakeBand("Menu Bar", "Menu Bar", BandKind::kMenuBar,
                       {{"mnuFile", "&File", ""},
                        {"mnuEdit", "&Edit", ""},
                        {"mnuDraw", "&Draw", ""},
                        {"mnuTranslate", "Translate", ""},
                        {"mnuTools", "&Tools", ""},
                        {"mnuView", "&View", ""},
                        {"mnuHelp", "&Help", ""}}));
  // Each menu-bar entry opens the menu band whose id equals its own, such as "mnuFile" opening the
  // File band.
  for (Tool& tool : b.back().tools) tool.subMenu = tool.id;

  b.push_back(MakeBand(
      "mnuFile", "&File", BandKind::kMenu,
      {{"miNewProject", "&New Character Set", "New Character Set"},
       {"miOpenProject", "&Open Character Set", "Open Character Set", false, "Ctrl+O"},
       {"miSaveProject", "&Save Character Set", "Save Character Set", kSep, "Ctrl+S"},
       {"miSaveProjectAs", "Save Character Set &As", "Save Character Set As"},
       {"miImportFont", "&Import Font…", "Open a JHF, LFF, CXF or SVG font as a new character set",
        kSep},
       {"miExportFont", "Expor&t Font…", "Save the character set as an LFF, CXF or SVG font"},
       {"miTTFontImport", "Convert True Type Font", "Convert Characters from True Type Font", kSep},
       {"miExportText", "&Export Text...",
        "Write text set in the font as SVG, DXF, G-code or HPGL"},
       {"miPrint", "Print", "Print the viewport", kSep, "Ctrl+P"},
       {"miExportShortcuts", "Export Keyboard Shortcuts", "Save the keyboard shortcuts to a file",
        kSep},
       {"miImportShortcuts", "Import Keyboard Shortcuts", "Load keyboard shortcuts from a file"},
       {"miResetToolbars", "Reset Toolbars", "Load the default toolbar state"},
       {"miExit", "E&xit", "Exit Quillane Editor", kSep}}));
  // Index 1 is miOpenProject, which gets the recent-files band as its submenu. Reordering the File
  // rows would move this to another item.
  b.back().tools[1].subMenu = "tlbRecentFiles";

  b.push_back(
      MakeBand("mnuEdit", "&Edit", BandKind::kMenu,
               {{"miEditUndo", "Undo", "Undo the last operation", false, "Ctrl+Z"},
                {"miEditRedo", "Redo", "Redo the most recent undone operation"},
                {"miEditCut", "Cut", "Cut selected entities to the clipboard", kSep, "Ctrl+X"},
                {"miEditCopy", "Copy", "Copy selected entites to the clipboard", false, "Ctrl+C"},
                {"miEditPaste", "Paste", "Paste clipboard into active character", false, "Ctrl+V"},
                {"miEditDelete", "&Delete Selected", "Delete the selected objects"},
                {"miEditSelectAll", "Select &All", "Select all objects", kSep, "Ctrl+A"},
                {"miEditSelectChain", "Select Chain", "Select a chain of objects"},
                {"miPreferences", "&Preferences", "Edit Quillane Editor preferences", kSep}}));
  // Redo answers to both keys users bring from other programs.
  b.back().tools[1].shortcuts = {"Ctrl+Y", "Ctrl+Shift+Z"};
  // These menus come from the same row lists as the Draw, Tools and Translate toolbars, with "mi"
  // in place of "tl".
  b.push_back(CommandBand("mnuDraw", "&Draw", BandKind::kMenu, "mi", kDrawRows));
  b.push_back(CommandBand("mnuTranslate", "Translate", BandKind::kMenu, "mi", kTranslateRows));
  b.push_back(CommandBand("mnuTools", "&Tools", BandKind::kMenu, "mi", kToolsRows));
  b.push_back(MakeBand("mnuView", "&View", BandKind::kMenu,
                       {{"miZoomWindow", "Zoom &Window", "Zoom window"},
                        {"miZoomExtents", "Zoom E&xtents", "Zoom extents"},
                        {"miZoomIn", "Zoom &In", "Zoom in"},
                        {"miZoomOut", "Zoom &Out", "Zoom out"},
                        {"miPan", "Pan", "Pan"},
                        {"miGridOn", "Show Grid", "Show Grid", kSep}}));
  // The last View row is miGridOn, made a check item. Its action sets the check mark after each
  // toggle.
  b.back().tools.back().style = ToolStyle::kCheck;
  b.push_back(
      MakeBand("mnuHelp", "&Help", BandKind::kMenu,
               {{"miQuillaneHelp", "&Quillane Editor Help", "Open Quillane Editor help"},
                {"miReleaseNotes", "Release Notes", "Open Quillane Editor release notes"}}));
  // Built with no tools. The band exists so that Open items can name it as their submenu.
  b.push_back(Band{"tlbRecentFiles", "Recent Files", BandKind::kRecentFiles, {}});

  b.push_back(MakeBand("tlbFile", "File", BandKind::kToolbar,
                       {{"tlFileNew", "New", "New project"},
                        {"tlFileOpen", "Open", "Open a project"},
                        {"tlFileSave", "Save", "Save the project"},
                        {"tlFileSaveAs", "Save As", "Save the project as"}}));
  // Index 1 is tlFileOpen, which gets the same recent-files submenu as miOpenProject.
  b.back().tools[1].subMenu = "tlbRecentFiles";
  b.push_back(MakeBand("tlbEdit", "Edit", BandKind::kToolbar,
                       {{"tlEditUndo", "Undo", "Undo the last operation"},
                        {"tlEditRedo", "Redo", "Redo the most recent undone operation"},
                        {"tlEditCut", "Cut", "Cut selected entities to the clipboard", kSep},
                        {"tlEditCopy", "Copy", "Copy selected entites to the clipboard"},
                        {"tlEditPaste", "Paste", "Paste clipboard into active character"},
                        {"tlEditDelete", "Delete Selected", "Delete Selected"},
                        {"tlEditSelectAll", "Select All", "Select all objects", kSep},
                        {"tlEditSelectChain", "Select Chain", "Select a chain of objects"}}));
  b.push_back(MakeBand("tlbView", "Zoom Controls", BandKind::kToolbar,
                       {{"tlViewZoomWindow", "Zoom Window", "Zoom window"},
                        {"tlViewZoomExtents", "Zoom Extents", "Zoom window extents"},
                        {"tlViewZoomIn", "Zoom In", "Zoom in"},
                        {"tlViewZoomOut", "Zoom Out", "Zoom out"},
                        {"tlViewPan", "Pan", "Pan"}}));
  b.push_back(CommandBand("tlbDraw", "Draw", BandKind::kToolbar, "tl", kDrawRows));
  b.push_back(CommandBand("tlbTools", "Tools", BandKind::kToolbar, "tl", kToolsRows));
  b.push_back(CommandBand("tlbTranslate", "Translate", BandKind::kToolbar, "tl", kTranslateRows));
  // These six fields follow the order of InfoField, from kStart to kAngle.
  b.push_back(MakeBand("tlbEInfo", "Entity Info", BandKind::kInfoBand,
                       {{"tlEInfoStart", "Start", "Start point"},
                        {"tlEInfoEnd", "End", "End point"},
                        {"tlEInfoCenter", "Center", "Center point"},
                        {"tlEInfoDelta", "Delta", "Delta, or the radius of a selected arc"},
                        {"tlEInfoLength", "Length", "Length"},
                        {"tlEInfoAngle", "Angle", "Angle"}},
                       ToolStyle::kTextField));
  // The panes follow the order of StatusPane. The captions here are only the starting texts.
  b.push_back(MakeBand("StatusBar", "Status Bar", BandKind::kStatusBar,
                       {{"sbarEdit", "EDIT", "Shows EDIT while the character set has changes"},
                        {"sbarPos", "0.0, 0.0", "Pointer position"},
                        {"sbarGSnap", "Grid Snap OFF", "Click to switch grid snap"},
                        {"sbarOSnap", "Object Snap OFF", "Click to switch object snap"},
                        {"sbarPoints", "Show Points OFF", "Click to show or hide all points"},
                        {"sbarMsg", "", ""}},
                       ToolStyle::kPane));
  return result;
}

// With no bands the result is empty, without even the header. Otherwise each tool with shortcuts
// writes one CR LF line; for example, Redo writes "miEditRedo = Ctrl+Y", a tab and "Ctrl+Shift+Z".
// menusOnly keeps only menu and recent-files bands.
std::string ExportShortcuts(const ToolBands& bands, bool menusOnly) {
  if (bands.bands.empty()) return {};
  std::string text = "[KEYBOARD SHORTCUTS]\r\n";
  for (const Band& band : bands.bands) {
    // Recent-files bands count as menus for menusOnly.
    const bool menu = band.kind == BandKind::kMenu || band.kind == BandKind::kRecentFiles;
    if (menusOnly && !menu) continue;
    for (const Tool& tool : band.tools) {
      if (tool.shortcuts.empty()) continue;
      text += tool.id + " = ";
      for (std::size_t i = 0; i < tool.shortcuts.size(); ++i)
        text += (i ? "\t" : "") + tool.shortcuts[i];
      text += "\r\n";
    }
  }
  return text;
}

bool ImportShortcuts(std::string_view text, ToolBands& bands) {
  // Lines end at CR LF; a lone LF (a file edited by hand) ends one too, with its CR dropped.
  std::vector<std::string_view> lines;
  // Looping while begin is at most the size keeps the text after the last newline as a line. A
  // text ending in "\n" also gives a final empty line, so "a\r\nb" gives "a" and "b", and "a\n"
  // gives "a" and "".
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    begin = end + 1;
  }
  // An exported file with its header and one shortcut line already splits into three lines,
  // because of the empty line after the final CR LF.
  if (lines.size() < 3) return false;
  // The header must appear as a whole line, exactly as written and case-sensitive.
  if (std::find(lines.begin(), lines.end(), "[KEYBOARD SHORTCUTS]") == lines.end()) return false;

  // The section's lines, in order; the first matching line of a tool wins.
  std::vector<std::string_view> section;
  bool inside = false;
  for (std::string_view line : lines) {
    // Every bracketed line switches sections. Lines from any later "[KEYBOARD SHORTCUTS]" section
    // are appended to the same list.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inside = line.substr(1, line.size() - 2) == "KEYBOARD SHORTCUTS";
      continue;
    }
    if (inside) section.push_back(line);
  }
  for (Band& band : bands.bands) {
    for (Tool& tool : band.tools) {
      // Every tool is cleared first, so a tool with no line in the file ends with no shortcuts.
      // The import replaces the shortcuts rather than merging them.
      tool.shortcuts.clear();
      for (std::string_view line : section) {
        // After a case-insensitive id prefix, only spaces may come before '='. A line for a longer
        // id, such as "miZoomInX = …" checked against miZoomIn, leaves "X" first and is skipped.
        if (!StartsWithIgnoringCase(line, tool.id)) continue;
        std::string_view rest = line.substr(tool.id.size());
        // The min covers npos, which comes back when the rest is empty or all spaces.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (rest.empty() || rest.front() != '=') continue;
        const std::string value = Trim(rest.substr(1));
        // Splits the value at tabs, drops empty pieces and normalises each shortcut, so
        // "Control+Y<TAB><TAB>Ctrl+Shift+Z" gives two shortcuts.
        for (std::size_t begin = 0; begin <= value.size();) {
          std::size_t end = value.find('\t', begin);
          if (end == std::string::npos) end = value.size();
          std::string shortcut = Trim(std::string_view(value).substr(begin, end - begin));
          if (!shortcut.empty()) tool.shortcuts.push_back(NormaliseShortcut(std::move(shortcut)));
          begin = end + 1;
        }
        break;
      }
    }
  }
  // Returns true once the header is found, even if no line matched any tool.
  return true;
}

}  // namespace quillane
