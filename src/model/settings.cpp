// Settings conversions and the key tables: one table per section drives both loading and saving,
// so a key can never be read without also being written back.
#include "model/settings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>

#include "model/numbers.h"

namespace quillane {
namespace {

// Every kNumber field is written with this one pattern, so all plain numbers in the General
// section share the same precision when saved.
constexpr std::string_view kNumberPattern = "###0.0##";

// Only space and tab count as leading blanks; any other character at the start ends the number
// scan at once, so the text reads as no number.
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}
// Characters that may belong to a number run: digits, signs and '.'. An exponent letter ends the
// run, so "1e5" is scanned as "1".
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Gives the value of one hexadecimal digit in either case, or -1 for anything else, which ends the
// colour scan in ReadSettingColor.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view SkipLeadingSpaces(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return text.substr(i);
}

// The integer part as an int, or nullopt when it does not fit: converting an out-of-range double
// to int is undefined, and a hand-edited "1e9999"-sized value must not reach it.
std::optional<int> IntegerPart(double value) {
  // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
  const double whole = std::trunc(value);
  // The range test is negated so that NaN, which fails both comparisons, is refused as well.
  if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(whole);
}

// How a key's text becomes its field and back.
enum class Form {
  // The form only matters when a double field is written; on reading, ReadGeneralValue picks the
  // reader by the field's C++ type.
  kBoolean,
  kNumber,
  kPadding,  // read as a number, written as a whole number
  kWholeNumber,
};

// One table is walked by both LoadSettings and SaveSettings, with `g` mutable or const. Each entry
// gives the key, its form, the field and the default text used when the stored text is missing or
// unreadable.
template <typename General, typename Visit>
void ForEachGeneralKey(General& g, Visit&& visit) {
  // Boolean defaults are written in their stored form: "-1" for true, "0" for false.
  visit("Grid On", Form::kBoolean, g.gridOn, "-1");
  visit("Snap On", Form::kBoolean, g.snapOn, "-1");
  visit("Object Snap On", Form::kBoolean, g.objectSnapOn, "-1");
  visit("Show All Points", Form::kBoolean, g.showAllPoints, "0");
  visit("Copy Geometry", Form::kBoolean, g.copyGeometry, "0");
  visit("Mark Center Points", Form::kBoolean, g.markCenterPoints, "0");
  visit("Offset Distance", Form::kNumber, g.offsetDistance, "1.0");
  visit("Shear Amount", Form::kNumber, g.shearAmount, "1");
  visit("Scale Character Width", Form::kBoolean, g.scaleCharacterWidth, "-1");
  visit("Grid X", Form::kNumber, g.gridX, "1");
  visit("Grid Y", Form::kNumber, g.gridY, "1");
  visit("Ortho Angle", Form::kNumber, g.orthoAngle, "90");
  visit("Character Left Padding", Form::kPadding, g.characterLeftPadding, "0");
  visit("Character Right Padding", Form::kPadding, g.characterRightPadding, "3");
  // kWholeNumber keys go to int fields read as absolute values, so a stored "-90" reads back as
  // 90.
  visit("Arc Resolution", Form::kWholeNumber, g.arcResolution, "90");
  visit("Arc Fit Tolerance", Form::kWholeNumber, g.arcFitTolerance, "10");
  visit("Colinear Tolerance", Form::kWholeNumber, g.colinearTolerance, "15");
  visit("Remove Zero Length Objects", Form::kBoolean, g.removeZeroLengthObjects, "-1");
  visit("ReChain Geometry", Form::kBoolean, g.reChainGeometry, "-1");
  visit("Remove Duplicate Objects", Form::kBoolean, g.removeDuplicateObjects, "-1");
  visit("Remove Colinear Objects", Form::kBoolean, g.removeColinearObjects, "-1");
  visit("Autosave Minutes", Form::kNumber, g.autosaveMinutes, "2");
  visit("Keep Backup Copy", Form::kBoolean, g.keepBackupCopy, "-1");
  // A stored 0 is kept here as 0; the raise to at least one megabyte happens only in
  // ReadLimitBytes.
  visit("Largest File MB", Form::kWholeNumber, g.largestFileMB, "1024");
}

