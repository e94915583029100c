// Settings: the text forms of each value type, the defaults of a fresh store, the round trip
// through a store, the start-up keys and the data folders.
#include "model/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "model/settings_folders.h"
#include "model/settings_store.h"

namespace quillane {
namespace {

// ---- Text forms ----

TEST(SettingsTextTest, BooleanReadsAnyNonZeroNumberAsTrue) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {{"-1", true}, {"0", false},   {"1", true},    {" 2.5", true},
               {"", false},  {"abc", false}, {"0.0", false}, {"True", false}};
  // The input text is streamed into each failure message, so a failing case names its own input.
  for (const Case& c : cases) EXPECT_EQ(ReadSettingBoolean(c.text), c.expected) << c.text;
  // True is written as "-1" rather than "1"; that text is non-zero, so a saved true reads back as
  // true under the rule tested above.
  EXPECT_EQ(FormatSettingBoolean(true), "-1");
  EXPECT_EQ(FormatSettingBoolean(false), "0");
}

TEST(SettingsTextTest, NumberReadsLeadingDecimalWhateverFollows) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"1.5", 1.5}, {"  -2.25", -2.25}, {"3.5mm", 3.5}, {"1.2.3", 1.2}, {"", 0.0},
               {"x1", 0.0},  {".5", 0.5},        {"+7", 7.0},    {"1e3", 1.0}};
  // Every case must give a value: text with no leading number, such as "" or "x1", reads as 0.0
  // rather than as no value. "1e3" stops at the "e" and gives 1.0, so exponents are never read.
  for (const Case& c : cases) {
    const auto value = ReadSettingNumber(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*value, c.expected) << c.text;
  }
  // A run of 400 nines is the one case here that gives no value at all, so only a number too large
  // to hold is refused; junk text is not.
  EXPECT_FALSE(ReadSettingNumber(std::string(400, '9')).has_value());
}

TEST(SettingsTextTest, NumberIsWrittenWithAtMostThreeDecimals) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {{0.0625, "0.063"}, {1.0, "1.0"}, {90.0, "90.0"}, {-1.5, "-1.5"}, {1.23456, "1.235"}};
  // The value is rounded to three decimals, so 0.0625 gives "0.063" and 1.23456 gives "1.235".
  // Whole values keep one decimal, so 90.0 is written "90.0", not "90".
  for (const Case& c : cases) EXPECT_EQ(FormatSettingNumber(c.value), c.expected) << c.value;
}

TEST(SettingsTextTest, WholeNumberIsAbsoluteIntegerPart) {
  EXPECT_EQ(ReadSettingWholeNumber("90"), 90);
  // Reading drops the sign and truncates the fraction, so "-12.7" gives 12, neither -12 nor 13.
  EXPECT_EQ(ReadSettingWholeNumber("-12.7"), 12);
  EXPECT_EQ(ReadSettingWholeNumber("2.9"), 2);
  EXPECT_EQ(ReadSettingWholeNumber("junk"), 0);
  // Eleven nines give no value, unlike "junk", which reads as 0; a value too large is refused
  // rather than cut down.
  EXPECT_FALSE(ReadSettingWholeNumber("99999999999").has_value());
  // Writing truncates toward zero but keeps the sign, so 2.5 gives "2" and -2.5 gives "-2"; only
  // reading drops the sign.
  EXPECT_EQ(FormatSettingWholeNumber(2.5), "2");
  EXPECT_EQ(FormatSettingWholeNumber(-2.5), "-2");
  EXPECT_EQ(FormatSettingWholeNumber(15), "15");
}

TEST(SettingsTextTest, IntegerKeepsSignAndRejectsOverflow) {
  EXPECT_EQ(ReadSettingInteger("-1200"), -1200);
  // Unlike the whole-number form, the sign is kept; the fraction is still truncated, so 15135.9
  // gives 15135, and 3000000000 gives no value.
  EXPECT_EQ(ReadSettingInteger("15135.9"), 15135);
  EXPECT_FALSE(ReadSettingInteger("3000000000").has_value());
  EXPECT_EQ(FormatSettingInteger(-1200), "-1200");
}

