/*
 * Checks that a count of days given as text is accepted only as a positive whole number, and that
 * the cutoff lies that many days back.
 */
#include "app/service/system/log_history.h"

#include <gtest/gtest.h>

namespace cv::service::system {
namespace {

TEST(LogHistoryTest, HistoryDays) {
  for (const char* bad : {"", "0", "-3", "x", "1.5", "7d"}) {
    auto days = ParseHistoryDays(bad);
    ASSERT_FALSE(days.ok()) << bad;
    EXPECT_EQ(days.error(), kBadHistoryDays);
  }
  EXPECT_EQ(*ParseHistoryDays("30"), 30);

  auto before = datetime::Datetime::Now();
  auto cutoff = HistoryCutoff(7);
  auto after = datetime::Datetime::Now();  // the two differ only across midnight
  long back = cutoff.DatePart().DaysSinceEpoch();
  EXPECT_TRUE(before.DatePart().DaysSinceEpoch() - back == 7 || after.DatePart().DaysSinceEpoch() - back == 7);
  // Two billion days reach back past year 1, so the cutoff stops at the earliest date.
  EXPECT_EQ(HistoryCutoff(2000000000).Format(), "0001-01-01 00:00:00");
}

}  // namespace
}  // namespace cv::service::system
