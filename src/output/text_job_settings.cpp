// Each choice is a key of its own, numbers written with a point whatever the locale.
#include "output/text_job_settings.h"

#include <charconv>
#include <cmath>

#include "output/written_numbers.h"

namespace quillane {
namespace {

constexpr std::string_view kSection = "Export Text";

// The value changes only when the whole stored text parses as a finite number within [low, high];
// otherwise the default stays. from_chars always reads a point, whatever the locale. For example,
// "12.5mm" stops short of the end and is refused, and a Height of "5000" is above 2000 and is
// ignored.
void ReadNumber(const SettingsStore& store, std::string_view key, double& value, double low,
                double high) {
  const std::optional<std::string> text = store.Read(kSection, key);
  if (!text) return;
  double read = 0.0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), read);
  if (error == std::errc() && end == text->data() + text->size() && std::isfinite(read) &&
      read >= low && read <= high)
    value = read;
}

template <typename Choice>
void ReadChoice(const SettingsStore& store, std::string_view key, Choice& value, int count) {
  // read starts below zero, so a missing or refused value fails the test below and the choice
  // keeps its default. "1.5" passes the range but fails the floor test.
  double read = -1.0;
  ReadNumber(store, key, read, 0.0, count - 1);
  if (read >= 0.0 && read == std::floor(read)) value = static_cast<Choice>(static_cast<int>(read));
}

}  // namespace

TextJob LoadTextJob(const SettingsStore& store) {
  TextJob job;
  ReadNumber(store, "Height", job.layout.height, 0.1, 2000.0);
  ReadNumber(store, "Letter Spacing", job.layout.letterSpacing, -100.0, 1000.0);
  ReadNumber(store, "Line Spacing", job.layout.lineSpacing, 0.1, 20.0);
  // count is the number of values the choice may take, 0 to count - 1; a bool takes 2 and becomes
  // false or true.
  ReadChoice(store, "Align", job.layout.align, 3);
  ReadChoice(store, "Origin", job.layout.origin, 3);
  ReadChoice(store, "Format", job.format, 4);
  bool fontOrder = false;
  // Font Order is kept as 1 or 0, not as the StrokeOrder value, so only font order versus
  // optimized survives a session.
  ReadChoice(store, "Font Order", fontOrder, 2);
  job.order.order = fontOrder ? StrokeOrder::kFont : StrokeOrder::kOptimized;
  ReadChoice(store, "Arcs", job.arcs, 2);
  ReadNumber(store, "Chord Tolerance", job.chordTolerance, 0.0001, 10.0);
  ReadNumber(store, "Stroke Width", job.svg.strokeWidth, 0.001, 100.0);
  // The pen lines are free text, stored and read back as they stand.
  job.gcode.penUp = store.ReadText(kSection, "Pen Up", job.gcode.penUp);
  job.gcode.penDown = store.ReadText(kSection, "Pen Down", job.gcode.penDown);
  ReadNumber(store, "Feed", job.gcode.feed, 0.001, 1e6);
  ReadNumber(store, "Plunge Feed", job.gcode.plungeFeed, 0.0, 1e6);
  ReadNumber(store, "Dwell", job.gcode.dwellMs, 0.0, 600000.0);
  ReadChoice(store, "Inches", job.gcode.inches, 2);
  ReadChoice(store, "Return Home", job.gcode.returnHome, 2);
  // HPGL has no key of its own; the one Return Home choice drives both formats.
  job.hpgl.returnHome = job.gcode.returnHome;
  return job;
}

void SaveTextJob(SettingsStore& store, const TextJob& job) {
  // WrittenNumber writes a point and at most four decimals, so LoadTextJob reads the same text
  // back. A Chord Tolerance of 0.00012 is saved as "0.0001".
  const auto number = [&](std::string_view key, double value) {
    store.Write(kSection, key, WrittenNumber(value));
  };
  number("Height", job.layout.height);
  number("Letter Spacing", job.layout.letterSpacing);
  number("Line Spacing", job.layout.lineSpacing);
  number("Align", static_cast<int>(job.layout.align));
  number("Origin", static_cast<int>(job.layout.origin));
  number("Format", static_cast<int>(job.format));
  // The 1 or 0 written here matches the two-value choice LoadTextJob reads.
  number("Font Order", job.order.order == StrokeOrder::kFont ? 1 : 0);
  number("Arcs", static_cast<int>(job.arcs));
  number("Chord Tolerance", job.chordTolerance);
  number("Stroke Width", job.svg.strokeWidth);
  store.Write(kSection, "Pen Up", job.gcode.penUp);
  store.Write(kSection, "Pen Down", job.gcode.penDown);
  number("Feed", job.gcode.feed);
  number("Plunge Feed", job.gcode.plungeFeed);
  number("Dwell", job.gcode.dwellMs);
  number("Inches", job.gcode.inches ? 1 : 0);
  number("Return Home", job.gcode.returnHome ? 1 : 0);
}

}  // namespace quillane
