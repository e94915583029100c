// The user's preferences, window placements, recent files and printing options, with their
// defaults and the text forms they take in the settings store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings_store.h"

namespace quillane {

inline constexpr std::string_view kStartupSection = "Startup";
inline constexpr std::string_view kGeneralSection = "General";
inline constexpr std::string_view kColorsSection = "Colors";
inline constexpr std::string_view kRecentFilesSection = "Recent Files";
inline constexpr std::string_view kPrinterSection = "Printer";
inline constexpr std::string_view kSupportSection = "Support";
inline constexpr std::string_view kSupportAddressKey = "Address";

inline constexpr std::string_view kInitKey = "Init";
inline constexpr std::string_view kPrintOrientationKey = "Print Viewport Orientation";
inline constexpr std::string_view kPrintBlackAndWhiteKey = "Print Viewport BW";
inline constexpr std::string_view kPrintImageDpiKey = "Print Image Resolution";

inline constexpr int kRecentFileCount = 21;

// ---- Text forms of the stored values ----
// Readers return nullopt only for text that names a value too large for its type; the caller then
// uses the key's default. Text that holds no number at all reads as 0, as it always has.

// True when the numeric value is not 0. Written "-1" / "0".
bool ReadSettingBoolean(std::string_view text);
std::string FormatSettingBoolean(bool value);

// Leading spaces, then the longest decimal number ("." always the decimal point); no number is 0.
std::optional<double> ReadSettingNumber(std::string_view text);
// At most three decimals ("###0.0##"), so 0.0625 is stored as "0.063".
std::string FormatSettingNumber(double value);

// The absolute value of the number's integer part.
std::optional<int> ReadSettingWholeNumber(std::string_view text);
// The integer part in decimal digits; a fraction is dropped (2.5 is stored as "2").
std::string FormatSettingWholeNumber(double value);

// The integer part of the number, sign kept.
std::optional<int> ReadSettingInteger(std::string_view text);
std::string FormatSettingInteger(int value);

// "&H" + hexadecimal digits, read as an unsigned 32-bit value ("&HFF00" is 65280), or plain
// decimal digits. Red is the low byte, blue the high byte of the 24-bit colour.
std::optional<std::uint32_t> ReadSettingColor(std::string_view text);
// "&H" + upper-case hexadecimal without leading zeros ("&HFF0000", "&H0").
std::string FormatSettingColor(std::uint32_t value);

// ---- The settings record ----

// A window's position and size in twips (1/1440 inch).
struct WindowPlacement {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

inline constexpr WindowPlacement kMainWindowDesignSize{0, 0, 15135, 8925};
inline constexpr WindowPlacement kPrintPreviewDesignSize{0, 0, 7965, 4275};

struct StartupSettings {
  WindowPlacement mainWindow = kMainWindowDesignSize;
  WindowPlacement printPreview = kPrintPreviewDesignSize;

  friend bool operator==(const StartupSettings&, const StartupSettings&) = default;
};

struct GeneralSettings {
  bool gridOn = true;
  bool snapOn = true;
  bool objectSnapOn = true;
  bool showAllPoints = false;
  bool copyGeometry = false;
  bool markCenterPoints = false;
  double offsetDistance = 1.0;
  double shearAmount = 1.0;
  bool scaleCharacterWidth = true;
  double gridX = 1.0;
  double gridY = 1.0;
  double orthoAngle = 90.0;
  // Read as numbers but stored as whole numbers: a hand-edited 2.5 is used as 2.5 for the run.
  double characterLeftPadding = 0.0;
  double characterRightPadding = 3.0;
  int arcResolution = 90;
  int arcFitTolerance = 10;
  int colinearTolerance = 15;
  bool removeZeroLengthObjects = true;
  bool reChainGeometry = true;
  bool removeDuplicateObjects = true;
  bool removeColinearObjects = true;
  // How often unsaved changes are copied to the recovery folder; 0 (or less) never.
  double autosaveMinutes = 2.0;
  // Saving over a file first keeps its previous content as NAME.bak beside it.
  bool keepBackupCopy = true;
  // The largest file (in megabytes) a reader takes: a bound against devices and runaway files,
  // far above any real set, font or drawing.
  int largestFileMB = 1024;

