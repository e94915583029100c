// Number reading and picture formatting, independent of the C and C++ locales: std::from_chars
// and std::to_chars never consult them, so a "," locale cannot change a file.
#include "model/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace quillane {
namespace {

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct Picture {
  int minInteger = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
};

Picture ParsePicture(std::string_view pattern) {
  Picture p;
  const auto dot = pattern.find('.');
  const std::string_view integer = pattern.substr(0, dot);
  p.minInteger = static_cast<int>(std::count(integer.begin(), integer.end(), '0'));
  if (dot != std::string_view::npos) {
    const std::string_view decimals = pattern.substr(dot + 1);
    p.minDecimals = static_cast<int>(std::count(decimals.begin(), decimals.end(), '0'));
    p.maxDecimals =
        p.minDecimals + static_cast<int>(std::count(decimals.begin(), decimals.end(), '#'));
  }
  return p;
}

// The value's digits rounded to 15 significant figures: the precision a user can have meant, so
// that 1.0005 (stored as 1.000499999...) rounds the way it was typed.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros unless the value is 0
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));  // d.dddddddddddddde±xx
  const auto e = s.find('e');
  for (char c : s.substr(0, e))
    if (IsDigit(c)) d.digits.push_back(c);
  d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  if (value == 0.0) d.exponent = 1;
  return d;
}

// Rounds |value| to `decimals` places, half away from zero, giving integer and fraction digits.
void RoundDecimal(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
  // Digits at positions < exponent are integer digits; build a fixed string with enough zeros.
  std::string fixed;  // integer digits followed by exactly `decimals` fraction digits
  int intCount = std::max(d.exponent, 0);
  for (int i = 0; i < intCount; ++i)
    fixed.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  bool roundUp = false;
  for (int k = 0; k <= decimals; ++k) {
    const int index = d.exponent + k;  // digit index of the k-th fraction digit (0-based k)
    const char digit =
        (index >= 0 && index < static_cast<int>(d.digits.size())) ? d.digits[index] : '0';
    if (k < decimals) {
      fixed.push_back(digit);
    } else {
      roundUp = digit >= '5';
    }
  }
  if (roundUp) {
    int i = static_cast<int>(fixed.size()) - 1;
    while (i >= 0 && fixed[i] == '9') fixed[i--] = '0';
    if (i >= 0) {
      ++fixed[i];
    } else {
      fixed.insert(fixed.begin(), '1');
      ++intCount;
    }
  }
  integer = fixed.substr(0, fixed.size() - static_cast<std::size_t>(decimals));
  fraction = fixed.substr(fixed.size() - static_cast<std::size_t>(decimals));
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
}

std::string GeneralForm(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, static_cast<std::size_t>(r.ptr - buf));
  if (s == "-0") s = "0";
  return s;
}

// Rounds with plain arithmetic when the value is far enough from a rounding tie that its 15
// significant digits and its exact binary value round the same way; files hold hundreds of
// thousands of coordinates, and this is the path nearly all of them take.
bool RoundFast(double value, int decimals, std::string& integer, std::string& fraction) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9)) return false;
  const double scaled = std::fabs(value) * kScale[decimals];
  const double fractionPart = scaled - std::floor(scaled);
  if (std::fabs(fractionPart - 0.5) <= scaled * 1e-13 + 1e-12) return false;
  auto units =
      static_cast<long long>(fractionPart > 0.5 ? std::floor(scaled) + 1 : std::floor(scaled));
  char digits[32];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0 || n <= decimals);
  fraction.clear();
  integer.clear();
  for (int i = n - 1; i >= 0; --i) (i >= decimals ? integer : fraction).push_back(digits[i]);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  return true;
}

std::string FormatPicture(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return GeneralForm(value);
  const Picture picture = ParsePicture(pattern);
  std::string integer, fraction;
  if (!RoundFast(value, picture.maxDecimals, integer, fraction))
    RoundDecimal(ToDecimal(value), picture.maxDecimals, integer, fraction);
  const bool negative = std::signbit(value);
  while (static_cast<int>(fraction.size()) > picture.minDecimals && fraction.back() == '0')
    fraction.pop_back();
  while (static_cast<int>(integer.size()) < picture.minInteger)
    integer.insert(integer.begin(), '0');
  const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string text;
  if (negative && !zero) text.push_back('-');  // never write "-0.000"
  text += integer;
  if (pattern.find('.') != std::string_view::npos) text += "." + fraction;
  return text;
}

}  // namespace

