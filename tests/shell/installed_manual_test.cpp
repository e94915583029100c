// Help finds the manuals in the build tree ("Manuals" beside the program) and in an installation
// (share/quillane-editor/Manuals beside bin/), whatever the install prefix.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "model/file_io.h"
#include "model/settings_store.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/tool_band_bar.h"

namespace quillane {
namespace {

QString Shown(const MainWindow& window, const QString& title) {
  for (const HelpWindow* help : window.findChildren<HelpWindow*>())
    if (help->windowTitle() == title && help->isVisible()) return help->CurrentFile();
  return {};
}

TEST(InstalledManualTest, HelpOpensTheManualsOfAnInstallationAndPrefersTheBuildTreeOnes) {
  QTemporaryDir prefix;
  const QString bin = prefix.path() + "/bin";
  const QString installed = prefix.path() + "/share/quillane-editor/Manuals";
  QDir().mkpath(bin);
  QDir().mkpath(installed);
  for (const char* name : {"index.html", "Release Notes.txt"})
    ASSERT_TRUE(WriteFileAtomically((installed + "/" + name).toStdString(), "manual"));
  MemorySettingsStore store;
  MainWindow window(store, DataFoldersUnder((prefix.path() + "/data").toStdString()), bin);
  std::vector<QString> messages;
  window.SetMessageHandler([&](const QString& text, MessageButtons, MessageIcon) {
    messages.push_back(text);
    return MessageAnswer::kOk;
  });
  window.Start();
  window.toolBands().Action("miReleaseNotes")->trigger();
  window.toolBands().Action("miQuillaneHelp")->trigger();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Shown(window, "Quillane Editor Release Notes"), installed + "/Release Notes.txt");
  EXPECT_EQ(Shown(window, "Quillane Editor Help"), installed + "/index.html");

  // A program run from its build folder keeps its own copy first.
  QDir().mkpath(bin + "/Manuals");
  ASSERT_TRUE(WriteFileAtomically((bin + "/Manuals/index.html").toStdString(), "newer"));
  window.toolBands().Action("miQuillaneHelp")->trigger();
  EXPECT_EQ(Shown(window, "Quillane Editor Help"), bin + "/Manuals/index.html");
}

}  // namespace
}  // namespace quillane
