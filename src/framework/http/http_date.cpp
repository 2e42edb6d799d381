/*
 * Converts between seconds since 1970 and the GMT text of HTTP headers, with both directions
 * sharing one table of month names.
 */
#include "framework/http/http_date.h"

#include <array>
#include <cstdio>

namespace cv::http {

namespace {

// Indexed by tm_wday, where 0 is Sunday.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string FormatHttpDate(std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The text takes 29 characters and a NUL for a four-digit year.
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday].data(), utc.tm_mday,
                kMonths[utc.tm_mon].data(), utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
  std::string copy(text);
  char day[4] = {}, month[4] = {};
  std::tm utc{};
  int consumed = 0;
  // %n is not counted among the seven and stays 0 unless "GMT" matched, so the length test rejects
  // a missing zone and trailing text.
  if (std::sscanf(copy.c_str(), "%3[A-Za-z], %2d %3s %4d %2d:%2d:%2d GMT%n", day, &utc.tm_mday, month, &utc.tm_year,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 7 ||
      static_cast<size_t>(consumed) != copy.size())
    return std::nullopt;
  utc.tm_mon = -1;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (kMonths[i] == month) utc.tm_mon = static_cast<int>(i);
  if (utc.tm_mon < 0 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 || utc.tm_sec > 60)
    return std::nullopt;
  // tm_year counts from 1900, so 1994 becomes 94.
  utc.tm_year -= 1900;
  return timegm(&utc);
}

}  // namespace cv::http
