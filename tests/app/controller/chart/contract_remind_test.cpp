/*
 * Checks the contractRemind report, which picks contracts whose start or end date falls in a
 * window that opens today. The tests go through the list route for windows, paging and row
 * contents, then through the export route for the spreadsheet rows. Expected dates come from Day
 * at run time, because the window moves with the current date.
 */
#include <gtest/gtest.h>

#include "app/controller/chart/report_fixture.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// Contract 1 starts and ends today, 2 started yesterday and ends in 7 days, 3 starts and
// ends in 8 days, 4 has no dates.
class ContractRemindTest : public ReportTest {};

TEST_F(ContractRemindTest, WindowsRunFromTodayToTheNthDayInclusive) {
  // A remindDays of 0 or less acts as the default of 7. That is why contract 2, which ends on day
  // 7, appears for 0 and -3 but drops out at 6.
  struct Case {
    std::string query;
    // Order matters here. A selections value other than all turns paging off even if it holds no
    // number: with pageSize=1, x returns three rows but all returns one.
    std::vector<json> ids;
    // Counts the matches before paging, so page 9 has no rows but still a total of 3. Chosen
    // contract 4 has no dates and is not counted.
    int total;
  } cases[] = {
      {"", {1}, 1},  // starting, 7 days
      {"remindType=starting&remindDays=8", {1, 3}, 2},
      {"remindType=ending", {1, 2}, 2},  // ends today: in; on day 8: out
      {"remindType=ending&remindDays=0", {1, 2}, 2},
      {"remindType=ending&remindDays=-3", {1, 2}, 2},
      {"remindType=ending&remindDays=6", {1}, 1},
      {"remindType=ending&remindDays=30", {1, 2, 3}, 3},
      {"remindType=ENDING&remindDays=30", {1, 3}, 2},  // any other type looks at the start
      {"remindType=expiring", {1, 2}, 2},
      {"remindType=ending&remindDays=30&pageNum=2&pageSize=1", {2}, 3},
      {"remindType=expiring&remindDays=30&pageNum=2&pageSize=2", {3}, 3},
      {"remindType=expiring&remindDays=30&pageNum=9&pageSize=2", {}, 3},
      {"remindType=expiring&pageSize=0", {}, 2},
      // Chosen contracts: those in the window, unpaged, counted as read.
      {"remindType=ending&remindDays=30&selections=3,1,4&pageSize=1", {1, 3}, 2},
      {"remindType=expiring&remindDays=30&selections=3,%202&pageSize=1", {2, 3}, 2},
      {"remindType=ending&remindDays=30&selections=x&pageSize=1", {1, 2, 3}, 3},
      {"remindType=ending&remindDays=30&selections=all&pageSize=1", {1}, 3},
      {"remindType=ending&remindDays=99999999999", {1, 2, 3}, 3},
  };
  for (const auto& c : cases) {
    // Cases that set no pageSize get a first page of ten, enough for all the contracts.
    auto query = c.query.find("pageSize") == std::string::npos ? c.query + "&pageNum=1&pageSize=10" : c.query;
    auto reply = List("contractRemind", query);
    EXPECT_EQ(reply["code"], 200) << c.query << reply;
    EXPECT_EQ(Column(reply), c.ids) << c.query;
    EXPECT_EQ(reply["total"], c.total) << c.query;
  }
  // Text that is not a number is refused, while a huge number above is accepted as a very wide
  // window.
  EXPECT_EQ(List("contractRemind", "remindDays=x")["code"], 500);
}

TEST_F(ContractRemindTest, RowsOfEachKindWithSnakeCaseKeys) {
  auto starting = List("contractRemind", "remindType=starting&pageNum=1&pageSize=1")["rows"][0];
  // This kind leaves the received and remaining amounts at 0, although contract 1 has been paid in
  // full.
  EXPECT_EQ(starting, json::parse(R"({"id":1,"htbh":"HT-2024-0001","htmc":"办公楼租赁","start_date":")" + Day(0) +
                                  R"(","end_date":")" + Day(0) + R"(","htfl":"租赁","sfklx":"收款","htje":"1500",
      "money_type":"人民币","jsfs":"转账","htqdrq":null,"htzt":"执行中","ysyfje":"0","wswfje":"0"})"));
  auto expiring = List("contractRemind", "remindType=expiring&pageNum=1&pageSize=10")["rows"];
  ASSERT_EQ(expiring.size(), 2u);
  // This kind fills in the amounts, 3000.5 - 1499.99 = 1500.51, but leaves the start date,
  // settlement method and status unset.
  EXPECT_EQ(expiring[1], json::parse(R"({"id":2,"htbh":"HT-2024","htmc":"设备采购","start_date":null,"end_date":")" +
                                     Day(7) + R"(","htfl":"采购","sfklx":"收款","htje":"3000.5","money_type":"人民币",
      "jsfs":"","htqdrq":null,"htzt":"","ysyfje":"1499.99","wswfje":"1500.51"})"));
  // Fully received: still listed, nothing left.
  EXPECT_EQ(expiring[0]["ysyfje"], "1500");
  EXPECT_EQ(expiring[0]["wswfje"], "0");
}

TEST_F(ContractRemindTest, ExportsOfEachKind) {
  auto starting = ExportRows("contractRemind", "remindType=ending&remindDays=30");
  // The header and contracts 1, 2 and 3.
  ASSERT_EQ(starting.size(), 4u);
  EXPECT_EQ(starting[0],
            (std::vector<std::string>{"合同编号", "合同名称", "开始日期", "结束日期", "合同分类", "收付类型",
                                      "合同金额", "货币类型", "结算方式", "签订日期", "合同状态"}));
  // Exported amounts are padded to two places, where the list gives 3000.5.
  EXPECT_EQ(starting[2], (std::vector<std::string>{"HT-2024", "设备采购", Day(-1), Day(7), "采购", "收款", "3000.50",
                                                   "人民币", "转账", "", "执行中"}));
  auto expiring = ExportRows("contractRemind", "remindType=expiring&isCurrent=true&pageNum=1&pageSize=1");
  // isCurrent=true limits the export to the page: a header and one contract.
  ASSERT_EQ(expiring.size(), 2u);
  EXPECT_EQ(expiring[0], (std::vector<std::string>{"合同编号", "合同名称", "合同结束日期", "收付类型", "合同金额",
                                                   "货币类型", "已收(已付)金额", "未收(未付)金额", "合同分类"}));
  EXPECT_EQ(expiring[1], (std::vector<std::string>{"HT-2024-0001", "办公楼租赁", Day(0), "收款", "1500.00", "人民币",
                                                   "1500.00", "0.00", "租赁"}));
  // The page's keys do not cut chosen contracts.
  EXPECT_EQ(ExportRows("contractRemind", "remindType=expiring&isCurrent=true&pageSize=1&selections=1,2").size(), 3u);
  // Contract 3 ends on day 8, outside the default window, so choosing it does not bring it in.
  // Parsing without exceptions turns a spreadsheet body into a failed comparison instead of a
  // throw.
  auto none = json::parse(Export("contractRemind", "remindType=ending&selections=3").body, nullptr, false);
  EXPECT_EQ(none, json({{"code", 500}, {"msg", "没有可导出的合同提醒数据！"}}));
}

}  // namespace
}  // namespace cv::testing
