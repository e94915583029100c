// Number reading and picture formatting, including under a "," decimal locale.
#include "model/numbers.h"

#include "model/character_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quillane {
namespace {

// One row of the table below: the text, the 1-based position the scan starts from, the value
// expected, the position after the call, and the two flags the scan reports.
struct ReadCase {
  const char* text;
  std::size_t from;
  double value;
  std::size_t next;  // position after the call; unchanged when no number is found
  bool found;
  bool outOfRange;
};

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheLongestLeadingNumberOfTheNextRun) {
  const ReadCase& c = GetParam();
  std::size_t position = c.from;
  // ScanNumber takes the position by reference and moves it past the whole run it read, not just
  // past the part that formed the number.
  const ScannedNumber n = ScanNumber(c.text, position);
  EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
  EXPECT_EQ(position, c.next) << c.text;
  EXPECT_EQ(n.found, c.found) << c.text;
  EXPECT_EQ(n.outOfRange, c.outOfRange) << c.text;
}

// Positions are 1-based, and the position after the call is one past the run, so "1.5" from 1 ends
// at 4. From 1 in "S5,21 L5,0" the 'S' is skipped and 5 is read up to the comma at 3. From that
// comma, 21 is read up to the space at 6. A run of sign, digit and point characters counts as
// found even when no number leads it: "--5" and "+." give 0, and "1.2.3" gives 1.2 yet ends at 6.
// 'e' and ',' end a run.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadNumberTest,
    testing::Values(ReadCase{"1.5", 1, 1.5, 4, true, false}, ReadCase{"-2", 1, -2, 3, true, false},
                    ReadCase{".5", 1, 0.5, 3, true, false}, ReadCase{"+3.", 1, 3, 4, true, false},
                    ReadCase{"S5,21 L5,0", 1, 5, 3, true, false},
                    ReadCase{"S5,21 L5,0", 3, 21, 6, true, false},
                    ReadCase{"abc", 1, 0, 1, false, false},
                    ReadCase{"x 12", 5, 0, 5, false, false},  // past the end
                    ReadCase{"1.2.3", 1, 1.2, 6, true, false},
                    ReadCase{"--5", 1, 0, 4, true, false}, ReadCase{"+.", 1, 0, 3, true, false},
                    ReadCase{"5-3", 1, 5, 4, true, false},
                    ReadCase{"1e5", 1, 1, 2, true, false},      // no exponents
                    ReadCase{"1,000", 1, 1, 2, true, false}));  // no thousands separators

// Overflow and underflow differ: 400 nines exceed a double, so the run is out of range with value
// 0, while 400 zeros after the point underflow to 0 and are not flagged.
TEST(ReadNumberTest, HugeRunsAreOutOfRangeButTinyOnesAreZero) {
  const std::string huge(400, '9');
  std::size_t position = 1;
  ScannedNumber n = ScanNumber(huge, position);
  EXPECT_TRUE(n.outOfRange);
  EXPECT_EQ(n.value, 0.0);
  // The position still moves one past the run, 401 here, so a caller can go on after an
  // out-of-range number.
  EXPECT_EQ(position, huge.size() + 1);

  const std::string tiny = "0." + std::string(400, '0') + "1";
  position = 1;
  n = ScanNumber(tiny, position);
  EXPECT_FALSE(n.outOfRange);
  EXPECT_EQ(n.value, 0.0);

  // Many digits that still fit read normally.
  const std::string long_ok = "1" + std::string(300, '0');
  position = 1;
  n = ScanNumber(long_ok, position);
  EXPECT_FALSE(n.outOfRange);
  // 1 followed by 300 zeros is 1e300, below the double maximum near 1.8e308, so digit count alone
  // does not make a run out of range.
  EXPECT_DOUBLE_EQ(n.value, 1e300);
}

// A value, the picture pattern it is formatted with, and the exact text expected.
struct FormatCase {
  double value;
  const char* pattern;
  const char* text;
};

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, FormatsWithThePicture) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    testing::Values(
        // widths
        FormatCase{0, "##0.000", "0.000"}, FormatCase{12.3456, "##0.000", "12.346"},
        FormatCase{123.45, "##0.000", "123.450"}, FormatCase{-7.5, "##0.000", "-7.500"},
        FormatCase{1234.5, "##0.000", "1234.500"},
        // settings and status texts
        FormatCase{0.0625, "###0.0##", "0.063"}, FormatCase{2, "###0.0##", "2.0"},
        FormatCase{0, "###0.0##", "0"}, FormatCase{1.0005, "###0.0##", "1.001"},
        FormatCase{-0.0004, "###0.0##", "0"}, FormatCase{0.9999, "###0.0##", "1.0"},
        FormatCase{-2.25, "##0.0##", "-2.25"}, FormatCase{3, "###0.000", "3.000"},
        FormatCase{0.5, "###0.000", "0.500"},
        // the empty pattern: the shortest general form
        FormatCase{2.5, "", "2.5"}, FormatCase{0.1 + 0.2, "", "0.3"}, FormatCase{10, "", "10"},
        FormatCase{-0.0, "", "0"}));

