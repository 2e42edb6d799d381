/*
 * Splits a serial day number into a calendar date and a time of day. DateFromSerial rounds the
 * serial to the wanted fraction of a second, separates days from seconds, and moves the days onto
 * the 1970 day count that DaysFromCivil and CivilFromDays share. Serials 0 and 60 of the 1900
 * system have no real calendar day and are filled in by hand.
 */
#include "common/excel/date_serial.h"

#include <cmath>

namespace cv::excel {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The term with 153 gives the days before a month, counted from March 1: for April it is (153 *
  // 1 + 2) / 5 = 31.
  const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr double kLastSerial1900 = 2958465;  // 9999-12-31

}  // namespace

std::optional<DateTimeParts> DateFromSerial(double serial, bool date1904, int fraction_digits) {
  // 1904-01-01 is serial 1462 in the 1900 system, so the same last day has a serial 1462 lower
  // here.
  const double last = date1904 ? kLastSerial1900 - 1462 : kLastSerial1900;
  if (!std::isfinite(serial) || serial < 0 || serial >= last + 1) return std::nullopt;

  const double unit = std::pow(10.0, fraction_digits);  // steps per second
  // Rounding before the split lets a carry reach the day: 0.999999 without fraction digits becomes
  // 86400 steps, which is day 1 at 00:00:00, not second 60 of day 0.
  const double steps = std::round(serial * 86400.0 * unit);
  std::int64_t days = static_cast<std::int64_t>(std::floor(steps / (86400.0 * unit)));
  double day_steps = steps - static_cast<double>(days) * 86400.0 * unit;
  std::int64_t seconds = static_cast<std::int64_t>(std::floor(day_steps / unit));

  DateTimeParts parts;
  parts.total_seconds = days * 86400 + seconds;
  parts.fraction = (day_steps - static_cast<double>(seconds) * unit) / unit;
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);

  std::int64_t unix_days;
  if (date1904) {
    unix_days = DaysFromCivil(1904, 1, 1) + days;
  } else if (days == 60) {
    parts.year = 1900, parts.month = 2, parts.day = 29;
    parts.weekday = 3;  // the day that never was falls on a Wednesday, as the programs show
    return parts;
  } else if (days == 0) {
    parts.year = 1900, parts.month = 1, parts.day = 0;
    parts.weekday = 6;
    return parts;
  } else {
    // Before the phantom leap day serials count from 1899-12-31, after it from 1899-12-30.
    unix_days = DaysFromCivil(1899, 12, days < 60 ? 31 : 30) + days;
  }
  CivilFromDays(unix_days, parts.year, parts.month, parts.day);
  // Adding 7 keeps the result from going negative for days before 1970.
  parts.weekday = static_cast<int>(((unix_days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return parts;
}

}  // namespace cv::excel
