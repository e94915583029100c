// The manual and the release notes, read inside the program: a contents tree built from the
// document's headings, back and forward through the places visited, and a search over the text.
// It needs no browser, so Help works on a machine that has none.
#pragma once

#include <QMainWindow>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillane {

class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows an HTML manual, or a plain-text file (".txt") as it is. False when the file cannot be
  // read; what was shown before stays.
  bool Open(const QString& path);
  QString CurrentFile() const { return file_; }

  QTextBrowser* Browser() const { return browser_; }
  QTreeWidget* Contents() const { return contents_; }
  QLineEdit* SearchField() const { return search_; }
  QListWidget* SearchResults() const { return results_; }

 private:
  void BuildContents();
  void GoToHeading(QTreeWidgetItem* item);
  void Search();
  void GoToResult(QListWidgetItem* item);
  void ScrollToPosition(int position);

  QString file_;
  QTextBrowser* browser_ = nullptr;
  QTabWidget* side_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QLineEdit* search_ = nullptr;
  QListWidget* results_ = nullptr;
};

}  // namespace quillane