struct CoordinateCase {
  double value;
  const char* text;
};

class FormatCoordinateTest : public testing::TestWithParam<CoordinateCase> {};

TEST_P(FormatCoordinateTest, DropsTrailingZerosAndTheDecimalPointOfWholeNumbers) {
  EXPECT_EQ(FormatCoordinate(GetParam().value), GetParam().text);
}

// Coordinates round to three decimals and then lose their trailing zeros: 1.23456 gives "1.235",
// and 0.9996 rounds up to 1.000, which prints as "1".
INSTANTIATE_TEST_SUITE_P(Table, FormatCoordinateTest,
                         testing::Values(CoordinateCase{2, "2"}, CoordinateCase{2.5, "2.5"},
                                         CoordinateCase{1.23456, "1.235"},
                                         CoordinateCase{0.0004, "0"}, CoordinateCase{-3, "-3"},
                                         CoordinateCase{-0.125, "-0.125"}, CoordinateCase{21, "21"},
                                         CoordinateCase{10.1, "10.1"},
                                         CoordinateCase{0.9996, "1"}));

// Switches the C locale to one with a "," decimal separator for the scope, when one is installed.
class CommaLocale {
 public:
  // LOCPATH points the C library at the test's own locale folder. The first name that both loads
  // and uses ',' as its decimal point is kept. If none qualifies, the locale goes back to "C" and
  // the test skips.
  CommaLocale() {
    setenv("LOCPATH", QUILLANE_TEST_LOCALE_DIR, 1);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
      // setlocale returns null for a locale that is not installed, so localeconv is only read once
      // a locale has loaded.
      if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, "C");
  }
  // Restoring "C" here means the tests that follow run with '.' whatever this test chose.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

TEST(NumberLocaleTest, CommaLocaleChangesNothing) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a ',' decimal separator is installed";
  EXPECT_EQ(FormatNumber(12.3456, kWidthPattern), "12.346");
  EXPECT_EQ(FormatNumber(2.5, ""), "2.5");
  EXPECT_EQ(FormatCoordinate(1.5), "1.5");
  std::size_t position = 1;
  // The point still reads as the decimal separator, and the comma ends the number at 1.5.
  EXPECT_DOUBLE_EQ(ReadNumber("1.5,2", position), 1.5);

  // A character line written and read back in this locale is the same as in any other.
  const EntityList entities = {MakeLine({0.5, 1.25}, {10.125, 21}, 1)};
  // Character code 65 is written as hex 41, the width uses three decimals, and the S and L
  // coordinates drop their trailing zeros. Under the comma locale, none of these may pick up a
  // ','.
  const std::string line = FormatCharacterLine(65, 10.5, entities);
  EXPECT_EQ(line, "NCHR_41 10.500; S0.5,1.25 L10.125,21");
  // substr(7) drops the seven characters "NCHR_41", so DefinitionToGeometry gets the width and the
  // entities only.
  const CharacterRead back = DefinitionToGeometry(line.substr(7));
  EXPECT_EQ(back.character.width, 10.5);
  EXPECT_EQ(back.character.entities, entities);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// The quick rounding path must agree with rounding the value's 15 significant digits, including
