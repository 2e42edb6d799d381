/*
 * Checks the text a number format gives for a value, mostly as tables of code, value and expected
 * text run through ExpectAll. Each entry parses its code afresh and formats one number, so entries
 * do not affect one another. The tables go from General through digit patterns, fractions and
 * sections to dates, and the last test sends text instead of numbers.
 */
#include "common/excel/number_format.h"

#include <gtest/gtest.h>

#include "common/excel/general_format.h"

namespace cv::excel {
namespace {

struct Case {
  const char* code;
  double value;
  const char* text;
};

// date1904 moves the start of the day count for the whole table, so the two date systems go in
// separate calls.
void ExpectAll(const std::vector<Case>& cases, bool date1904 = false) {
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Parse(c.code).Format(c.value, date1904), c.text) << c.code << " of " << c.value;
  }
}

TEST(NumberFormatTest, GeneralShowsUpToFifteenSignificantDigits) {
  // These call FormatGeneral directly. Fifteen significant digits hide binary noise, as in
  // 0.30000000000000004 giving 0.3, and large or tiny values change to an exponent: 1e15 is
  // written out while 1e20 is not.
  const std::vector<std::pair<double, const char*>> cases = {
      {0, "0"},
      {-5, "-5"},
      {12345678901, "12345678901"},
      {123456789012345, "123456789012345"},
      {0.30000000000000004, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-1234.5678, "-1234.5678"},
      {2.5e-7, "0.00000025"},
      {1e15, "1000000000000000"},
      {1e20, "1E+20"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {1e-10, "1E-10"},
      {1.23456789012345e-5, "1.23456789012345E-05"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneral(value), text) << value;
  ExpectAll({{"General", 0.1 + 0.2, "0.3"}, {"General\" 元\"", 5, "5 元"}, {"@", 42, "42"}});
}

TEST(NumberFormatTest, NumbersRoundAsDisplayedWithSeparatorsAndPercent) {
  // Rounding follows the decimal text, not the stored binary value: 2.675 is held slightly below
  // that and still gives 2.68. Halves go away from zero, so -2.5 gives -3. A comma after the last
  // digit place divides by 1000, so 1234567 becomes 1234.567 and shows as 1,235.
  ExpectAll({
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", -0.4, "0"},  // no minus on a shown zero
      {"0.00", 2.675, "2.68"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 0.5, "0.50"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", 0, "0.00"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0.00", 999.995, "1,000.00"},
      {"#,##0", 999.5, "1,000"},
      {"#,##0", 123, "123"},
      {"#.##", 0.5, ".5"},
      {"#.##", 5, "5."},
      {".00", 1.5, "1.50"},
      {"0.0#", 1.5, "1.5"},
      {"0.???", 1.5, "1.5  "},
      {"0%", 0.125, "13%"},
      {"0.00%", 0.145, "14.50%"},
      {"000-0000", 1234567, "123-4567"},
      {"00000", 42, "00042"},
      {"#,##0,", 1234567, "1,235"},
      {"0.0,,\"M\"", 12345678, "12.3M"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.00012345, "1.23E-04"},
      {"0.00E+00", 999900, "1.00E+06"},
      {"##0.0E+0", 12345, "12.3E+3"},
      {"# ?/?", 1.5, "1 1/2"},
      {"# ?/?", 2, "2"},
      {"# ?\?/??", 3.14159, "3 14/99"},
      {"# ?/8", 0.375, " 3/8"},
  });
}

TEST(NumberFormatTest, SectionsLiteralsAndCurrencyMarks) {
  // Sections are chosen by sign unless they carry conditions, which are tried in order: 5 fails
  // both >=100 and <0 and takes the last section. A section for negatives writes its own minus, so
  // 0;; shows nothing for -5.
  ExpectAll({
      {"\"¥\"#,##0.00", 1234.5, "¥1,234.50"},
      {"[$¥-804]#,##0.00", 5, "¥5.00"},
      {"#,##0.00;[Red]\\-#,##0.00", -2500.5, "-2,500.50"},
      {"#,##0.00;(#,##0.00)", -2500.5, "(2,500.50)"},
      {"#,##0.00_);(#,##0.00)", 5, "5.00 "},
      {"0;-0;\"零\"", 0, "零"},
      {"0;;", -5, ""},
      {"0.00;@", -1.5, "-1.50"},
      {"\"TRUE\";\"TRUE\";\"FALSE\"", 0, "FALSE"},
      {"[>=100]\"大\";[<0]\"负\";\"小\"", 150, "大"},
      {"[>=100]\"大\";[<0]\"负\";\"小\"", -1, "负"},
      {"[>=100]\"大\";[<0]\"负\";\"小\"", 5, "小"},
      {"0\" 件\"", 3, "3 件"},
      {"*-0", 3, "3"},
  });
}

TEST(NumberFormatTest, DatesAndTimesFromSerials) {
  // A serial is whole days plus a fraction of a day: 0.75 is 18:00, and 1.5 under [h]:mm counts on
  // past a day to 36:00. Rounding the time has to carry into the date, or 45720.999999999 would
  // show midnight on the wrong day.
  ExpectAll({
      {"yyyy-mm-dd", 45720, "2025-03-04"},
      {"yyyy-mm-dd", 1, "1900-01-01"},
      {"yyyy-mm-dd", 59, "1900-02-28"},
      {"yyyy-mm-dd", 60, "1900-02-29"},  // the leap day the 1900 system counts
      {"yyyy-mm-dd", 61, "1900-03-01"},
      {"yyyy-mm-dd", 2958465, "9999-12-31"},
      {"yyyy-mm-dd", -1, "-1"},  // no date: shown as General
      {"YYYY/M/D", 45720, "2025/3/4"},
      {"yy/m/d", 45720, "25/3/4"},
      {"[$-804]yyyy\"年\"m\"月\"d\"日\"", 45720, "2025年3月4日"},
      {"yyyy\\年m\\月d\\日", 45720, "2025年3月4日"},
      {"mmm d, yyyy", 45720, "Mar 4, 2025"},
      {"mmmm mmmmm", 45720, "March M"},
      {"dddd ddd", 45720, "Tuesday Tue"},
      {"yyyy-mm-dd hh:mm:ss", 45657.9999884259, "2024-12-31 23:59:59"},
      {"yyyy-mm-dd hh:mm:ss", 45720.999999999, "2025-03-05 00:00:00"},  // rounds into tomorrow
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"h:mm AM/PM", 0, "12:00 AM"},
      {"h:mm a/p", 0.25, "6:00 a"},
      {"上午/下午h\"时\"mm\"分\"", 0.75, "下午6时00分"},
      {"hh:mm:ss.00", 0.5 + 0.125 / 86400, "12:00:00.13"},
      {"[h]:mm", 1.5, "36:00"},
      {"[mm]:ss", 0.5 / 24, "30:00"},
      {"h:m", 0.5 + 1.0 / 1440, "12:1"},  // m after h: minutes
      {"mm:ss", 65.0 / 86400, "01:05"},   // m before s: minutes
      {"yyyy-m", 45720, "2025-3"},        // m after a year: month
  });
  // The 1904 count starts 1462 days later, so 44258 here is the same day as 45720 above.
  ExpectAll({{"yyyy-mm-dd", 0, "1904-01-01"}, {"yyyy-mm-dd", 44258, "2025-03-04"}}, true);
}

TEST(NumberFormatTest, TextThroughTheTextSection) {
  EXPECT_EQ(NumberFormat::Parse("@").FormatText("abc"), "abc");
  EXPECT_EQ(NumberFormat::Parse("0.00").FormatText("abc"), "abc");
  EXPECT_EQ(NumberFormat::Parse("0;0;0;\"文本：\"@").FormatText("abc"), "文本：abc");
}

}  // namespace
}  // namespace cv::excel
