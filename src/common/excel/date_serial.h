#pragma once
// Serial day numbers of workbooks as calendar dates and times.
#include <cstdint>
#include <optional>

namespace cv::excel {

struct DateTimeParts {
  int year = 0, month = 0, day = 0;  // day 0 of January 1900 is serial 0
  int hour = 0, minute = 0, second = 0;
  double fraction = 0;             // of the second, already rounded as asked
  int weekday = 0;                 // 0 = Sunday
  std::int64_t total_seconds = 0;  // the whole serial in seconds, for elapsed times
};

// The date and time of serial. The 1900 system keeps the old leap-year error (serial 60
// is 1900-02-29, serial 61 is 1900-03-01); the 1904 system counts from 1904-01-01.
// The time is rounded to fraction_digits digits of a second. Empty for a serial below 0
// or past 9999-12-31, which no date displays.
std::optional<DateTimeParts> DateFromSerial(double serial, bool date1904, int fraction_digits);

}  // namespace cv::excel
