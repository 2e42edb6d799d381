/*
 * Checks the number of days of log history to keep and turns it into the moment that bounds a
 * deletion.
 */
#include "app/service/system/log_history.h"

#include <charconv>

namespace cv::service::system {

Result<int> ParseHistoryDays(std::string_view text) {
  int days = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
  // The end test refuses trailing text such as "7d"; a number too large for int is refused through
  // ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || days < 1)
    return Status::Error(kBadHistoryDays);
  return days;
}

datetime::Datetime HistoryCutoff(int days) {
  auto now = datetime::Datetime::Now();
  const long target = now.DatePart().DaysSinceEpoch() - days;
  // Beyond the first representable day nothing is older: keep every row.
  if (target < datetime::Date::FromYmd(1, 1, 1)->DaysSinceEpoch())
    return *datetime::Datetime::FromFields(1, 1, 1, 0, 0, 0);
  auto day = datetime::Date::FromDaysSinceEpoch(target);
  // Only the date moves: 7 days back from the 10th at 14:05:09 is the 3rd at 14:05:09.
  return *datetime::Datetime::FromFields(day.Year(), day.Month(), day.Day(), now.Hour(), now.Minute(), now.Second());
}

}  // namespace cv::service::system
