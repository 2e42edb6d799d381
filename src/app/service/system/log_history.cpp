#include "app/service/system/log_history.h"

#include <charconv>

namespace cv::service::system {

Result<int> ParseHistoryDays(std::string_view text) {
  int days = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || days < 1)
    return Status::Error(kBadHistoryDays);
  return days;
}

datetime::Datetime HistoryCutoff(int days) {
  auto now = datetime::Datetime::Now();
  auto day = datetime::Date::FromDaysSinceEpoch(now.DatePart().DaysSinceEpoch() - days);
  auto cutoff = datetime::Datetime::FromFields(day.Year(), day.Month(), day.Day(), now.Hour(), now.Minute(), now.Second());
  // Beyond the first representable day nothing is older: keep every row.
  return cutoff ? *cutoff : *datetime::Datetime::FromFields(1, 1, 1, 0, 0, 0);
}

}  // namespace cv::service::system
