// The help window. The contents and the search are taken from the document as Qt laid it out,
// so they follow the manual as it is installed, whatever it says.
#include "shell/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

namespace quillane {
namespace {

// Item data roles for the contents and results lists: the heading's anchor name, a character
// position in the document, and the searched word whose length sets the selection. They start at
// Qt::UserRole so they stay clear of Qt's own roles.
constexpr int kAnchorRole = Qt::UserRole;
constexpr int kPositionRole = Qt::UserRole + 1;
constexpr int kWordRole = Qt::UserRole + 2;
// A search for a common word lists every paragraph; past this many the list stops being useful.
constexpr int kMaxResults = 300;
// Snippet length; a third of it (70 / 3 = 23 characters) is taken from before the hit.
constexpr int kSnippetChars = 70;

// Walks the heading's text fragments and returns the first anchor name. It is empty when the
// heading has none, and GoToHeading then uses the stored position.
QString AnchorOf(const QTextBlock& block) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QStringList names = it.fragment().charFormat().anchorNames();
    if (!names.isEmpty()) return names.front();
  }
  return {};
}

// A few words of the paragraph around the first hit, so results that share a section differ.
QString Snippet(const QString& text, int at) {
  // With a hit at 100 in a 200-character paragraph, the cut starts at 77 and ends at 147, so it
  // gets an ellipsis at both ends. With a hit at 10 it starts at 0 and gets none in front.
  // simplified() can make the snippet shorter than 70.
  const int from = std::max(0, at - kSnippetChars / 3);
  QString snippet = text.mid(from, kSnippetChars).simplified();
  if (from > 0) snippet.prepend(QStringLiteral("…"));
  if (from + kSnippetChars < text.size()) snippet.append(QStringLiteral("…"));
  return snippet;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmHelp");
  // Closing only hides the window, so it and the loaded manual can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(1000, 700);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName("helpBrowser");
  // Links to the web go to the desktop's own viewer; links inside the manual stay here.
  browser_->setOpenExternalLinks(true);

  contents_ = new QTreeWidget(this);
  contents_->setObjectName("helpContents");
  contents_->setHeaderHidden(true);
  // Activation (Enter or double-click) and a single click both jump to the heading.
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { GoToHeading(item); });
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { GoToHeading(item); });

  results_ = new QListWidget(this);
  results_->setObjectName("helpResults");
  connect(results_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoToResult(item); });
  connect(results_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { GoToResult(item); });

  side_ = new QTabWidget(this);
  side_->addTab(contents_, tr("&Contents"));
  side_->addTab(results_, tr("Search &Results"));

  auto* splitter = new QSplitter(this);
  splitter->addWidget(side_);
  splitter->addWidget(browser_);
  // The browser takes any extra width when the window is resized; the side pane keeps its size.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({280, 720});
  setCentralWidget(splitter);

  auto* bar = addToolBar(tr("Navigation"));
  bar->setObjectName("helpToolBar");
  bar->setMovable(false);
  auto* back = bar->addAction(tr("Back"), browser_, &QTextBrowser::backward);
  back->setObjectName("helpBack");
  back->setShortcut(QKeySequence::Back);
  back->setToolTip(tr("Back (%1)").arg(QKeySequence(QKeySequence::Back).toString()));
  // Back and Forward start greyed out; the browser's availability signals then enable them.
  back->setEnabled(false);
  auto* forward = bar->addAction(tr("Forward"), browser_, &QTextBrowser::forward);
  forward->setObjectName("helpForward");
  forward->setShortcut(QKeySequence::Forward);
  forward->setToolTip(tr("Forward (%1)").arg(QKeySequence(QKeySequence::Forward).toString()));
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  // Dropping the fragment takes the browser back to the top of the document. This happens only
  // when the browser has a valid source; otherwise the action just shows the contents pane.
  auto* home = bar->addAction(tr("Contents"), this, [this] {
    if (browser_->source().isValid())
      browser_->setSource(browser_->source().adjusted(QUrl::RemoveFragment));
    side_->setCurrentWidget(contents_);
    contents_->setFocus();
  });
  home->setObjectName("helpHome");
  bar->addSeparator();
  auto* label = new QLabel(tr("&Search:"), bar);
  bar->addWidget(label);
  search_ = new QLineEdit(bar);
  search_->setObjectName("helpSearch");
  search_->setPlaceholderText(tr("Words to find, then Enter"));
  search_->setClearButtonEnabled(true);
  search_->setMaximumWidth(320);
  label->setBuddy(search_);
  bar->addWidget(search_);
  // The search runs on Enter only, not on each keystroke.
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });
  auto* find = new QAction(tr("Find"), this);
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, this, [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
  });
  // The Find action is added to the window itself, so its shortcut works wherever the focus is in
  // the window.
  addAction(find);
}

