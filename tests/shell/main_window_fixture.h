// The real main window on the offscreen platform with scripted dialogs, shared by the GUI tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/settings_store.h"
#include "shell/main_window.h"
#include "shell/tool_band_bar.h"
#include "shell/viewport_widget.h"

namespace quillane {

// Each test gets a fresh home folder, an in-memory settings store and a started main window.
// Message boxes and file dialogs are answered from queues that the test fills beforehand.
class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest() {
    // The data folders live under the temporary home, so tests never touch the user's own files.
    folders_ = DataFoldersUnder(home_.path().toStdString());
    window_ = std::make_unique<MainWindow>(store_, folders_, home_.path());
    // Each message is recorded, then answered with the next queued answer, or kOk once the queue
    // is empty.
    window_->SetMessageHandler([this](const QString& text, MessageButtons, MessageIcon) {
      messages_.push_back(text);
      if (answers_.empty()) return MessageAnswer::kOk;
      const MessageAnswer answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    // Each dialog title is recorded. An empty queue gives nullopt, which the window treats as a
    // cancelled dialog.
    window_->SetFileNameHandler([this](const FileDialogRequest& request) {
      dialogTitles_.push_back(request.title);
      std::optional<std::string> name;
      if (!fileNames_.empty()) {
        name = fileNames_.front();
        fileNames_.pop_front();
      }
      return name;
    });
    // Start runs only after both handlers are set, so any message during start-up is already
    // scripted.
    window_->Start();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // Clicks the centre of the tab's own rectangle, as a user would, instead of setting the index
  // directly.
  void ClickTab(int index) {
    QTabBar* bar = window_->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  QString Pane(const char* id) { return window_->toolBands().Pane(id)->text(); }
  // Builds a path inside the temporary home, for example Path("keys.ini").
  std::string Path(const char* name) { return (home_.path() + "/" + name).toStdString(); }

  QTemporaryDir home_;
  MemorySettingsStore store_;
  DataFolders folders_;
  std::unique_ptr<MainWindow> window_;
  std::deque<MessageAnswer> answers_;
  std::deque<std::string> fileNames_;
  std::vector<QString> messages_;
  std::vector<std::string> dialogTitles_;
};

// Where a world point lies on a viewport, from its current view (never a fixed pixel).
inline QPoint PixelOfWorld(ViewportWidget* viewport, Point world) {
  // The pixel comes from the viewport's current view, so the result stays correct after a pan or
  // zoom. It is rounded to the nearest whole pixel.
  const Point pixel = WorldToPixel(viewport->view(), world);
  return QPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
}

}  // namespace quillane
