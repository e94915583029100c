// Qt widgets for the tool bands.
#include "shell/tool_band_bar.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

#include "model/file_io.h"

namespace quillane {
namespace {

// SaveLayout writes these two strings, each followed by "\r\n", and LoadLayout searches for the
// same text. LoadLayout's offsets use strlen of both plus 2, so the line break must stay two
// bytes.
constexpr const char* kStateSection = "[WINDOW STATE]";
constexpr const char* kStateKey = "State = ";

// A status pane reports clicks through its owner's event filter.
class PaneClickFilter : public QObject {
 public:
  // Parented to the watched pane, so it is deleted with it.
  PaneClickFilter(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A release of any mouse button anywhere on the pane counts as a click. The base filter lets
    // the event go on to the pane.
    if (event->type() == QEvent::MouseButtonRelease) onClick_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

ToolBandBar::ToolBandBar(QMainWindow* window, ToolHandler onTool,
                         std::function<void(const QString&)> onHover)
    : QObject(window),
      window_(window),
      onTool_(std::move(onTool)),
      onHover_(std::move(onHover)),
      bands_(BuiltInToolBands()) {
  // Built once here from the built-in bands, which bands_ keeps as its own copy and which later
  // imports change.
  Build();
}

// The action belongs to the window and is listed in actions_ under the tool id; a second action
// with the same id takes over the map entry. The tool's id and description are copied into the
// lambdas, because SetRecentFiles passes a local Tool that does not outlive this call. The tooltip
// drops the '&' mnemonic marks, so "&Open" shows as "Open". The icon is set only when the resource
// exists; otherwise the action shows text only.
QAction* ToolBandBar::MakeAction(const Tool& tool) {
  auto* action = new QAction(QString::fromStdString(tool.caption), window_);
  action->setObjectName(QString::fromStdString(tool.id));
  action->setStatusTip(QString());  // descriptions go to the message pane, not Qt's status tip
  action->setToolTip(QString::fromStdString(tool.caption).remove('&'));
  action->setCheckable(tool.style == ToolStyle::kCheck);
  const QString icon = ":/icons/" + QString::fromStdString(tool.IconName());
  if (QFile::exists(icon)) action->setIcon(QIcon(icon));
  const std::string id = tool.id;
  const QString description = QString::fromStdString(tool.description);
  connect(action, &QAction::triggered, this, [this, id] { onTool_(id); });
  connect(action, &QAction::hovered, this, [this, description] { onHover_(description); });
  actions_[tool.id] = action;
  return action;
}

void ToolBandBar::Build() {
  // Menus first, so that sub-menus exist when the menu bar and toolbars refer to them.
  for (const Band& band : bands_.bands) {
    // The recent files band gets a menu here too, so SetRecentFiles can find it through
    // Menu("tlbRecentFiles").
    if (band.kind != BandKind::kMenu && band.kind != BandKind::kRecentFiles) continue;
    auto* menu = new QMenu(QString::fromStdString(band.caption), window_);
    menu->setObjectName(QString::fromStdString(band.id));
    menus_[band.id] = menu;
  }
  for (const Band& band : bands_.bands) {
    switch (band.kind) {
      case BandKind::kMenuBar:
        // Each tool of the menu-bar band names, by its subMenu, one of the menus created in the
        // first pass.
        for (const Tool& tool : band.tools) window_->menuBar()->addMenu(menus_[tool.subMenu]);
        break;
      case BandKind::kMenu: {
        QMenu* menu = menus_[band.id];
        for (const Tool& tool : band.tools) {
          if (tool.separatorBefore) menu->addSeparator();
          menu->addAction(MakeAction(tool));
          // Qt cannot both run a menu item and open its sub-menu, so the recent files follow
          // the item that opens a file as their own sub-menu.
          if (!tool.subMenu.empty()) {
            QMenu* sub = menus_[tool.subMenu];
            // The sub-menu's title is set here and does not come from its band's caption.
            sub->setTitle(tr("Open &Recent"));
            menu->addMenu(sub);
          }
        }
        break;
      }
      case BandKind::kRecentFiles:
        // Its items are made later, by SetRecentFiles.
        break;
      case BandKind::kToolbar: {
        auto* bar = new QToolBar(QString::fromStdString(band.caption), window_);
        bar->setObjectName(QString::fromStdString(band.id));
        bar->setIconSize(QSize(24, 24));
        for (const Tool& tool : band.tools) {
          if (tool.separatorBefore) bar->addSeparator();
          QAction* action = MakeAction(tool);
          bar->addAction(action);
          if (!tool.subMenu.empty()) {
            action->setMenu(menus_[tool.subMenu]);
            // The button's main part runs the action and its arrow opens the menu.
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
              button->setPopupMode(QToolButton::MenuButtonPopup);
          }
        }
        // Drawing tools run down the left edge and the editing tools down the right, as in most
        // drafting programs; the file, edit, view and transform bands share the top row.
        const Qt::ToolBarArea area = band.id == "tlbDraw"    ? Qt::LeftToolBarArea
                                     : band.id == "tlbTools" ? Qt::RightToolBarArea
                                                             : Qt::TopToolBarArea;
        window_->addToolBar(area, bar);
        toolbars_[band.id] = bar;
        break;
      }
      case BandKind::kInfoBand: {
        auto* bar = new QToolBar(QString::fromStdString(band.caption), window_);
        bar->setObjectName(QString::fromStdString(band.id));
        for (const Tool& tool : band.tools) {
          auto* label = new QLabel(QString::fromStdString(tool.caption) + " ", bar);
          auto* field = new QLineEdit(bar);
          field->setObjectName(QString::fromStdString(tool.id));
          field->setReadOnly(tool.id != "tlEInfoDelta");
          // The delta field is the only editable one, and the window sees its events through its
          // own eventFilter before the field gets them.
          if (tool.id == "tlEInfoDelta") field->installEventFilter(window_);
          field->setMaximumWidth(130);
          field->setToolTip(QString::fromStdString(tool.description));
          bar->addWidget(label);
          bar->addWidget(field);
          infoFields_[tool.id] = field;
          // The caption label is stored under the tool id plus ".label", so SetPaneText can change
          // it without clashing with a status pane id.
          panes_[tool.id + ".label"] = label;
        }
        // Starts a new row in the top area, so the band does not share a row with toolbars added
        // before it.
        window_->addToolBarBreak(Qt::TopToolBarArea);
        window_->addToolBar(Qt::TopToolBarArea, bar);
        toolbars_[band.id] = bar;
        break;
      }
      case BandKind::kStatusBar:
        for (const Tool& tool : band.tools) {
          auto* pane = new QLabel(QString::fromStdString(tool.caption), window_);
          pane->setObjectName(QString::fromStdString(tool.id));
          pane->setFrameShape(QFrame::StyledPanel);
          pane->setMinimumWidth(tool.id == "sbarMsg" ? 200 : 60);
          const bool clickable =
              tool.id == "sbarGSnap" || tool.id == "sbarOSnap" || tool.id == "sbarPoints";
          if (clickable) {
            const std::string id = tool.id;
            pane->setCursor(Qt::PointingHandCursor);
            pane->setToolTip(QString::fromStdString(tool.description));
            // Only these three panes forward clicks to onTool_, under their own ids, like any
            // tool.
            pane->installEventFilter(new PaneClickFilter(pane, [this, id] { onTool_(id); }));
          }
          // A stretch of 1 gives the message pane the width left over by the other panes.
          window_->statusBar()->addWidget(pane, tool.id == "sbarMsg" ? 1 : 0);
          panes_[tool.id] = pane;
        }
        break;
    }
  }
  // Runs after every action exists. Tools without an action, such as info fields and status panes,
  // are skipped there.
  ApplyShortcuts();
}

// This and the other lookups below return nullptr for an unknown id. The setters that use them
// then do nothing.
QAction* ToolBandBar::Action(const std::string& toolId) const {
  const auto found = actions_.find(toolId);
  return found == actions_.end() ? nullptr : found->second;
}

QToolBar* ToolBandBar::Toolbar(const std::string& bandId) const {
  const auto found = toolbars_.find(bandId);
  return found == toolbars_.end() ? nullptr : found->second;
}

QMenu* ToolBandBar::Menu(const std::string& bandId) const {
  const auto found = menus_.find(bandId);
  return found == menus_.end() ? nullptr : found->second;
}

QLabel* ToolBandBar::Pane(const std::string& paneId) const {
  const auto found = panes_.find(paneId);
  return found == panes_.end() ? nullptr : found->second;
}

QLineEdit* ToolBandBar::InfoField(const std::string& toolId) const {
  const auto found = infoFields_.find(toolId);
  return found == infoFields_.end() ? nullptr : found->second;
}

void ToolBandBar::SetCaption(const std::string& toolId, const QString& caption) {
  QAction* action = Action(toolId);
  if (!action) return;
  action->setText(caption);
  // A toolbar button shows its tip, not its text: "Undo Line" must reach it too.
  action->setToolTip(QString(caption).remove('&'));
}

void ToolBandBar::SetChecked(const std::string& toolId, bool checked) {
  if (QAction* action = Action(toolId)) action->setChecked(checked);
}

void ToolBandBar::SetEnabled(const std::string& toolId, bool enabled) {
  if (QAction* action = Action(toolId)) action->setEnabled(enabled);
}

void ToolBandBar::SetPaneText(const std::string& paneId, const QString& text) {
  if (QLabel* pane = Pane(paneId)) pane->setText(text);
}

// Rebuilds both the menu and the band's tool list, naming the entries RF0, RF1 and so on by
// position. The old actions leave actions_ and are handed to deleteLater, which deletes them only
// once control is back in the event loop. So an action whose own trigger led here is not destroyed
// while its signal is still running.
void ToolBandBar::SetRecentFiles(const std::vector<std::string>& paths) {
  QMenu* menu = Menu("tlbRecentFiles");
  if (!menu) return;
  for (QAction* old : menu->actions()) {
    actions_.erase(old->objectName().toStdString());
    old->deleteLater();
  }
  menu->clear();
  Band* band = bands_.FindBand("tlbRecentFiles");
  band->tools.clear();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    Tool tool;
    tool.id = "RF" + std::to_string(i);
    tool.caption = paths[i];
    tool.description = paths[i];
    band->tools.push_back(tool);
    QAction* action = MakeAction(tool);
    // Replaces the UTF-8 caption with the path in the local 8-bit encoding. Each '&' is doubled so
    // it shows as itself and not as a mnemonic.
    action->setText(QString::fromLocal8Bit(paths[i].c_str()).replace('&', "&&"));
    menu->addAction(action);
  }
  // The placeholder has no object name and is not in actions_; the loop above removes it on the
  // next call.
  if (paths.empty()) menu->addAction(tr("(no recent files)"))->setEnabled(false);
}

void ToolBandBar::ApplyShortcuts() {
  for (const Band& band : bands_.bands) {
    for (const Tool& tool : band.tools) {
      QAction* action = Action(tool.id);
      if (!action) continue;
      QList<QKeySequence> keys;
      for (const std::string& text : tool.shortcuts) {
        // A shortcut Qt cannot read is dropped; the others of the tool still apply.
        const QKeySequence key(QString::fromStdString(text), QKeySequence::PortableText);
        if (!key.isEmpty()) keys.push_back(key);
      }
      // An empty list clears every shortcut of the action.
      action->setShortcuts(keys);
    }
  }
}

std::string ToolBandBar::ExportShortcutText() const {
  return ExportShortcuts(bands_);
}

bool ToolBandBar::ImportShortcutText(std::string_view text) {
  // The shortcuts are applied again only when the import succeeds.
  if (!ImportShortcuts(text, bands_)) return false;
  ApplyShortcuts();
  return true;
}

bool ToolBandBar::SaveLayout(const std::string& path, std::string* error) const {
  std::string text = ExportShortcuts(bands_, false);
  // The window state is written as one Base64 line in its own section after the shortcut text,
  // with CRLF line ends.
  text += std::string(kStateSection) + "\r\n" + kStateKey +
          window_->saveState().toBase64().toStdString() + "\r\n";
  return WriteFileAtomically(path, text, error);
}

bool ToolBandBar::LoadLayout(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  bool any = false;
  const auto state = text->find(std::string(kStateSection) + "\r\n" + kStateKey);
  if (state != std::string::npos) {
    // Skips the section, its "\r\n" and the key: 14 + 2 + 8 = 24 bytes past the match.
    const std::size_t begin = state + std::strlen(kStateSection) + 2 + std::strlen(kStateKey);
    const std::size_t end = text->find('\r', begin);
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(
        text->substr(begin, end == std::string::npos ? end : end - begin)));
    // restoreState returns false for data it cannot read.
    any = window_->restoreState(bytes);
  }
  // The whole file, state section included, goes to ImportShortcuts.
  if (ImportShortcuts(*text, bands_)) {
    ApplyShortcuts();
    any = true;
  }
  // True when either the toolbar state or the shortcuts were applied.
  return any;
}

}  // namespace quillane
