/*
 * Prepares a register of known rows for tests of the chart reports and gives them short ways to
 * call those reports. SetUp logs in as the administrator and inserts contracts first, then
 * payments and the other records, which point at contracts by the text in htbh. A test then reads
 * a report through List, picks one field of its rows with Column, or fetches the same report as a
 * workbook through ExportRows. Contract dates are counted from the current day, while the payments
 * and other records carry fixed days in March and April 2025, so tests can ask for exact ranges.
 */
#pragma once
// A small register for the report tests: four contracts with payments, executions,
// amendments, breaches and claims, plus a payment whose contract number names no contract.
#include <string>
#include <vector>

#include "app/api_fixture.h"
#include "app/controller/system/workbook_files.h"
#include "framework/datetime/datetime.h"
#include "framework/http/url.h"

namespace cv::testing {

class ReportTest : public ApiTest {
 protected:
  // Works in whole days since the epoch, so month and year ends need no special case: Day(-1) is
  // yesterday and Day(7) is a week ahead.
  static std::string Day(long fromToday) {
    return datetime::Date::FromDaysSinceEpoch(datetime::Date::Today().DaysSinceEpoch() + fromToday).Format();
  }
  // A date as the register stores it: midnight with the computer's offset.
  static dal::Value Stored(long fromToday) {
    return datetime::Date::FromDaysSinceEpoch(datetime::Date::Today().DaysSinceEpoch() + fromToday).StoredText();
  }
  // The parse result is used without a check, so the text must be a valid date. Stored(0) still
  // picks the overload above, because int to long is a standard conversion and ranks ahead of
  // building a string.
  static dal::Value Stored(const std::string& ymd) { return datetime::Date::parse(ymd)->StoredText(); }

  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    const dal::Value none;
    // id 1: starts and ends today; id 2: ends in 7 days; id 3: ends in 8 days; id 4: no dates.
    struct Contract {
      const char* htbh;
      const char* htmc;
      const char* htfl;
      dal::Value htje, htjf, htyf, ywy;
      int64_t archived;
      dal::Value start, end;
    } contracts[] = {
        {"HT-2024-0001", "办公楼租赁", "租赁", 1500.0, "甲公司", "乙公司", "张三", 1, Stored(0), Stored(0)},
        {"HT-2024", "设备采购", "采购", 3000.5, "甲公司", none, none, 0, Stored(-1), Stored(7)},
        {"HT-3", "纸张采购", "采购/纸张", 2000.0, "甲公司", "", "", 0, Stored(8), Stored(8)},
        {"HT-4", "无收付合同", "服务", 100.0, none, none, " 李四", 0, none, none},
    };
    // Rows go in by array order, which gives the ids named above; add a new contract at the end or
    // those ids shift.
    for (const auto& c : contracts)
      Exec(
          "INSERT INTO contract (htbh, htmc, htfl, htje, htjf, htyf, ywy, htsfgd, money_type, sfklx, jsfs, htzt, "
          "start_date, end_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '人民币', '收款', '转账', '执行中', ?, ?)",
          {c.htbh, c.htmc, c.htfl, c.htje, c.htjf, c.htyf, c.ywy, c.archived, c.start, c.end});
    // Sums per contract number: 1500 (0.1 + 1499.9), 1499.99 and 1500.01, whose REAL sums miss by
    // a hair (64.12 + 1435.87, 64.13 + 1435.88), and 10 for a number that names no contract.
    struct Payment {
      // HT-2024 and HT-3 lie one cent either side of 1500, so a limit of 1500 tells them apart
      // only if sums are rounded to cents. fpje is NULL in some rows and 0.0 in SF-4, so both
      // kinds of nothing are present.
      const char* htbh;
      const char* sfbh;
      dal::Value fpje, sjje;
      const char* day;
      const char* remarks;
    } payments[] = {
        {"HT-2024-0001", "SF-1", 700.0, 0.1, "2025-03-01", "首付"},
        {"HT-2024-0001", "SF-2", none, 1499.9, "2025-03-31", "尾款"},
        {"HT-2024", "SF-3", 1499.99, 64.12, "2025-04-01", ""},
        {"HT-3", "SF-4", 0.0, 64.13, "2025-04-02", ""},
        {"NO-SUCH", "SF-5", 10.0, 10.0, "2025-04-03", ""},
        {"HT-2024", "SF-6", none, 1435.87, "2025-04-04", ""},
        {"HT-3", "SF-7", none, 1435.88, "2025-04-05", ""},
    };
    // The day fills both sfrq and lrrq, so filtering by either column selects the same payments.
    for (const auto& p : payments)
      Exec(
          "INSERT INTO payment_history (htbh, sfbh, jsfs, fpje, sjje, sfrq, remarks, lrr, lrrq) "
          "VALUES (?, ?, '现金', ?, ?, ?, ?, 'admin', ?)",
          {p.htbh, p.sfbh, p.fpje, p.sjje, Stored(p.day), p.remarks, Stored(p.day)});
    // Values bind by position, one date for each question mark. HT-3 and HT-4 get no execution,
    // which leaves contracts without a match. The days are the first and last of March, the edges
    // of a month range.
    Exec(
        "INSERT INTO contract_execution (htbh, zxrq, zxjd, zrr, htzxqksm) VALUES "
        "('HT-2024-0001', ?, '50%', '王五', '进场'), ('HT-2024', ?, '100%', '赵六', '完工')",
        {Stored("2025-03-01"), Stored("2025-03-31")});
    // BG-3 falls on April 1, one day after BG-2, so a range that ends on March 31 must keep BG-2
    // and drop BG-3.
    Exec(
        "INSERT INTO contract_amendment (htbh, bgbh, bgrq, bgxm, sqr, remarks) VALUES "
        "('HT-2024-0001', 'BG-1', ?, '金额', '张三', '加价'), ('HT-2024', 'BG-2', ?, '工期', '李四', ''), "
        "('HT-3', 'BG-3', ?, '范围', '王五', '')",
        {Stored("2025-03-01"), Stored("2025-03-31"), Stored("2025-04-01")});
    // One amount has a fraction and the other is a whole number, so a report has to show 1234.5
    // and 99 from the same column.
    Exec(
        "INSERT INTO contract_breach (htbh, wybh, wyje, wyksrq, dfdsr) VALUES "
        "('HT-2024-0001', 'WY-1', 1234.5, ?, '乙公司'), ('HT-2024', 'WY-2', 99, ?, '丙公司')",
        {Stored("2025-03-01"), Stored("2025-03-31")});
    Exec(
        "INSERT INTO contract_claim (htbh, spbh, sprq, spje, spyy) VALUES "
        "('HT-2024-0001', 'SP-1', ?, 0.5, '延期'), ('HT-2024', 'SP-2', ?, 2000, '质量')",
        {Stored("2025-03-01"), Stored("2025-03-31")});
  }

