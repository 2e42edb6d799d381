/*
 * Checks the reports that list single payments, amendments, breaches, claims and executions next
 * to columns of their contracts. Filters, paging and totals are checked through the list route,
 * headers and cell formats through the export route. Expected ids rest on rows that are in place
 * before a test starts, so a change to that data means going through the tables here. One test
 * covers the grouped and reminder reports too and breaks tables at its end to see how read errors
 * are answered.
 */
#include <gtest/gtest.h>

#include "app/controller/chart/report_fixture.h"

namespace cv::testing {
namespace {

using nlohmann::json;

class DetailReportsTest : public ReportTest {};

TEST_F(DetailReportsTest, RowsCarryTheirFieldsAndTheirContractsColumns) {
  auto payments = List("paymentInfo", "pageNum=1&pageSize=10");
  EXPECT_EQ(payments["code"], 200);
  EXPECT_EQ(payments["total"], 7);
  ASSERT_EQ(payments["rows"].size(), 7u);
  // Amounts travel as strings without trailing zeros. An unset text is an empty string but an
  // unset date is null, as xgr and xgrq show.
  EXPECT_EQ(payments["rows"][0], json::parse(R"({"id":1,"htbh":"HT-2024-0001","htmc":"办公楼租赁","htfl":"租赁",
      "htje":"1500","moneyType":"人民币","sfklx":"收款","sfbh":"SF-1","jsfs":"现金","sfrq":"2025-03-01",
      "fpje":"700","sjje":"0.1","remarks":"首付","lrr":"admin","lrrq":"2025-03-01","xgr":"","xgrq":null})"));
  // A record whose contract number names no contract keeps empty contract columns.
  EXPECT_EQ(payments["rows"][4]["htmc"], "");
  // A missing amount reads as the string 0, not as null or an empty string.
  EXPECT_EQ(payments["rows"][4]["htje"], "0");

  auto breach = List("breachInfo", "pageNum=1&pageSize=10")["rows"][0];
  EXPECT_EQ(breach["wyje"], "1234.5");
  // The flag is a JSON boolean, not 0 or 1.
  EXPECT_EQ(breach["htsfgd"], true);
  EXPECT_EQ(breach["wyksrq"], "2025-03-01");
  auto execution = List("executionInfo", "pageNum=1&pageSize=10")["rows"][1];
  EXPECT_EQ(execution["htzt"], "执行中");
  EXPECT_EQ(execution["htsfgd"], false);
  EXPECT_EQ(List("amendmentInfo", "pageNum=1&pageSize=10")["rows"][0]["bgxm"], "金额");
  EXPECT_EQ(List("claimInfo", "pageNum=1&pageSize=10")["rows"][0]["spje"], "0.5");
}

TEST_F(DetailReportsTest, FiltersBoundsFlagsSelectionsAndPages) {
  struct Case {
    // Names the report; the same query keys are reused across reports where they apply.
    const char* key;
    // Text filters match any part, so HT-2024 also finds the payments of HT-2024-0001. Only a
    // seachModle of exactly 2 asks for equality; 02 and a 2 with a leading blank leave the partial
    // match in force.
    std::string query;
    // Amount bounds are inclusive: htje from 1500 to 2000 keeps contracts of exactly 1500 and
    // 2000. In selections, blanks are trimmed and entries that are not numbers are dropped; if
    // none remain, as for x, the filter does not apply.
    std::vector<json> ids;
    // The total ignores the page. Chosen records are still paged here: 1,3,5 on page 2 of size 2
    // gives only 5 with a total of 3. Page 0 is read as page 1, and a pageSize of 0 gives no rows
    // but the full count.
    int total;
  } cases[] = {
      {"paymentInfo", "htbh=HT-2024", {1, 2, 3, 6}, 4},
      {"paymentInfo", "htbh=HT-2024&seachModle=2", {3, 6}, 2},
      {"paymentInfo", "htbh=HT-2024&seachModle=02", {1, 2, 3, 6}, 4},
      {"paymentInfo", "htbh=HT-2024&seachModle=%202", {1, 2, 3, 6}, 4},
      {"paymentInfo", "htmc=%25", {1, 2, 3, 4, 6, 7}, 6},  // "%" skips the record without a contract
      {"paymentInfo", "remarks=" + Q("首付"), {1}, 1},
      {"paymentInfo", "sfrqBegin=2025-03-01&sfrqEnd=2025-04-01", {1, 2, 3}, 3},  // both end days included
      {"paymentInfo", "sfrqEnd=2025-03-31", {1, 2}, 2},
      {"paymentInfo", "sjjeBegin=64.12&sjjeEnd=64.13", {3, 4}, 2},
      {"paymentInfo", "htjeBegin=1500&htjeEnd=2000", {1, 2, 4, 7}, 4},
      {"paymentInfo", "htsfgd=true", {1, 2, 3, 4, 5, 6, 7}, 7},  // no archived flag on payments
      {"paymentInfo", "selections=1,%202,x,,3", {1, 2, 3}, 3},
      {"paymentInfo", "selections=x", {1, 2, 3, 4, 5, 6, 7}, 7},
      {"paymentInfo", "selections=all", {1, 2, 3, 4, 5, 6, 7}, 7},
      {"paymentInfo", "selections=ALL", {1, 2, 3, 4, 5, 6, 7}, 7},
      {"paymentInfo", "selections=1,3,5&pageNum=2&pageSize=2", {5}, 3},
      {"paymentInfo", "pageNum=0&pageSize=2", {1, 2}, 7},
      {"paymentInfo", "pageSize=0", {}, 7},
      {"paymentInfo", "htbh=nothing", {}, 0},
      {"amendmentInfo", "bgrqEnd=2025-03-31", {1, 2}, 2},
      {"amendmentInfo", "bgrqBegin=2025-03-31&bgrqEnd=2025-03-31", {2}, 1},
      {"amendmentInfo", "htsfgd=true", {1}, 1},
      {"amendmentInfo", "htsfgd=false", {2, 3}, 2},
      {"amendmentInfo", "htfl=" + Q("采购") + "&seachModle=2", {2}, 1},
      {"amendmentInfo", "htfl=" + Q("采购"), {2, 3}, 2},
      {"amendmentInfo", "remarks=" + Q("加价"), {1}, 1},
      {"breachInfo", "wyjeBegin=1234.5", {1}, 1},
      {"breachInfo", "wyjeEnd=99", {2}, 1},
      {"breachInfo", "wyksrqEnd=2025-03-01&htsfgd=1", {1}, 1},
      {"breachInfo", "dfdsr=" + Q("丙"), {2}, 1},
      {"claimInfo", "sprqBegin=2025-03-31", {2}, 1},
      {"claimInfo", "spjeBegin=1&htsfgd=false", {2}, 1},
      {"claimInfo", "spyy=" + Q("延期"), {1}, 1},
      {"executionInfo", "zxrqEnd=2025-03-01", {1}, 1},
      {"executionInfo", "htjeBegin=3000.5", {2}, 1},
      {"executionInfo", "htjf=" + Q("甲") + "&zxjd=100", {2}, 1},
      {"executionInfo", "selections=2&htsfgd=false", {2}, 1},
  };
  for (const auto& c : cases) {
    // Ten rows hold all seven payments, so unless a case sets its own page the ids show the
    // complete match.
    auto reply =
        List(c.key, c.query.find("pageSize") == std::string::npos ? c.query + "&pageNum=1&pageSize=10" : c.query);
    EXPECT_EQ(reply["code"], 200) << c.key << "?" << c.query << reply;
    // A query without a match must still answer an array, not null.
    EXPECT_TRUE(reply["rows"].is_array()) << c.key << "?" << c.query;
    EXPECT_EQ(Column(reply), c.ids) << c.key << "?" << c.query;
    EXPECT_EQ(reply["total"], c.total) << c.key << "?" << c.query;
  }
}

// Built on ReportTest directly because it reaches beyond the detail reports. The loop has to come
// first, since the later steps damage the tables.
TEST_F(ReportTest, BindingAndReadErrorsOfEveryReportAnswerCode500) {
  for (const char* key : {"paymentInfo", "amendmentInfo", "breachInfo", "claimInfo", "executionInfo", "paymentSum",
                          "partnerSum", "salespersonSum", "contractRemind"}) {
    auto bad = List(key, "pageNum=x");
    EXPECT_EQ(bad["code"], 500) << key;
    // The message has to name the parameter that could not be read.
    EXPECT_NE(bad["msg"].get<std::string>().find("pageNum"), std::string::npos) << bad;
    // Even reports that do not filter by this flag refuse a bad value, because the whole query is
    // read before it is used.
    EXPECT_EQ(List(key, "htsfgd=maybe")["code"], 500) << key;
    // Exports take their parameters from a form body, so the same refusals are checked on that
    // path.
    EXPECT_EQ(CallJson("POST", std::string("/api/chart/") + key + "/export", "isCurrent=yes",
                       {{"Content-Type", "application/x-www-form-urlencoded"}})["code"],
              500);
    // A fraction is no page size; it is refused rather than cut to 1.
    EXPECT_EQ(CallJson("POST", std::string("/api/chart/") + key + "/export", "pageSize=1.5",
                       {{"Content-Type", "application/x-www-form-urlencoded"}})["code"],
              500);
  }
  Exec("DROP TABLE contract_claim");
  auto failed = List("claimInfo", "pageNum=1&pageSize=10");
  EXPECT_EQ(failed["code"], 500);
  EXPECT_NE(failed["msg"].get<std::string>().find("contract_claim"), std::string::npos) << failed;
  // A failed export answers JSON in place of a spreadsheet, with the database's message inside.
  auto exportFailed = json::parse(Export("claimInfo", "").body, nullptr, false);
  EXPECT_EQ(exportFailed["code"], 500);
  EXPECT_NE(exportFailed["msg"].get<std::string>().find("contract_claim"), std::string::npos) << exportFailed;
  // A grouped report, whose total rides on its page.
  Exec("ALTER TABLE payment_history RENAME COLUMN sjje TO gone");
  auto sums = List("partnerSum", "pageNum=1&pageSize=10");
  EXPECT_EQ(sums["code"], 500);
  // The read error must come through instead of an empty page with a total of 0.
  EXPECT_NE(sums["msg"].get<std::string>().find("sjje"), std::string::npos) << sums;
}

TEST_F(DetailReportsTest, ExportsWriteTheirColumnsWithAmountsAtTwoPlaces) {
  // first is the row below the header. It pins the two-place amounts, such as 0.10 for the payment
  // that the list gives as 0.1.
  struct Case {
    const char* key;
    std::vector<std::string> header;
    std::vector<std::string> first;
  } cases[] = {
      {"paymentInfo",
       {"合同编号", "合同名称", "合同分类", "合同金额", "货币类型", "收付类型", "收付编号", "结算方式", "收付日期",
        "发票金额", "实际金额", "备注", "录入人", "录入日期", "修改人", "修改日期"},
       {"HT-2024-0001", "办公楼租赁", "租赁", "1500.00", "人民币", "收款", "SF-1", "现金", "2025-03-01", "700.00",
        "0.10", "首付", "admin", "2025-03-01", "", ""}},
      {"amendmentInfo",
       {"合同编号", "合同名称", "合同金额", "变更编号", "变更日期", "变更项目", "变更前", "变更后", "变更说明",
        "申请人", "申请日期", "批准人", "批准日期", "备注", "录入人", "录入日期", "修改人", "修改日期"},
       {"HT-2024-0001", "办公楼租赁", "1500.00", "BG-1", "2025-03-01", "金额", "", "", "", "张三", "", "", "", "加价",
        "", "", "", ""}},
      {"breachInfo",
       {"合同编号", "合同名称", "合同金额", "违约编号", "对方当事人", "合同阶段", "违约金额", "违约原因", "处理程序",
        "处理结果", "违约开始时间", "违约结束时间", "备注", "录入人", "录入日期", "修改人", "修改日期"},
       {"HT-2024-0001", "办公楼租赁", "1500.00", "WY-1", "乙公司", "", "1234.50", "", "", "", "2025-03-01", "", "", "",
        "", "", ""}},
      {"claimInfo",
       {"合同编号", "合同名称", "合同金额", "索赔编号", "索赔日期", "索赔依据", "索赔方式", "索赔金额", "索赔原因",
        "备注", "录入人", "录入日期", "修改人", "修改日期"},
       {"HT-2024-0001", "办公楼租赁", "1500.00", "SP-1", "2025-03-01", "", "", "0.50", "延期", "", "", "", "", ""}},
      {"executionInfo",
       {"合同编号", "合同名称", "合同分类", "合同金额", "合同状态", "执行日期", "执行进度", "执行责任人",
        "执行情况说明", "录入人", "录入日期", "修改人", "修改日期"},
       {"HT-2024-0001", "办公楼租赁", "租赁", "1500.00", "执行中", "2025-03-01", "50%", "王五", "进场", "", "", "",
        ""}},
  };
  for (const auto& c : cases) {
    auto rows = ExportRows(c.key, "selections=all");
    // Stops here if there is no data row, since rows[1] is used below.
    ASSERT_GE(rows.size(), 2u) << c.key;
    // The header is compared at its full length, so it also shows a column too many or too few.
    EXPECT_EQ(rows[0], c.header) << c.key;
    rows[1].resize(c.first.size());  // the reader drops trailing empty cells
    EXPECT_EQ(rows[1], c.first) << c.key;
  }
  // The orphan payment's amount of nothing shows as 0.00.
  auto payments = ExportRows("paymentInfo", "htbh=NO-SUCH");
  // The header and one record. The filter works on the payment's own contract number, so it finds
  // a payment that has no contract.
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[1][3], "0.00");
}

TEST_F(DetailReportsTest, ExportsThePageOnlyWhenAskedAndRefusesAnEmptyResult) {
  // The header plus the two payments of page 2.
  EXPECT_EQ(ExportRows("paymentInfo", "isCurrent=true&pageNum=2&pageSize=2").size(), 3u);
  // The page keys are ignored when isCurrent is false: the header plus all seven payments.
  EXPECT_EQ(ExportRows("paymentInfo", "isCurrent=false&pageNum=2&pageSize=2").size(), 8u);
  auto chosen = ExportRows("paymentInfo", "selections=2,5&isCurrent=false");
  ASSERT_EQ(chosen.size(), 3u);
  // Row 2 is payment 5, the one whose number names no contract.
  EXPECT_EQ(chosen[2][0], "NO-SUCH");
  struct Case {
    const char* key;
    const char* msg;
  } cases[] = {{"paymentInfo", "没有可导出的合同收付款明细数据！"},
               {"amendmentInfo", "没有可导出的合同变更情况数据！"},
               {"breachInfo", "没有可导出的合同违约情况数据！"},
               {"claimInfo", "没有可导出的合同索赔情况数据！"},
               {"executionInfo", "没有可导出的合同执行情况数据！"}};
  for (const auto& c : cases) {
    auto reply = Export(c.key, "htbh=nothing");
    // Without this header the browser is not offered a file, so the JSON refusal can be shown as a
    // message.
    EXPECT_TRUE(reply.HeaderValue("Content-Disposition").empty()) << c.key;
    EXPECT_EQ(json::parse(reply.body, nullptr, false), json({{"code", 500}, {"msg", c.msg}})) << c.key;
  }
}

}  // namespace
}  // namespace cv::testing