template <typename Colors, typename Visit>
void ForEachColorKey(Colors& c, Visit&& visit) {
  // Colour defaults are in the stored &H form, except the crosshair's plain "0", which
  // ReadSettingColor reads as a decimal.
  visit("Background Color", c.background, "&HFFFFFF");
  visit("Zero Lines Color", c.zeroLines, "&H3F3F3F");
  visit("Text Color", c.text, "&HFF0000");
  visit("Arc Color", c.arc, "&HFF00FF");
  visit("Selected Text Color", c.selectedText, "&HFF");
  visit("Location Marker Color", c.locationMarker, "&HFF00");
  visit("Grid Color", c.grid, "&H7F7F7F");
  visit("Crosshair Color", c.crosshair, "0");
  visit("End Points Color", c.endPoints, "&HBFBFBF");
  visit("Object Snaps Color", c.objectSnaps, "&HFF");
}

// Reads the key's text, falling back to the default text when it is missing or does not fit.
template <typename Reader>
auto ReadOrDefault(const SettingsStore& store, std::string_view section, std::string_view key,
                   std::string_view defaultText, Reader reader) {
  // A missing key gets the default text here, so it passes through the same digit check and
  // parsing as a stored value.
  const std::string stored = store.ReadText(section, key, defaultText);
  // A stored value without a single digit was damaged, not written by the program: the key's
  // default serves better than the 0 it would read as (a grid of 0, a black background).
  const bool colour = section == kColorsSection && stored.find("&H") != std::string::npos;
  // For a colour in &H form, only hex digits after the marker count: "&HFF" passes, while a bare
  // "&H" falls back to the default.
  const char* digits = colour ? "0123456789ABCDEFabcdef" : "0123456789";
  const std::size_t from = colour ? stored.find("&H") + 2 : 0;
  // Text with digits can still fail when it names a value too large for the type; for example,
  // "99999999999" for an int key also falls back to the default.
  if (stored.find_first_of(digits, from) != std::string::npos)
    if (auto value = reader(stored)) return *value;
  // Dereferenced without a check, so each default text must be readable by `reader`.
  return *reader(defaultText);
}

template <typename T>
T ReadGeneralValue(const SettingsStore& store, std::string_view key, Form form,
                   std::string_view defaultText) {
  if constexpr (std::is_same_v<T, bool>) {
    return ReadOrDefault(store, kGeneralSection, key, defaultText,
                         [](std::string_view text) -> std::optional<bool> {
                           // The range check comes first, so an overlong value falls back to the
                           // key's default instead of reading as false.
                           if (!ReadSettingNumber(text)) return std::nullopt;
                           return ReadSettingBoolean(text);
                         });
  } else if constexpr (std::is_same_v<T, int>) {
    return ReadOrDefault(store, kGeneralSection, key, defaultText, ReadSettingWholeNumber);
  } else {
    static_assert(std::is_same_v<T, double>);
    (void)form;  // numbers and paddings read alike
    return ReadOrDefault(store, kGeneralSection, key, defaultText, ReadSettingNumber);
  }
}

template <typename T>
std::string FormatGeneralValue(Form form, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return FormatSettingBoolean(value);
  } else if constexpr (std::is_same_v<T, int>) {
    return FormatSettingWholeNumber(value);
  } else {
    // For double fields the form picks the writer: a padding of 3.7 is written as "3", while a
    // kNumber field goes through kNumberPattern.
    return form == Form::kPadding ? FormatSettingWholeNumber(value) : FormatSettingNumber(value);
  }
}