ScannedNumber ParseNumberRun(std::string_view run) {
  // Longest leading part of the form [sign] digits [. digits] with at least one digit.
  std::size_t i = 0;
  bool negative = false;
  if (i < run.size() && (run[i] == '+' || run[i] == '-')) negative = run[i++] == '-';
  const std::size_t intStart = i;
  while (i < run.size() && IsDigit(run[i])) ++i;
  const std::size_t intEnd = i;
  std::size_t fracEnd = i;
  if (i < run.size() && run[i] == '.') {
    std::size_t j = i + 1;
    while (j < run.size() && IsDigit(run[j])) ++j;
    fracEnd = j;
  }
  const bool anyDigit = intEnd > intStart || fracEnd > intEnd + 1;
  ScannedNumber result;
  result.found = true;
  if (!anyDigit) return result;

  // Short numbers (all a file normally holds) are an exact integer divided by an exact power of
  // ten, which IEEE division rounds correctly: the same double from_chars would give.
  const std::size_t fracDigits = fracEnd > intEnd ? fracEnd - intEnd - 1 : 0;
  if ((intEnd - intStart) + fracDigits <= 15) {
    static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    long long digits = 0;
    for (std::size_t k = intStart; k < intEnd; ++k) digits = digits * 10 + (run[k] - '0');
    for (std::size_t k = intEnd + 1; k < fracEnd; ++k) digits = digits * 10 + (run[k] - '0');
    const double value = static_cast<double>(digits) / kPow10[fracDigits];
    result.value = negative ? -value : value;
    return result;
  }

  std::string_view body = run.substr(intStart, fracEnd - intStart);
  if (!body.empty() && body.back() == '.') body.remove_suffix(1);
  double value = 0.0;
  const auto [ptr, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports underflow the same way; only a non-zero integer part can overflow.
    const std::string_view integerPart = run.substr(intStart, intEnd - intStart);
    if (integerPart.find_first_not_of('0') != std::string_view::npos) {
      result.outOfRange = true;
      return result;
    }
    value = 0.0;
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    value = 0.0;
  }
  result.value = negative ? -value : value;
  return result;
}

ScannedNumber ScanNumber(std::string_view text, std::size_t& position) {
  std::size_t i = position == 0 ? 0 : position - 1;
  while (i < text.size() && !IsNumberChar(text[i])) ++i;
  if (i >= text.size()) return {};
  std::size_t end = i;
  while (end < text.size() && IsNumberChar(text[end])) ++end;
  position = end + 1;
  return ParseNumberRun(text.substr(i, end - i));
}

double ReadNumber(std::string_view text, std::size_t& position) {
  return ScanNumber(text, position).value;
}

std::string FormatNumber(double value, std::string_view pattern) {
  std::string text = pattern.empty() ? GeneralForm(value) : FormatPicture(value, pattern);
  if (text == "0.0") return "0";
  if (text.size() > 1 && text.back() == '.') text.pop_back();
  return text;
}

char* WriteCoordinateQuickly(char* out, double value) {
  // RoundFast's test and rounding for three decimals, written straight into the buffer: the
  // character file writes millions of coordinates.
  if (!(std::fabs(value) < 1e9)) return nullptr;
  const double scaled = std::fabs(value) * 1e3;
  const double whole = std::floor(scaled);
  const double fractionPart = scaled - whole;
  if (std::fabs(fractionPart - 0.5) <= scaled * 1e-13 + 1e-12) return nullptr;
  const auto units = static_cast<long long>(fractionPart > 0.5 ? whole + 1 : whole);
  if (std::signbit(value) && units != 0) *out++ = '-';
  out = std::to_chars(out, out + 16, units / 1000).ptr;
  int fraction = static_cast<int>(units % 1000);
  if (fraction != 0) {
    *out++ = '.';
    *out++ = static_cast<char>('0' + fraction / 100);
    fraction %= 100;
    if (fraction != 0) {
      *out++ = static_cast<char>('0' + fraction / 10);
      if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
    }
  }
  return out;
}

void AppendCoordinate(std::string& out, double value) {
  char quick[kQuickCoordinateRoom];
  if (const char* end = WriteCoordinateQuickly(quick, value)) {
    out.append(quick, static_cast<std::size_t>(end - quick));
    return;
  }
  if (!std::isfinite(value)) {
    out += GeneralForm(value);
    return;
  }
  std::string integer, fraction;
  if (!RoundFast(value, 3, integer, fraction)) RoundDecimal(ToDecimal(value), 3, integer, fraction);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (integer.empty()) integer = "0";
  if (std::signbit(value) && (integer != "0" || !fraction.empty())) out += '-';
  out += integer;
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
}

std::string FormatCoordinate(double value) {
  std::string text;
  AppendCoordinate(text, value);
  return text;
}

}  // namespace quillane