  friend bool operator==(const GeneralSettings&, const GeneralSettings&) = default;
};

// 24-bit RGB colours, red in the low byte.
struct ColorSettings {
  std::uint32_t background = 0xFFFFFF;
  std::uint32_t zeroLines = 0x3F3F3F;
  std::uint32_t text = 0xFF0000;
  std::uint32_t arc = 0xFF00FF;
  std::uint32_t selectedText = 0xFF;
  std::uint32_t locationMarker = 0xFF00;
  std::uint32_t grid = 0x7F7F7F;
  std::uint32_t crosshair = 0x0;
  std::uint32_t endPoints = 0xBFBFBF;
  std::uint32_t objectSnaps = 0xFF;

  friend bool operator==(const ColorSettings&, const ColorSettings&) = default;
};

// Position 0 is the most recent file; an empty entry is an unused position.
using RecentFileList = std::array<std::string, kRecentFileCount>;

inline constexpr int kImageResolutions[] = {96, 150, 300, 600};
inline constexpr int kDefaultImageDpi = 300;

struct PrinterSettings {
  // 1 portrait, 2 landscape; none means the printer's own current orientation.
  std::optional<int> orientation;
  bool blackAndWhite = false;
  // Dots per inch of a page saved as a picture: one of kImageResolutions.
  int imageDpi = kDefaultImageDpi;

  friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;
};

// Named in messages about faults the user cannot mend alone.
inline constexpr std::string_view kDefaultSupportAddress = "https://www.brenvale.com/support";

struct Settings {
  StartupSettings startup;
  GeneralSettings general;
  ColorSettings colors;
  RecentFileList recentFiles;
  PrinterSettings printer;
  // "Support" / "Address".
  std::string supportAddress{kDefaultSupportAddress};

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The readers' bound in bytes. A stored 0 would refuse every file, so the least is a megabyte.
std::uint64_t ReadLimitBytes(const Settings& settings);

// ---- Reading and writing ----

// Reads every key of "General", "Colors" and "Support"; a missing or unreadable key gives its
// default. The other sections keep their defaults here: they are read at their own moments, below.
Settings LoadSettings(const SettingsStore& store);

// Writes every key of "General", "Colors", "Recent Files" (File00 to File20 in order) and
// "Support".
void SaveSettings(SettingsStore& store, const Settings& settings);

// "File00" to "File20".
std::string RecentFileKey(int position);

// Reads File00 to File20 in order and keeps the non-empty paths `fileExists` accepts, closed up
// to the front in their stored order.
RecentFileList ReadRecentFiles(const SettingsStore& store,
                               const std::function<bool(const std::string&)>& fileExists);

// The main window's "Window ..." keys; a missing size is the design size and a missing position
// centres the window on a screen of the given size (twips).
WindowPlacement ReadMainWindowPlacement(const SettingsStore& store, int screenWidth,
                                        int screenHeight);
void WriteMainWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

// The print preview's "Print Preview ..." keys, with the same rules.
WindowPlacement ReadPrintPreviewPlacement(const SettingsStore& store, int screenWidth,
                                          int screenHeight);
void WritePrintPreviewPlacement(SettingsStore& store, const WindowPlacement& placement);

PrinterSettings ReadPrinterSettings(const SettingsStore& store);
void WritePrinterSettings(SettingsStore& store, const PrinterSettings& printer);

// What to do with the toolbar layout files on this start.
enum class LayoutStart {
  kLoadUserLayout,     // load "layout.tlb" when it exists
  kWriteDefaultLayout  // first start after installation: write "default.tlb", skip "layout.tlb"
};

// Reads "Init" (default "0"). Anything but "0" marks a first start after installation, which
// resets the key to "0" so that only this one start rewrites the default layout.
LayoutStart TakeInitFlag(SettingsStore& store);

}  // namespace quillane