WindowPlacement ReadPlacement(const SettingsStore& store, std::string_view prefix,
                              const WindowPlacement& designSize, int screenWidth,
                              int screenHeight) {
  const std::string p(prefix);
  // A missing key, or one too large for an int, takes `fallback`; text with no number at all reads
  // as 0, not as the fallback.
  auto read = [&](const char* name, int fallback) {
    const std::string key = p + name;
    if (auto text = store.Read(kStartupSection, key))
      if (auto value = ReadSettingInteger(*text)) return *value;
    return fallback;
  };
  WindowPlacement placement;
  // Width and height are read first because the centred defaults for top and left depend on them.
  placement.width = read("Width", designSize.width);
  placement.height = read("Height", designSize.height);
  // Centred on the size the window will actually have; 64-bit so huge values cannot overflow.
  const auto centred = [](int screen, int window) {
    // For example, a screen of 19200 and a window of 15135 give (19200 - 15135) / 2 = 2032; a
    // window larger than the screen gives a negative position.
    return static_cast<int>((static_cast<long long>(screen) - window) / 2);
  };
  placement.top = read("Top", centred(screenHeight, placement.height));
  placement.left = read("Left", centred(screenWidth, placement.width));
  return placement;
}

void WritePlacement(SettingsStore& store, std::string_view prefix,
                    const WindowPlacement& placement) {
  const std::string p(prefix);
  // All four keys are written every time as signed integers, so a negative position survives the
  // round trip through ReadSettingInteger.
  store.Write(kStartupSection, p + "Top", FormatSettingInteger(placement.top));
  store.Write(kStartupSection, p + "Left", FormatSettingInteger(placement.left));
  store.Write(kStartupSection, p + "Width", FormatSettingInteger(placement.width));
  store.Write(kStartupSection, p + "Height", FormatSettingInteger(placement.height));
}

// These prefixes are joined with "Top", "Left", "Width" and "Height" to form keys such as "Window
// Top".
constexpr std::string_view kMainWindowPrefix = "Window ";
constexpr std::string_view kPrintPreviewPrefix = "Print Preview ";

}  // namespace

// ---- Text forms ----

bool ReadSettingBoolean(std::string_view text) {
  // Any value that reads as non-zero is true, so "1", "-1" and "0.5" all give true; out-of-range
  // text gives false.
  const std::optional<double> value = ReadSettingNumber(text);
  return value && *value != 0.0;
}

std::string FormatSettingBoolean(bool value) {
  return value ? "-1" : "0";
}

std::optional<double> ReadSettingNumber(std::string_view text) {
  const std::string_view rest = SkipLeadingSpaces(text);
  std::size_t end = 0;
  while (end < rest.size() && IsNumberChar(rest[end])) ++end;
  const ScannedNumber number = ParseNumberRun(rest.substr(0, end));
  // Only an out-of-range run becomes nullopt, which makes ReadOrDefault fall back to the key's
  // default.
  if (number.outOfRange) return std::nullopt;
  return number.value;
}

std::string FormatSettingNumber(double value) {
  return FormatNumber(value, kNumberPattern);
}

std::optional<int> ReadSettingWholeNumber(std::string_view text) {
  const std::optional<int> value = ReadSettingInteger(text);
  // INT_MIN has no positive counterpart.
  if (!value || *value == std::numeric_limits<int>::min()) return std::nullopt;
  // The stored sign is dropped: "-15" reads as 15.
  return *value < 0 ? -*value : *value;
}

std::string FormatSettingWholeNumber(double value) {
  // Infinity and NaN have no integer part to print, so they are written as "0".
  if (!std::isfinite(value)) return "0";
  // Integer part of any size, without going through int.
  return FormatNumber(std::trunc(value), "0");
}

std::optional<int> ReadSettingInteger(std::string_view text) {
  const std::optional<double> value = ReadSettingNumber(text);
  if (!value) return std::nullopt;
  // Truncates toward zero and refuses values outside the int range.
  return IntegerPart(*value);
}

std::string FormatSettingInteger(int value) {
  return std::to_string(value);
}

