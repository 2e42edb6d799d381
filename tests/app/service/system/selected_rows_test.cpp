/*
 * Checks the small parsers behind list pages: selected ids, sort order and the days of log history
 * to keep. Text from a request is either turned into a known value or replaced by a default,
 * except for the day count, which reports an error.
 */
#include "app/service/system/selected_rows.h"

#include <gtest/gtest.h>

#include "app/service/system/list_order.h"
#include "app/service/system/log_history.h"

namespace cv::service::system {
namespace {

TEST(SelectedRowsTest, ParseIdsKeepsWholeNumbersOnly) {
  // Spaces around an item are trimmed; x, the empty item and 1.5 are dropped, and a negative
  // number is kept.
  EXPECT_EQ(parseIds(" 3 , x,5,,1.5, -2"), (std::vector<int64_t>{3, 5, -2}));
  EXPECT_TRUE(parseIds("x,y").empty());
  EXPECT_TRUE(parseIds("").empty());
}

TEST(SelectedRowsTest, OrderRuleAndWhitelistedColumns) {
  // Only the exact lower-case words asc and ascending give ASC; even upper-case ASC falls back to
  // DESC.
  for (auto [isAsc, rule] : {std::pair{"asc", "ASC"}, {"ascending", "ASC"}, {"as", "DESC"}, {"desc", "DESC"},
                             {"descending", "DESC"}, {"", "DESC"}, {"ASC", "DESC"}})
    EXPECT_EQ(OrderRuleOf(isAsc), rule) << isAsc;

  dto::system::SortedPageRequest request;
  // A request without an order gets the given column and DESC.
  FixOrder(request, "operTime");
  EXPECT_EQ(request.OrderByColumn, "operTime");
  EXPECT_EQ(request.OrderRule, "DESC");
  const std::vector<std::string_view> allowed{"oper_id", "oper_name", "oper_time"};
  // A camel-case key is matched to its column, so operName becomes oper_name. A key that matches
  // no allowed column gives the default, oper_time, and its text never reaches the clause.
  for (auto [key, clause] : {std::pair{"operName", "oper_name DESC"},
                             {"oper_id", "oper_id DESC"},
                             {"OperName", "oper_time DESC"},
                             {"oper_time; DROP TABLE sys_oper_log", "oper_time DESC"},
                             {"title", "oper_time DESC"}}) {
    request.OrderByColumn = key;
    EXPECT_EQ(OrderClause(request, allowed, "oper_time"), clause) << key;
  }
  request.OrderByColumn = "operName";
  request.OrderRule = "ASC; DELETE FROM sys_oper_log";
  // A rule that is not a known word is replaced by DESC, while the valid column is kept.
  EXPECT_EQ(OrderClause(request, allowed, "oper_time"), "oper_name DESC");
}

TEST(SelectedRowsTest, HistoryDays) {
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
  // A count too large for the calendar gives its first day instead of overflowing.
  EXPECT_EQ(HistoryCutoff(2000000000).Format(), "0001-01-01 00:00:00");
}

}  // namespace
}  // namespace cv::service::system
