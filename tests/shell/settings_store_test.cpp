// The QSettings store: where its file lands, how it encodes the program's section and key names,
// and that the settings record survives a round trip through the real file.
#include "shell/qsettings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/settings.h"
#include "shell/data_folders.h"

namespace quillane {
namespace {

// The test main turns on QStandardPaths' test mode, which moves the user config folder to
// ~/.qttest; the program itself never runs in test mode, so look at its real location (which the
// test main has pointed at a temporary XDG_CONFIG_HOME) with test mode off for this one test.
class WithoutTestMode {
 public:
  WithoutTestMode() : was_(QStandardPaths::isTestModeEnabled()) {
    QStandardPaths::setTestModeEnabled(false);
  }
  ~WithoutTestMode() { QStandardPaths::setTestModeEnabled(was_); }

 private:
  bool was_;
};

TEST(QSettingsStoreTest, UserStoreLivesInTheConfigFolderUnderMakerAndApplication) {
  WithoutTestMode realPaths;
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(config.isEmpty());
  const QString expected = config + "/Brenvale Software/Quillane Editor v1.ini";
  QSettingsStore store;
  // Checked before anything is written, so a wrong location never receives a file.
  ASSERT_EQ(QFileInfo(store.FileName()).absoluteFilePath().toStdString(),
            QFileInfo(expected).absoluteFilePath().toStdString());

  store.Write("General", "Grid On", "0");
  store.Write("Recent Files", "File00", "/fonts/a.chr");
  ASSERT_TRUE(store.Sync());
  EXPECT_TRUE(QFile::exists(expected));
  EXPECT_EQ(QSettingsStore().Read("Recent Files", "File00"), "/fonts/a.chr");
  QFile::remove(expected);
}

TEST(QSettingsStoreTest, SectionsAndKeysWithSpacesRoundTripThroughTheFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("store.ini");
  {
    QSettingsStore store(path);
    store.Write("General", "Grid On", "-1");
    store.Write("Recent Files", "File00", "/home/u/fonts/a, b.chr");
    store.Write("Colors", "Text Color", "&HFF0000");
    ASSERT_TRUE(store.Sync());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[%General]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Grid%20On=-1")) << text.toStdString();

  const QSettingsStore reread(path);
  EXPECT_EQ(reread.Read("General", "Grid On"), "-1");
  EXPECT_EQ(reread.Read("Recent Files", "File00"), "/home/u/fonts/a, b.chr");
  EXPECT_EQ(reread.Read("Colors", "Text Color"), "&HFF0000");
  EXPECT_FALSE(reread.Read("General", "Grid Off").has_value());
  EXPECT_EQ(reread.ReadText("General", "Grid Off", "fallback"), "fallback");
}

TEST(QSettingsStoreTest, HandEditedValueWithCommaIsReadAsWritten) {
  QTemporaryDir folder;
  const QString path = folder.filePath("hand.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Recent%20Files]\nFile00=/fonts/a, b.chr\n[%General]\nGrid%20X=0.5\n");
  file.close();
  const QSettingsStore store(path);
  EXPECT_EQ(store.Read("Recent Files", "File00"), "/fonts/a, b.chr");
  EXPECT_EQ(LoadSettings(store).general.gridX, 0.5);
}

TEST(QSettingsStoreTest, SettingsRecordRoundTripsThroughTheFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath("record.ini");
  Settings settings;
  settings.general.gridX = 0.0625;
  settings.general.characterRightPadding = 2.5;
  settings.colors.grid = 0xFF00;
  settings.recentFiles[0] = "/fonts/Ünïcode.chr";
  {
    QSettingsStore store(path);
    SaveSettings(store, settings);
    ASSERT_TRUE(store.Sync());
  }
  const QSettingsStore store(path);
  const Settings loaded = LoadSettings(store);
  EXPECT_DOUBLE_EQ(loaded.general.gridX, 0.063);
  EXPECT_EQ(loaded.general.characterRightPadding, 2.0);
  EXPECT_EQ(loaded.colors.grid, 65280u);
  const RecentFileList recent = ReadRecentFiles(store, [](const std::string&) { return true; });
  EXPECT_EQ(recent[0], "/fonts/Ünïcode.chr");
}

TEST(DataFoldersShellTest, FoldersFollowTheUserDataLocation) {
  WithoutTestMode realPaths;
  const std::string appData = GetAppDataFolder();
  EXPECT_EQ(appData, qEnvironmentVariable("XDG_DATA_HOME").toStdString());
  const DataFolders folders = UserDataFolders();
  EXPECT_EQ(folders.maker, appData + "/Brenvale Software");
  EXPECT_EQ(folders.version, appData + "/Brenvale Software/Quillane Editor v1.00");
}

}  // namespace
}  // namespace quillane