TEST(SettingsTextTest, ColorReadsHexAsUnsigned32Bit) {
  struct Case {
    const char* text;
    std::uint32_t expected;
  } cases[] = {{"&HFF00", 65280u},
               {"&HFF0000", 0xFF0000u},
               {"&hff", 255u},
               {"&HFFFFFFFF", 0xFFFFFFFFu},
               {"&H0", 0u},
               {"0", 0u},
               {"16711680", 0xFF0000u},
               {"-1", 0xFFFFFFFFu},
               {"&H", 0u}};
  // Text starting "&H" or "&h" is read as hex and anything else as decimal. "-1" wraps to every
  // bit set, and a bare "&H" with no digits reads as 0.
  for (const Case& c : cases) {
    const auto value = ReadSettingColor(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.expected) << c.text;
  }
  // Nine hex digits need more than 32 bits and give no value; the eleven-digit decimal below is
  // refused the same way.
  EXPECT_FALSE(ReadSettingColor("&H100000000").has_value());
  EXPECT_FALSE(ReadSettingColor("99999999999").has_value());
}

TEST(SettingsTextTest, ColorIsWrittenUpperCaseHexWithoutLeadingZeros) {
  EXPECT_EQ(FormatSettingColor(0xFF0000), "&HFF0000");
  EXPECT_EQ(FormatSettingColor(0xff), "&HFF");
  EXPECT_EQ(FormatSettingColor(0x00BFBFBF), "&HBFBFBF");
  // Zero is still written with one digit, "&H0", so the output is never a bare "&H".
  EXPECT_EQ(FormatSettingColor(0), "&H0");
  // The round trip across 0, 1, a mixed value and all bits set shows that writing and reading undo
  // each other over the whole 32-bit range.
  for (std::uint32_t value : {0u, 1u, 0xABCDEFu, 0xFFFFFFFFu})
    EXPECT_EQ(ReadSettingColor(FormatSettingColor(value)), value);
}

// ---- Defaults and round trip ----

TEST(SettingsLoadTest, FreshStoreGivesTheDefaults) {
  // A fresh memory store holds no keys, so every field checked below comes from the loader's
  // fallbacks.
  MemorySettingsStore store;
  const Settings settings = LoadSettings(store);
  const GeneralSettings& g = settings.general;
  EXPECT_TRUE(g.gridOn);
  EXPECT_TRUE(g.snapOn);
  EXPECT_TRUE(g.objectSnapOn);
  EXPECT_FALSE(g.showAllPoints);
  EXPECT_FALSE(g.copyGeometry);
  EXPECT_FALSE(g.markCenterPoints);
  EXPECT_EQ(g.offsetDistance, 1.0);
  EXPECT_EQ(g.shearAmount, 1.0);
  EXPECT_TRUE(g.scaleCharacterWidth);
  EXPECT_EQ(g.gridX, 1.0);
  EXPECT_EQ(g.gridY, 1.0);
  EXPECT_EQ(g.orthoAngle, 90.0);
  EXPECT_EQ(g.characterLeftPadding, 0.0);
  EXPECT_EQ(g.characterRightPadding, 3.0);
  EXPECT_EQ(g.arcResolution, 90);
  EXPECT_EQ(g.arcFitTolerance, 10);
  EXPECT_EQ(g.colinearTolerance, 15);
  EXPECT_TRUE(g.removeZeroLengthObjects);
  EXPECT_TRUE(g.reChainGeometry);
  EXPECT_TRUE(g.removeDuplicateObjects);
  EXPECT_TRUE(g.removeColinearObjects);
  EXPECT_EQ(g.autosaveMinutes, 2.0);
  EXPECT_TRUE(g.keepBackupCopy);

  const ColorSettings& c = settings.colors;
  EXPECT_EQ(c.background, 0xFFFFFFu);
  EXPECT_EQ(c.zeroLines, 0x3F3F3Fu);
  EXPECT_EQ(c.text, 0xFF0000u);
  EXPECT_EQ(c.arc, 0xFF00FFu);
  EXPECT_EQ(c.selectedText, 0xFFu);
  EXPECT_EQ(c.locationMarker, 0xFF00u);
  EXPECT_EQ(c.grid, 0x7F7F7Fu);
  EXPECT_EQ(c.crosshair, 0u);
  EXPECT_EQ(c.endPoints, 0xBFBFBFu);
  EXPECT_EQ(c.objectSnaps, 0xFFu);

  // The record's own defaults agree with the store's defaults, and loading writes nothing.
  EXPECT_EQ(settings, Settings{});
  EXPECT_EQ(store.Size(), 0u);
}

