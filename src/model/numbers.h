// The number reader and the locale-independent formatters shared by the character file, the
// clipboard, the settings, the command line and the status texts. "." is always the decimal point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

// Picture patterns the program formats with ("#" optional digit, "0" required digit).
inline constexpr std::string_view kWidthPattern = "##0.000";
inline constexpr std::string_view kCoordinatePattern = "###0.0##";

struct ScannedNumber {
  double value = 0.0;
  bool found = false;       // a run of number characters was found (and the position moved)
  bool outOfRange = false;  // the run's value does not fit a double; value is then 0
};

// Finds the next run of "0"-"9", "+", "-", "." at or after the 1-based `position` and reads the
// longest leading decimal number of it ("1.2.3" reads 1.2, "--5" reads 0). On success `position`
// moves to the first character after the run; with no run it stays where it was.
ScannedNumber ScanNumber(std::string_view text, std::size_t& position);

// ScanNumber's value alone.
double ReadNumber(std::string_view text, std::size_t& position);

// The value of a whole run of number characters (the number syntax, without the search).
ScannedNumber ParseNumberRun(std::string_view run);

// Formats with a picture pattern, rounding half away from zero on the value's 15 significant
// digits, so that 0.0625 gives "0.063" and 1.0005 gives "1.001". The empty pattern gives the
// shortest general form. "0.0" becomes "0" and a trailing "." is dropped.
std::string FormatNumber(double value, std::string_view pattern);

// At most three decimals, trailing zeros dropped, no decimal point for a whole number.
std::string FormatCoordinate(double value);

// FormatCoordinate appended to `out`, for writers that format many coordinates.
void AppendCoordinate(std::string& out, double value);

// FormatCoordinate written at `out` for the values nearly every file holds (magnitude below 1e9,
// not within rounding noise of a tie); answers the end, or null, having written nothing, for the
// others, which AppendCoordinate handles. `out` needs kQuickCoordinateRoom bytes.
inline constexpr std::size_t kQuickCoordinateRoom = 16;
char* WriteCoordinateQuickly(char* out, double value);

}  // namespace quillane