bool HelpWindow::Open(const QString& path) {
  QFile file(path);
  // Nothing has changed yet at this return, so a directory or an unreadable file leaves the shown
  // document, the results and the contents as they were.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  file_ = path;
  // Old results hold positions in the old document, so they are cleared.
  results_->clear();
  if (path.endsWith(".txt", Qt::CaseInsensitive)) {
    // Plain text: a "<" in the notes must not turn them into markup.
    browser_->setPlainText(QString::fromUtf8(file.readAll()));
  } else {
    // The browser reads the file itself from its URL, so this handle is no longer needed.
    file.close();
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
  // Back must not lead into the previously opened file.
  browser_->clearHistory();
  // Runs only after loading, because it reads the blocks of the loaded document.
  BuildContents();
  const bool hasContents = contents_->topLevelItemCount() > 0;
  side_->setTabEnabled(side_->indexOf(contents_), hasContents);
  // The cast gives both branches of the conditional one type.
  side_->setCurrentWidget(hasContents ? static_cast<QWidget*>(contents_) : results_);
  if (hasContents) {
    contents_->setCurrentItem(contents_->topLevelItem(0));
    contents_->setFocus(Qt::OtherFocusReason);
  } else {
    browser_->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

void HelpWindow::BuildContents() {
  contents_->clear();
  // The last level-2 item; a level-3 heading seen before any level-2 heading goes at the top
  // level.
  QTreeWidgetItem* section = nullptr;
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    // The level 1 heading is the document's title; sections start at level 2.
    if (level < 2 || level > 3) continue;
    const QString title = block.text().simplified();
    if (title.isEmpty()) continue;
    // Headings h2 "Drawing", h3 "Lines", h3 "Arcs", h2 "Export" give "Drawing" with two children,
    // then "Export" at the top level.
    QTreeWidgetItem* item =
        level == 2 || !section ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(section);
    if (level == 2) section = item;
    item->setText(0, title);
    item->setData(0, kAnchorRole, AnchorOf(block));
    // The block's position is stored as a fallback for headings without an anchor.
    item->setData(0, kPositionRole, block.position());
  }
}

void HelpWindow::GoToHeading(QTreeWidgetItem* item) {
  if (!item) return;
  const QString anchor = item->data(0, kAnchorRole).toString();
  // Anchor jumps need a valid source URL; otherwise the stored position is used.
  if (!anchor.isEmpty() && browser_->source().isValid()) {
    // Through the browser, so the place goes into its history and Back returns from it.
    QUrl url = browser_->source();
    url.setFragment(anchor);
    browser_->setSource(url);
  } else {
    ScrollToPosition(item->data(0, kPositionRole).toInt());
  }
}

void HelpWindow::ScrollToPosition(int position) {
  QTextDocument* document = browser_->document();
  QTextCursor cursor(document);
  // The clamp keeps out-of-range positions inside the document; characterCount() - 1 is the last
  // valid position.
  cursor.setPosition(std::clamp(position, 0, std::max(0, document->characterCount() - 1)));
  browser_->setTextCursor(cursor);
  // Scrolls so the block's top is the first visible line, instead of merely somewhere in view.
  const QRectF box = document->documentLayout()->blockBoundingRect(cursor.block());
  browser_->verticalScrollBar()->setValue(static_cast<int>(box.top()));
}

void HelpWindow::Search() {
  results_->clear();
  // "  arc   radius " gives ["arc", "radius"]; blank input gives an empty list and leaves the
  // results empty.
  const QStringList words = search_->text().simplified().split(' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return;
  QString section;
  for (QTextBlock block = browser_->document()->begin();
       block.isValid() && results_->count() < kMaxResults; block = block.next()) {
    const QString text = block.text();
    // Any heading of level 2 or deeper names the section; a heading that matches is therefore
    // labelled with its own title.
    if (block.blockFormat().headingLevel() >= 2) section = text.simplified();
    bool all = true;
    // Every word must appear in the same block, in any order and in any case; a word inside a
    // longer word also counts.
    for (const QString& word : words) all = all && text.contains(word, Qt::CaseInsensitive);
    if (!all) continue;
    // Never -1 here, since the check above found the first word.
    const int at = text.indexOf(words.front(), 0, Qt::CaseInsensitive);
    const QString snippet = Snippet(text, at);
    auto* item = new QListWidgetItem(section.isEmpty() ? snippet : section + " — " + snippet);
    // The absolute position of the hit: the block's start plus the hit's offset in the block.
    item->setData(kPositionRole, block.position() + at);
    // The first word's length is the length of the selection GoToResult makes over the hit.
    item->setData(kWordRole, words.front());
    item->setToolTip(text.left(400));
    results_->addItem(item);
  }
  side_->setCurrentWidget(results_);
  if (results_->count() == 0) {
    auto* none = new QListWidgetItem(tr("Nothing found for \"%1\"").arg(search_->text()));
    // The item has no flags and no position, so it cannot be selected and GoToResult ignores it.
    none->setFlags(Qt::NoItemFlags);
    results_->addItem(none);
    return;
  }
  results_->setCurrentRow(0);
  results_->setFocus(Qt::OtherFocusReason);
  // The first hit is shown straight away, without a further click.
  GoToResult(results_->item(0));
}

void HelpWindow::GoToResult(QListWidgetItem* item) {
  // Ignores null items and the "Nothing found" line, which has no position.
  if (!item || !item->data(kPositionRole).isValid()) return;
  const int position = item->data(kPositionRole).toInt();
  ScrollToPosition(position);
  // The hit selected, so the eye finds it in the paragraph.
  QTextCursor cursor(browser_->document());
  cursor.setPosition(position);
  cursor.setPosition(position + static_cast<int>(item->data(kWordRole).toString().size()),
                     QTextCursor::KeepAnchor);
  browser_->setTextCursor(cursor);
  // After scrolling, the paragraph's top is at the top of the view; this also brings the hit into
  // view when the paragraph is taller than the view.
  browser_->ensureCursorVisible();
}

}  // namespace quillane