TEST(SettingsLoadTest, SavedTextFormsAreThoseOfTheStore) {
  MemorySettingsStore store;
  Settings settings;
  settings.general.gridX = 0.0625;
  settings.general.showAllPoints = true;
  settings.colors.locationMarker = 65280;
  SaveSettings(store, settings);
  // 0.0625 is stored as "0.063", so the load at the end of this test gives back 0.063, not the
  // value saved; the store form loses precision past three decimals.
  EXPECT_EQ(store.ReadText("General", "Grid X", ""), "0.063");
  // Fields left at their defaults are written too, with a true boolean as "-1".
  EXPECT_EQ(store.ReadText("General", "Grid On", ""), "-1");
  EXPECT_EQ(store.ReadText("General", "Show All Points", ""), "-1");
  EXPECT_EQ(store.ReadText("General", "Offset Distance", ""), "1.0");
  EXPECT_EQ(store.ReadText("General", "Arc Resolution", ""), "90");
  // Right padding is held with decimals but written in the whole-number form, "3" rather than
  // "3.0", unlike the offset distance above.
  EXPECT_EQ(store.ReadText("General", "Character Right Padding", ""), "3");
  EXPECT_EQ(store.ReadText("Colors", "Location Marker Color", ""), "&HFF00");
  EXPECT_EQ(store.ReadText("Colors", "Crosshair Color", ""), "&H0");
  EXPECT_DOUBLE_EQ(LoadSettings(store).general.gridX, 0.063);
}

TEST(SettingsLoadTest, SaveWritesEverySectionKeyAndLoadReadsItBack) {
  Settings settings;
  GeneralSettings& g = settings.general;
  g.gridOn = false;
  g.snapOn = false;
  g.objectSnapOn = false;
  g.showAllPoints = true;
  g.copyGeometry = true;
  g.markCenterPoints = true;
  g.offsetDistance = 0.25;
  g.shearAmount = -0.5;
  g.scaleCharacterWidth = false;
  g.gridX = 0.5;
  g.gridY = 2.0;
  g.orthoAngle = 45.0;
  g.characterLeftPadding = 1.0;
  g.characterRightPadding = 4.0;
  g.arcResolution = 30;
  g.arcFitTolerance = 5;
  g.colinearTolerance = 7;
  g.removeZeroLengthObjects = false;
  g.reChainGeometry = false;
  g.removeDuplicateObjects = false;
  g.removeColinearObjects = false;
  g.autosaveMinutes = 0.5;
  g.keepBackupCopy = false;
  g.largestFileMB = 64;
  ColorSettings& c = settings.colors;
  // The ten colour fields take the braced values in declaration order.
  c = {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA};
  settings.recentFiles[0] = "/fonts/a.chr";
  settings.recentFiles[20] = "/fonts/last.chr";
  settings.supportAddress = "https://support.example/fonts";

  MemorySettingsStore store;
  SaveSettings(store, settings);
  // There are 24 general keys, 10 colours, 21 recent-file slots and the address. Empty slots are
  // written too, which is why File05 below gives "" and not the "?" fallback.
  EXPECT_EQ(store.Size(), 24u + 10u + 21u + 1u);
  EXPECT_EQ(store.ReadText("Recent Files", "File00", "?"), "/fonts/a.chr");
  EXPECT_EQ(store.ReadText("Recent Files", "File05", "?"), "");
  EXPECT_EQ(store.ReadText("Recent Files", "File20", "?"), "/fonts/last.chr");

  const Settings loaded = LoadSettings(store);
  // Comparing the whole record also covers largestFileMB, which no single check names.
  EXPECT_EQ(loaded.general, settings.general);
  EXPECT_EQ(loaded.colors, settings.colors);
  EXPECT_EQ(loaded.supportAddress, "https://support.example/fonts");
  // A missing or emptied address gives the program's own.
  store.Write("Support", "Address", "");
  EXPECT_EQ(LoadSettings(store).supportAddress, kDefaultSupportAddress);
}

// Loading uses the number form, so a hand-written 2.5 is kept as 2.5, but saving uses the
// whole-number form; one load and save cycle truncates it to "2".
TEST(SettingsLoadTest, HandWrittenPaddingIsUsedAsIsButStoredAsWholeNumber) {
  MemorySettingsStore store;
  store.Write("General", "Character Right Padding", "2.5");
  Settings settings = LoadSettings(store);
  EXPECT_EQ(settings.general.characterRightPadding, 2.5);
  SaveSettings(store, settings);
  EXPECT_EQ(store.ReadText("General", "Character Right Padding", ""), "2");
}

