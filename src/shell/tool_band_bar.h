// Builds the window's menus, toolbars, entity information band and status bar from the tool
// bands, one QAction per tool identifier, and keeps them in step: captions, checks, enabled
// states, shortcuts, the recent files, and the saved layout.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "editor/tool_bands.h"

class QAction;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace quillane {

class ToolBandBar : public QObject {
  Q_OBJECT

 public:
  using ToolHandler = std::function<void(const std::string& toolId)>;

  // `onTool` receives every click (menu item, toolbar tool, status pane, recent file);
  // `onHover` receives a tool's description while the pointer rests on it.
  ToolBandBar(QMainWindow* window, ToolHandler onTool, std::function<void(const QString&)> onHover);

  const ToolBands& Bands() const { return bands_; }

  QAction* Action(const std::string& toolId) const;
  QToolBar* Toolbar(const std::string& bandId) const;
  QMenu* Menu(const std::string& bandId) const;
  QLabel* Pane(const std::string& paneId) const;
  QLineEdit* InfoField(const std::string& toolId) const;

  void SetCaption(const std::string& toolId, const QString& caption);
  void SetChecked(const std::string& toolId, bool checked);
  void SetEnabled(const std::string& toolId, bool enabled);
  void SetPaneText(const std::string& paneId, const QString& text);
  void SetRecentFiles(const std::vector<std::string>& paths);

  // The shortcut file text of the menus, and applying one (false when the text is ignored).
  std::string ExportShortcutText() const;
  bool ImportShortcutText(std::string_view text);

  // The whole layout: toolbar places and visibility, and every shortcut. Loading a missing or
  // damaged file changes nothing and returns false.
  bool SaveLayout(const std::string& path, std::string* error = nullptr) const;
  bool LoadLayout(const std::string& path);

 private:
  void Build();
  QAction* MakeAction(const Tool& tool);
  void ApplyShortcuts();

  QMainWindow* window_;
  ToolHandler onTool_;
  std::function<void(const QString&)> onHover_;
  ToolBands bands_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QToolBar*> toolbars_;
  std::map<std::string, QLabel*> panes_;
  std::map<std::string, QLineEdit*> infoFields_;
};

}  // namespace quillane