  // The query is appended as it stands, so values with Chinese text or reserved characters must go
  // through Q first.
  nlohmann::json List(const std::string& key, const std::string& query = "") {
    return CallJson("GET", "/api/chart/" + key + "/list?" + query);
  }
  // The "id" (or `field`) of each row of a list reply.
  static std::vector<nlohmann::json> Column(const nlohmann::json& reply, const std::string& field = "id") {
    // Keeps the reply's order, so a test can check sorting as well as content. The reply is const,
    // so each row must hold the field: looking up a missing key there is not allowed.
    std::vector<nlohmann::json> out;
    for (const auto& row : reply["rows"]) out.push_back(row[field]);
    return out;
  }
  http::Response Export(const std::string& key, const std::string& form) {
    return Call("POST", "/api/chart/" + key + "/export", form, {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  excel::SheetRows ExportRows(const std::string& key, const std::string& form) {
    auto reply = Export(key, form);
    // EXPECT is used because ASSERT cannot return from a function that yields a value. rfind with
    // position 0 matches the start alone, which leaves the rest of the file name after the key
    // open.
    EXPECT_EQ(reply.HeaderValue("Content-Disposition").rfind("attachment; filename=\"" + key + "_", 0), 0u)
        << reply.body;
    // The workbook is saved under one fixed name in the test's folder, so a second export in the
    // same test reuses that path.
    return DownloadRows(reply, (dir_.path() / "download.xlsx").string());
  }
  static std::string Q(const std::string& text) { return http::PercentEncode(text); }
};

}  // namespace cv::testing