TEST(SettingsLoadTest, OddStoredTextFallsBackOrReadsAsTheTypeSays) {
  MemorySettingsStore store;
  store.Write("General", "Grid On", "0");
  store.Write("General", "Grid X", "junk");                    // no number: default
  store.Write("General", "Arc Resolution", "-45.8");           // absolute integer part
  // The reader stops at the "e", as in the number test, so the huge exponent never overflows.
  store.Write("General", "Colinear Tolerance", "1e999");       // reads "1"
  store.Write("General", "Arc Fit Tolerance", "99999999999");  // does not fit: default
  store.Write("Colors", "Grid Color", "&HFF00");
  store.Write("Colors", "Text Color", "&H1FFFFFFFF");  // does not fit: default
  const Settings settings = LoadSettings(store);
  EXPECT_FALSE(settings.general.gridOn);
  EXPECT_EQ(settings.general.gridX, 1.0);
  // "-45.8" loses both its sign and its fraction, giving 45.
  EXPECT_EQ(settings.general.arcResolution, 45);
  EXPECT_EQ(settings.general.colinearTolerance, 1);
  // Eleven nines give no value, so the field keeps its default of 10 rather than a cut-down
  // number.
  EXPECT_EQ(settings.general.arcFitTolerance, 10);
  EXPECT_EQ(settings.colors.grid, 65280u);
  EXPECT_EQ(settings.colors.text, 0xFF0000u);
}

// ---- Recent files ----

TEST(RecentFilesTest, KeysAreTwoDigitNumbered) {
  // Indexes are padded to two digits, so the 21 slots run from "File00" to "File20".
  EXPECT_EQ(RecentFileKey(0), "File00");
  EXPECT_EQ(RecentFileKey(7), "File07");
  EXPECT_EQ(RecentFileKey(20), "File20");
}

TEST(RecentFilesTest, MissingFilesDropOutAndTheRestCloseUpInOrder) {
  MemorySettingsStore store;
  store.Write("Recent Files", "File00", "/a.chr");
  store.Write("Recent Files", "File01", "/gone.chr");
  store.Write("Recent Files", "File02", "");
  store.Write("Recent Files", "File03", "/b.chr");
  store.Write("Recent Files", "File20", "/c.chr");
  const std::set<std::string> existing = {"/a.chr", "/b.chr", "/c.chr"};
  // Existence is decided by the callback alone, so the test touches no file system; "/gone.chr"
  // fails it.
  const RecentFileList list =
      ReadRecentFiles(store, [&](const std::string& path) { return existing.contains(path); });
  // Survivors keep their stored order and fill the slots from 0, so File20's path lands in slot 2
  // and every later slot is empty.
  EXPECT_EQ(list[0], "/a.chr");
  EXPECT_EQ(list[1], "/b.chr");
  EXPECT_EQ(list[2], "/c.chr");
  for (int i = 3; i < kRecentFileCount; ++i) EXPECT_EQ(list[i], "") << i;
}

// ---- Start-up keys ----

TEST(StartupSettingsTest, FreshStoreCentresTheDesignSize) {
  MemorySettingsStore store;
  const WindowPlacement main = ReadMainWindowPlacement(store, 28800, 16200);
  // With no stored keys, the 15135 by 8925 design size is centred in the 28800 by 16200 area using
  // integer division: top (16200 - 8925) / 2 = 3637, left (28800 - 15135) / 2 = 6832.
  EXPECT_EQ(main, (WindowPlacement{(16200 - 8925) / 2, (28800 - 15135) / 2, 15135, 8925}));
  const WindowPlacement preview = ReadPrintPreviewPlacement(store, 28800, 16200);
  // The preview uses its own design size of 7965 by 4275, giving a top of 5962 and a left of
  // 10417.
  EXPECT_EQ(preview, (WindowPlacement{(16200 - 4275) / 2, (28800 - 7965) / 2, 7965, 4275}));
}

TEST(StartupSettingsTest, PlacementRoundTripsUnderItsOwnKeys) {
  MemorySettingsStore store;
  WriteMainWindowPlacement(store, {-120, 300, 9000, 6000});
  WritePrintPreviewPlacement(store, {10, 20, 30, 40});
  // A negative top is stored signed as "-120", so a window above the screen's edge keeps its
  // place.
  EXPECT_EQ(store.ReadText("Startup", "Window Top", ""), "-120");
  EXPECT_EQ(store.ReadText("Startup", "Print Preview Height", ""), "40");
  // Once keys are stored, they come back whatever screen size is passed; the 1 by 1 area is
  // ignored.
  EXPECT_EQ(ReadMainWindowPlacement(store, 1, 1), (WindowPlacement{-120, 300, 9000, 6000}));
  EXPECT_EQ(ReadPrintPreviewPlacement(store, 1, 1), (WindowPlacement{10, 20, 30, 40}));
}

