#include "fuzz_targets.h"

#include <array>
#include <cstdlib>
#include <string>

#include "import/dxf_reader.h"
#include "import/font_format.h"
#include "model/character_file.h"
#include "model/clipboard_text.h"
#include "model/settings.h"
#include "model/settings_store.h"

namespace quillane::fuzz {
namespace {

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise is a finding: abort so that libFuzzer keeps the input and the tests fail.
void Expect(bool holds) {
  if (!holds) std::abort();
}

// Reads with one format, then writes what was read and reads that again: the writer must accept
// anything the reader produces, and the second reading must find every written glyph.
int FontFormatRoundTrip(const FontFormat& format, std::string_view bytes) {
  if (!format.Recognizes(bytes)) return 0;
  const FontRead read = format.Read(bytes);
  if (!read.ok || !format.CanWrite()) return 0;
  const FontWrite written = format.Write(read.set, read.fontName);
  const FontRead again = format.Read(written.bytes);
  Expect(again.ok);
  Expect(again.glyphsRead == written.glyphsWritten);
  return 0;
}

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
  static constexpr std::array<FuzzTarget, 8> kTargets{{
      {"character_file", CharacterFile, "the .chr file reader and the set built from it"},
      {"clipboard_text", ClipboardText, "entities pasted as clipboard text"},
      {"dxf", Dxf, "the ASCII DXF reader, blocks and inserts included"},
      {"jhf", Jhf, "the Hershey JHF font reader"},
      {"lff", Lff, "the LFF font reader and writer"},
      {"cxf", Cxf, "the CXF font reader and writer"},
      {"svg_font", SvgFont, "the SVG font reader and writer"},
      {"settings", Settings, "the stored settings' values, each key read as the program reads it"},
  }};
  return kTargets;
}

int CharacterFile(const std::uint8_t* data, std::size_t size) {
  const SetBuild built = BuildCharacterSet(ParseCharacterDefinitions(Bytes(data, size)));
  // What the program writes it must read back as it wrote it.
  const std::string file = FormatCharacterFile(built.set);
  const SetBuild again = BuildCharacterSet(ParseCharacterDefinitions(file));
  Expect(again.warnings.empty());
  Expect(FormatCharacterFile(again.set) == file);
  return 0;
}

int ClipboardText(const std::uint8_t* data, std::size_t size) {
  const ClipboardReading reading = ParseClipboardText(Bytes(data, size), 1);
  // Copying what was pasted and pasting it again must give the same entities.
  const std::string copied = FormatClipboardText(reading.entities);
  const ClipboardReading again = ParseClipboardText(copied, 1);
  Expect(again.IgnoredLines() == 0);
  Expect(again.entities.size() == reading.entities.size());
  Expect(FormatClipboardText(again.entities) == copied);
  return 0;
}

int Dxf(const std::uint8_t* data, std::size_t size) {
  // Smaller bounds than the editor's, so that nested inserts stop within the fuzzer's memory;
  // the bounds themselves are what is under test, not their size.
  DXFLimits limits;
  limits.maxEntities = 200'000;
  const DXFReadResult result = ReadDXFText(Bytes(data, size), limits);
  Expect(result.entities.size() <= limits.maxEntities);
  std::size_t covered = 0;
  for (const DXFLayer& layer : result.layers) {
    Expect(layer.first == covered && layer.last >= layer.first);
    covered = layer.last;
  }
  Expect(covered == result.entities.size());
  return 0;
}

int Jhf(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = Bytes(data, size);
  if (JhfFormat().Recognizes(bytes)) (void)JhfFormat().Read(bytes);
  return 0;
}

int Lff(const std::uint8_t* data, std::size_t size) {
  return FontFormatRoundTrip(LffFormat(), Bytes(data, size));
}

int Cxf(const std::uint8_t* data, std::size_t size) {
  return FontFormatRoundTrip(CxfFormat(), Bytes(data, size));
}

int SvgFont(const std::uint8_t* data, std::size_t size) {
  return FontFormatRoundTrip(SvgFontFormat(), Bytes(data, size));
}

// The input is lines of "section=key=value"; the whole input is also read by every value reader
// directly. Saving rounds numbers to the stored form, so what was saved once must then save and
// read back unchanged.
int Settings(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = Bytes(data, size);
  MemorySettingsStore store;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    const std::size_t first = line.find('=');
    const std::size_t second = first == std::string_view::npos ? first : line.find('=', first + 1);
    if (second != std::string_view::npos) {
      store.Write(line.substr(0, first), line.substr(first + 1, second - first - 1),
                  line.substr(second + 1));
    }
    start = end + 1;
  }
  MemorySettingsStore saved;
  SaveSettings(saved, LoadSettings(store));
  const quillane::Settings settings = LoadSettings(saved);
  MemorySettingsStore savedAgain;
  SaveSettings(savedAgain, settings);
  Expect(LoadSettings(savedAgain) == settings);
  (void)ReadRecentFiles(store, [](const std::string&) { return true; });
  (void)ReadMainWindowPlacement(store, 19200, 10800);
  (void)ReadPrintPreviewPlacement(store, 19200, 10800);
  (void)ReadPrinterSettings(store);
  (void)TakeInitFlag(store);

  if (const auto number = ReadSettingNumber(bytes)) {
    const std::string stored = FormatSettingNumber(*number);
    Expect(FormatSettingNumber(ReadSettingNumber(stored).value_or(-1)) == stored);
  }
  if (const auto whole = ReadSettingInteger(bytes)) {
    Expect(ReadSettingInteger(FormatSettingInteger(*whole)) == *whole);
  }
  if (const auto color = ReadSettingColor(bytes)) {
    Expect(ReadSettingColor(FormatSettingColor(*color)) == *color);
  }
  (void)ReadSettingWholeNumber(bytes);
  (void)ReadSettingBoolean(bytes);
  return 0;
}

}  // namespace quillane::fuzz