std::optional<std::uint32_t> ReadSettingColor(std::string_view text) {
  const std::string_view rest = SkipLeadingSpaces(text);
  // The marker accepts 'H' in either case, and digits stop at the first non-hex character, so
  // "&HFFzz" reads as 0xFF and a bare "&H" reads as 0.
  if (rest.size() >= 2 && rest[0] == '&' && (rest[1] == 'H' || rest[1] == 'h')) {
    // Unsigned, so "&HFF00" is green and "&HFFFFFFFF" is not a negative number.
    std::uint64_t value = 0;
    for (std::size_t i = 2; i < rest.size() && HexDigitValue(rest[i]) >= 0; ++i) {
      value = value * 16 + static_cast<std::uint64_t>(HexDigitValue(rest[i]));
      // Checked after each digit, so the 64-bit accumulator can never overflow: a value is refused
      // as soon as a digit pushes it past 0xFFFFFFFF.
      if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
  }
  // Plain decimal form; any fraction is dropped by truncation.
  const std::optional<double> value = ReadSettingNumber(rest);
  if (!value) return std::nullopt;
  const double whole = std::trunc(*value);
  // A negative decimal is the 32-bit pattern of that signed value.
  if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      whole > static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::nullopt;
  // The value goes through int64 so that a negative value wraps to its 32-bit pattern: -1 reads as
  // 0xFFFFFFFF.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
}

std::string FormatSettingColor(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Digits are built from the least significant end, and the do-while makes 0 produce "&H0" rather
  // than a bare "&H"; 65280 gives "&HFF00".
  do {
    hex.insert(hex.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "&H" + hex;
}

// ---- Sections ----

Settings LoadSettings(const SettingsStore& store) {
  // Starts from the defaults, so the startup, recent-file and printer parts keep them until read
  // separately.
  Settings settings;
  ForEachGeneralKey(settings.general, [&](std::string_view key, Form form, auto& field,
                                          std::string_view defaultText) {
    using T = std::remove_reference_t<decltype(field)>;
    // T is the field's own type, so each table entry picks its reader at compile time.
    field = ReadGeneralValue<T>(store, key, form, defaultText);
  });
  ForEachColorKey(settings.colors, [&](std::string_view key, std::uint32_t& field,
                                       std::string_view defaultText) {
    // Colours share ReadOrDefault's rule: a damaged value with no digits takes the table default.
    field = ReadOrDefault(store, kColorsSection, key, defaultText, ReadSettingColor);
  });
  settings.supportAddress = store.ReadText(kSupportSection, kSupportAddressKey, "");
  // An empty stored address is treated like a missing one, so the address is never left empty.
  if (settings.supportAddress.empty()) settings.supportAddress = kDefaultSupportAddress;
  return settings;
}

void SaveSettings(SettingsStore& store, const Settings& settings) {
  // Every table key is written, including those whose values equal their defaults.
  ForEachGeneralKey(settings.general,
                    [&](std::string_view key, Form form, const auto& field, std::string_view) {
                      store.Write(kGeneralSection, key, FormatGeneralValue(form, field));
                    });
  ForEachColorKey(settings.colors,
                  [&](std::string_view key, const std::uint32_t& field, std::string_view) {
                    store.Write(kColorsSection, key, FormatSettingColor(field));
                  });
  // All 21 positions are written, unused ones as empty text, so entries left from a longer list
  // are overwritten.
  for (int i = 0; i < kRecentFileCount; ++i)
    store.Write(kRecentFilesSection, RecentFileKey(i), settings.recentFiles[i]);
  store.Write(kSupportSection, kSupportAddressKey, settings.supportAddress);
}

std::string RecentFileKey(int position) {
  // Positions 0 to 9 get a leading zero ("File07"), while others are written as they are; -1 would
  // give "File-1".
  return (position >= 0 && position < 10 ? "File0" : "File") + std::to_string(position);
}

RecentFileList ReadRecentFiles(const SettingsStore& store,
                               const std::function<bool(const std::string&)>& fileExists) {
  RecentFileList list;
  // `next` advances only for kept paths; for example, entries kept from positions 0 and 3 land at
  // 0 and 1.
  std::size_t next = 0;
  for (int i = 0; i < kRecentFileCount; ++i) {
    std::string path = store.ReadText(kRecentFilesSection, RecentFileKey(i), "");
    if (path.empty() || !fileExists(path)) continue;
    list[next++] = std::move(path);
  }
  return list;
}

WindowPlacement ReadMainWindowPlacement(const SettingsStore& store, int screenWidth,
                                        int screenHeight) {
  return ReadPlacement(store, kMainWindowPrefix, kMainWindowDesignSize, screenWidth, screenHeight);
}

void WriteMainWindowPlacement(SettingsStore& store, const WindowPlacement& placement) {
  WritePlacement(store, kMainWindowPrefix, placement);
}

WindowPlacement ReadPrintPreviewPlacement(const SettingsStore& store, int screenWidth,
                                          int screenHeight) {
  return ReadPlacement(store, kPrintPreviewPrefix, kPrintPreviewDesignSize, screenWidth,
                       screenHeight);
}

void WritePrintPreviewPlacement(SettingsStore& store, const WindowPlacement& placement) {
  WritePlacement(store, kPrintPreviewPrefix, placement);
}

PrinterSettings ReadPrinterSettings(const SettingsStore& store) {
  PrinterSettings printer;
  if (auto text = store.Read(kPrinterSection, kPrintOrientationKey)) {
    // Only portrait (1) and landscape (2) mean anything to a printer; anything else leaves the
    // printer's own orientation in force.
    const std::optional<int> value = ReadSettingInteger(*text);
    // Comparing an optional with an int is false for nullopt, so unreadable text also leaves the
    // orientation unset.
    if (value == 1 || value == 2) printer.orientation = value;
  }
  printer.blackAndWhite =
      ReadSettingBoolean(store.ReadText(kPrinterSection, kPrintBlackAndWhiteKey, "0"));
  if (auto text = store.Read(kPrinterSection, kPrintImageDpiKey)) {
    // Only the resolutions offered; a hand-edited 100000 would ask for a picture of gigabytes.
    const std::optional<int> value = ReadSettingInteger(*text);
    // A missing key or a value outside the list keeps kDefaultImageDpi.
    if (value && std::ranges::find(kImageResolutions, *value) != std::end(kImageResolutions))
      printer.imageDpi = *value;
  }
  return printer;
}

void WritePrinterSettings(SettingsStore& store, const PrinterSettings& printer) {
  // When unset, the orientation key is not written, so any value already in the store stays as it
  // was.
  if (printer.orientation)
    store.Write(kPrinterSection, kPrintOrientationKey, FormatSettingInteger(*printer.orientation));
  store.Write(kPrinterSection, kPrintBlackAndWhiteKey, FormatSettingBoolean(printer.blackAndWhite));
  store.Write(kPrinterSection, kPrintImageDpiKey, FormatSettingInteger(printer.imageDpi));
}

std::uint64_t ReadLimitBytes(const Settings& settings) {
  // A field of 0 or less is raised to 1. Shifting by 20 multiplies by 1048576 in 64 bits, so 1024
  // gives 1073741824 bytes.
  const int megabytes = std::max(1, settings.general.largestFileMB);
  return static_cast<std::uint64_t>(megabytes) << 20;
}

LayoutStart TakeInitFlag(SettingsStore& store) {
  // This is a raw text comparison, so "00" or " 0" also counts as set and selects the default
  // layout.
  if (store.ReadText(kStartupSection, kInitKey, "0") == "0") return LayoutStart::kLoadUserLayout;
  // The key is reset here, so the next call returns kLoadUserLayout.
  store.Write(kStartupSection, kInitKey, "0");
  return LayoutStart::kWriteDefaultLayout;
}

}  // namespace quillane