// right next to ties, for every pattern the program uses.
TEST(FormatNumberTest, AgreesWithDigitRoundingAcrossManyValues) {
  for (const char* pattern : {"##0.000", "###0.0##", "##0.0##", "###0.000"}) {
    // Values run from -30 to 30 in steps of 0.007 thousandths apart. Each is nudged onto, just
    // under or just over the half-thousandth tie.
    for (long long thousandths = -30000; thousandths <= 30000; thousandths += 7) {
      for (double nudge : {0.0, 0.5, 0.4999999, 0.5000001, 0.49999999999999, 0.50000000000001}) {
        const double value = (static_cast<double>(thousandths) + nudge) / 1000.0;
        // Reference: half away from zero on the 15-digit decimal form, in integer arithmetic.
        char buf[64];
        // "%.14e" prints 15 significant digits as d.dddddddddddddde±XX, the decimal form that the
        // reference rounds.
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
        long long mantissa = 0;
        for (const char* c = buf; *c && *c != 'e'; ++c)
          if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
        // The 15 digits form M, so value = M × 10^(e − 14), and in thousandths that is M / 10^(11
        // − e). For 12.3456, M = 123456000000000 and e = 1, so shift is 10. Dividing gives 12345
        // with remainder 6000000000; twice that remainder reaches the divisor, so the result
        // rounds to 12346.
        const int shift = 11 - std::atoi(std::strchr(buf, 'e') + 1);  // thousandths = M / 10^shift
        long long divisor = 1;
        for (int i = 0; i < shift; ++i) divisor *= 10;
        // Rounding is done on the magnitude, ties go up, and the sign goes back after, which gives
        // half away from zero.
        long long rounded = mantissa / divisor + (mantissa % divisor * 2 >= divisor ? 1 : 0);
        if (value < 0) rounded = -rounded;
        const std::string text = FormatNumber(value, pattern);
        std::size_t position = 1;
        // The text is read back and compared as whole thousandths, so patterns that drop zeros
        // ("###0.0##") still compare with the reference.
        EXPECT_EQ(std::llround(ReadNumber(text, position) * 1000.0), rounded)
            << value << " " << pattern << " -> " << text;
      }
    }
  }
}

// The quick writer fills a buffer of kQuickCoordinateRoom bytes and returns the end of what it
// wrote, or nullptr to decline.
TEST(WriteCoordinateQuicklyTest, WritesWhatAppendCoordinateWritesOrDeclines) {
  struct Case {
    double value;
    const char* text;  // null: declined, left to the general routine
  };
  // 123456789.9996 carries into the integer part. The declined rows include 1.0005 and 0.0625,
  // which lie at or right by a half-thousandth, plus magnitudes of 1e9 and more, infinity and NaN.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.0004, "0"},
      {-0.0006, "-0.001"},
      {12.5, "12.5"},
      {0.04, "0.04"},
      {-7.0009, "-7.001"},
      {123456789.9996, "123456790"},
      {1.0005, nullptr},
      {0.0625, nullptr},
      {1e9, nullptr},
      {-2e9, nullptr},
      {INFINITY, nullptr},
      {NAN, nullptr},
  };
  for (const Case& c : cases) {
    char buffer[kQuickCoordinateRoom];
    const char* end = WriteCoordinateQuickly(buffer, c.value);
    if (!c.text) {
      EXPECT_EQ(end, nullptr) << c.value;
      continue;
    }
    ASSERT_NE(end, nullptr) << c.value;
    EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), c.text) << c.value;
    // Whenever the quick path accepts a value, its text must equal what FormatCoordinate produces.
    EXPECT_EQ(FormatCoordinate(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

// The short-number reader and the coordinate writer take quick paths; both must agree with the
// general routines on everything a file can hold.
TEST(NumberPathsTest, QuickPathsAgreeWithTheGeneralRoutines) {
  // A fixed seed makes every run test the same 20000 strings.
  std::srand(7);
  for (int i = 0; i < 20000; ++i) {
    // Each string has up to 8 integer digits and up to 7 fraction digits, an optional minus sign
    // and always a point.
    const int intDigits = std::rand() % 9, fracDigits = std::rand() % 8;
    std::string run = std::rand() % 2 ? "-" : "";
    for (int k = 0; k < intDigits; ++k) run += static_cast<char>('0' + std::rand() % 10);
    run += ".";
    for (int k = 0; k < fracDigits; ++k) run += static_cast<char>('0' + std::rand() % 10);
    // A run of only "." or "-." has no digits, so it is skipped.
    if (intDigits + fracDigits == 0) continue;
    // Equality is exact: the reader must produce the very double that strtod gives under the "C"
    // locale.
    EXPECT_EQ(ParseNumberRun(run).value, std::strtod(run.c_str(), nullptr)) << run;

    const double value = ParseNumberRun(run).value;
    std::string viaPicture = FormatNumber(value, kCoordinatePattern);
    // FormatCoordinate drops the point of whole numbers, so the picture's trailing ".0" is cut
    // before comparing (for example "2.0" becomes "2").
    if (viaPicture.ends_with(".0")) viaPicture.resize(viaPicture.size() - 2);
    EXPECT_EQ(FormatCoordinate(value), viaPicture) << run;
  }
}

}  // namespace
}  // namespace quillane