TEST(StartupSettingsTest, InitOtherThanZeroAsksForTheDefaultLayoutOnce) {
  MemorySettingsStore store;
  // A missing Init key means the user's layout is loaded.
  EXPECT_EQ(TakeInitFlag(store), LayoutStart::kLoadUserLayout);

  store.Write("Startup", "Init", "1");
  EXPECT_EQ(TakeInitFlag(store), LayoutStart::kWriteDefaultLayout);
  // Taking the flag resets the key to "0", so the default layout is asked for only once and the
  // next call loads the user's layout again.
  EXPECT_EQ(store.ReadText("Startup", "Init", ""), "0");
  EXPECT_EQ(TakeInitFlag(store), LayoutStart::kLoadUserLayout);
}

TEST(PrinterSettingsTest, OrientationIsThePrintersOwnUntilStored) {
  MemorySettingsStore store;
  // An empty store gives the default-constructed record, whose orientation holds no value.
  EXPECT_EQ(ReadPrinterSettings(store), PrinterSettings{});
  WritePrinterSettings(store, {2, true});
  // The second field, true, is written in the boolean form "-1" under "Print Viewport BW".
  EXPECT_EQ(store.ReadText("Printer", "Print Viewport BW", ""), "-1");
  EXPECT_EQ(ReadPrinterSettings(store), (PrinterSettings{2, true}));
  store.Write("Printer", "Print Viewport Orientation", "7");
  // A stored 7 is not accepted as an orientation and reads as no value, rather than being kept.
  EXPECT_FALSE(ReadPrinterSettings(store).orientation.has_value());
}

// ---- Data folders ----

TEST(DataFoldersTest, MakerThenVersionUnderTheApplicationDataFolder) {
  const DataFolders folders = DataFoldersUnder("/home/u/.local/share/");
  // The trailing separator in the base is not doubled when the maker folder is joined.
  EXPECT_EQ(folders.maker, "/home/u/.local/share/Brenvale Software");
  EXPECT_EQ(folders.version, "/home/u/.local/share/Brenvale Software/Quillane Editor v1.00");
  // Both layout files sit in the version folder, not in the maker folder.
  EXPECT_EQ(DefaultLayoutPath(folders), folders.version + "/default.tlb");
  EXPECT_EQ(UserLayoutPath(folders), folders.version + "/layout.tlb");
}

TEST(DataFoldersTest, UnknownApplicationDataFolderCreatesNothing) {
  const DataFolders folders = DataFoldersUnder("");
  EXPECT_FALSE(folders.Known());
  // With an empty base the folders are unknown, every derived path is empty, and creating them
  // fails with a message.
  EXPECT_EQ(DefaultLayoutPath(folders), "");
  std::string error;
  EXPECT_FALSE(EnsureDataFolders(folders, &error));
  EXPECT_FALSE(error.empty());
}

TEST(DataFoldersTest, CreatesMissingFoldersAndKeepsExistingOnes) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quillane_folders_XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; it
  // returns null on failure.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  // The application-data folder itself may not exist yet on a fresh account.
  const DataFolders folders = DataFoldersUnder((root / "share").string());
  EXPECT_FALSE(FolderExists(folders.maker));
  // The "share" folder does not exist yet, so this call must create every missing level up to the
  // version folder.
  ASSERT_TRUE(EnsureDataFolders(folders));
  EXPECT_TRUE(std::filesystem::is_directory(folders.maker));
  EXPECT_TRUE(std::filesystem::is_directory(folders.version));

  const std::string layout = UserLayoutPath(folders);
  std::ofstream(layout) << "kept";
  // A second call on folders that already exist still succeeds and leaves the file written into
  // them in place.
  ASSERT_TRUE(EnsureDataFolders(folders));
  EXPECT_TRUE(FolderExists(layout));

  // A file where the maker folder should be cannot be turned into a folder.
  const DataFolders blocked = DataFoldersUnder((root / "blocked").string());
  std::filesystem::create_directories(root / "blocked");
  // A plain file now occupies the maker path, so creating the folders must fail and fill in the
  // error.
  std::ofstream(blocked.maker) << "not a folder";
  std::string error;
  EXPECT_FALSE(EnsureDataFolders(blocked, &error));
  EXPECT_FALSE(error.empty());
  // The whole temporary tree is removed here; a failed ASSERT above returns early and leaves it
  // behind.
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quillane
