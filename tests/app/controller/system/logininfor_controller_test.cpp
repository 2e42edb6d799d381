/*
 * Sends requests to the login log routes as the administrator and compares the replies and the
 * table with values worked out by hand. The fixture swaps whatever the table holds for five fixed
 * rows before each test. Listing and export share the filter, sort and selection parameters but
 * treat pages and selections differently, which the two tests show side by side. The cleaning
 * tests also look at the operation log, since only one of the ways to delete rows leaves an entry
 * there.
 */
#include "app/controller/system/logininfor_controller.h"

#include <regex>

#include "app/api_fixture.h"
#include "app/controller/files/workbook_layout.h"
#include "common/excel/workbook_reader.h"
#include "framework/datetime/datetime.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;

class LogininforControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    // The login just made has a log row of its own to write. Waiting for pending writes before the
    // DELETE keeps that row from turning up later among the five.
    service::system::DrainLoginLogWrites();
    // Each insert takes the highest id plus one, so starting from an empty table gives 1 to 5
    // whatever was logged before.
    Exec("DELETE FROM sys_logininfor");
    // ids 1..5
    for (auto [name, status, msg, time] : {std::tuple{"admin", "0", "登录成功", "2025-01-10 08:00:00"},
                                           {"li", "1", "密码错误", "2025-01-11 09:00:00"},
                                           {"admin", "0", "退出成功", "2025-01-12 10:00:00"},
                                           {"wang", "0", "登录成功", "2025-02-01 00:00:00"},
                                           {"zhang", "1", "用户不存在或被禁用", "2024-12-31 23:59:59"}})
      Exec(
          "INSERT INTO sys_logininfor (info_id, user_name, status, msg, login_time) VALUES "
          "((SELECT coalesce(max(info_id), 0) + 1 FROM sys_logininfor), ?, ?, ?, ?)",
          {name, status, msg, time});
  }

  // Keeps the order of the reply, so comparing the ids checks the sorting as well.
  std::vector<int64_t> Ids(const json& rows) {
    std::vector<int64_t> ids;
    for (const auto& r : rows) ids.push_back(r["infoId"]);
    return ids;
  }
};

// Without a sort column the newest login comes first, hence 4, 3, 2, 1, 5. A time range counts
// only when both ends are given, and an end without a clock time covers its whole day. A sort
// column that names no field falls back to the login time but keeps the direction asked for, which
// gives 5, 1, 2, 3, 4.
TEST_F(LogininforControllerTest, ListFiltersSortsAndPages) {
  struct Case {
    std::string query;
    std::vector<int64_t> ids;
    // The number of matches, not of rows sent: page 2 of size 2 has two rows and a total of 5. A
    // selection of ids, or one without a single number, ignores the page and reports 0, while
    // "all" is paged and counted.
    int64_t total;
  } cases[] = {
      {"", {4, 3, 2, 1, 5}, 5},
      {"userName=dmi", {3, 1}, 2},
      {"status=1", {2, 5}, 2},
      {"loginTimeBegin=2025-01-10&loginTimeEnd=2025-01-12", {3, 2, 1}, 3},
      {"loginTimeBegin=2025-01-10%2008:00:01&loginTimeEnd=2025-01-12%2010:00:00", {3, 2}, 2},
      {"loginTimeBegin=2025-01-10", {4, 3, 2, 1, 5}, 5},
      {"orderByColumn=userName&isAsc=ascending", {1, 3, 2, 4, 5}, 5},
      {"orderByColumn=infoId&isAsc=asc", {1, 2, 3, 4, 5}, 5},
      {"orderByColumn=loginTime&isAsc=as", {4, 3, 2, 1, 5}, 5},
      {"orderByColumn=user_name%3B%20DROP%20TABLE%20sys_user&isAsc=asc", {5, 1, 2, 3, 4}, 5},
      {"orderByColumn=(SELECT%201)&isAsc=asc", {5, 1, 2, 3, 4}, 5},
      {"pageNum=2&pageSize=2", {2, 1}, 5},
      {"selections=%203%20,x,5&pageNum=1&pageSize=1", {3, 5}, 0},
      {"selections=x,y&pageNum=1&pageSize=1", {4, 3, 2, 1, 5}, 0},
      {"selections=all&pageNum=2&pageSize=3", {1, 5}, 5},
  };
  for (const auto& c : cases) {
    auto reply = CallJson("GET", "/api/system/logininfor/list?" + c.query);
    ASSERT_EQ(reply["code"], 200) << c.query << reply;
    EXPECT_EQ(Ids(reply["rows"]), c.ids) << c.query;
    EXPECT_EQ(reply["total"], c.total) << c.query;
  }
  // The DROP TABLE text sent as a sort column was not run: the table still holds its one user.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user"), 1);
  EXPECT_EQ(
      CallJson("GET", "/api/system/logininfor/list?orderByColumn=infoId&isAsc=asc&pageNum=1&pageSize=1")["rows"][0],
      json::parse(
          R"({"infoId":1,"userName":"admin","status":"0","msg":"登录成功","loginTime":"2025-01-10 08:00:00"})"));
  EXPECT_EQ(CallJson("GET", "/api/system/logininfor/list?pageNum=x")["code"], 500);
}

TEST_F(LogininforControllerTest, RemoveAndCleanWriteNoOperationLog) {
  int64_t operRows = Number("SELECT count(*) FROM sys_oper_log");
  // One item that is no number refuses the whole list, so row 1 stays too and the count is still
  // 5.
  auto bad = CallJson("DELETE", "/api/system/logininfor/1,x");
  EXPECT_EQ(bad["code"], 500);
  EXPECT_EQ(bad["msg"].get<std::string>().rfind("x转换失败：", 0), 0u) << bad;
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 5);

  EXPECT_EQ(CallJson("DELETE", "/api/system/logininfor/1,3"), json::parse(R"({"code":200,"msg":"成功"})"));
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor WHERE info_id IN (1, 3)"), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 3);

  EXPECT_EQ(CallJson("DELETE", "/api/system/logininfor/clean")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 0);
  // Neither removing rows nor emptying the table added an entry to the operation log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), operRows);
}

TEST_F(LogininforControllerTest, CleanHistoryKeepsTheLastDaysAndLogsTheCleaning) {
  for (const char* days : {"", "?days=0", "?days=-1", "?days=x", "?days=2.5"})
    EXPECT_EQ(CallJson("DELETE", std::string("/api/system/logininfor/cleanHistory") + days),
              json::parse(R"({"code":500,"msg":"参数错误：天数必须为正整数"})"))
        << days;

  // Noon of the day that lies n days before today. The rows must be dated from the clock because
  // the cleaning counts back from the current day.
  auto daysAgo = [](int n) {
    auto now = datetime::Datetime::Now();
    auto day = datetime::Date::FromDaysSinceEpoch(now.DatePart().DaysSinceEpoch() - n);
    return day.Format() + " 12:00:00";
  };
  // The rows lie one day on either side of the 30 day limit. At noon, 31 days back is past it and
  // 29 days back is within it at whatever hour the test runs.
  Exec("DELETE FROM sys_logininfor");
  Exec(
      "INSERT INTO sys_logininfor (user_name, status, msg, login_time) VALUES ('old', '0', 'x', ?), ('new', '0', 'x', "
      "?)",
      {daysAgo(31), daysAgo(29)});
  // Keeping more days than the calendar holds keeps every row.
  EXPECT_EQ(CallJson("DELETE", "/api/system/logininfor/cleanHistory?days=2000000000")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 2);
  EXPECT_EQ(CallJson("DELETE", "/api/system/logininfor/cleanHistory?days=30")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor WHERE user_name = 'new'"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 1);
  // The title carries the number of days, so the earlier cleaning with 2000000000 days is not
  // counted here.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE title = '清理登录日志[保留30天内]' AND business_type = 7 "
                   "AND oper_name = 'admin' AND status = '0' AND oper_time IS NOT NULL"),
            1);
}

TEST_F(LogininforControllerTest, ExportSendsThePageEveryMatchOrTheChosenRows) {
  // A sixth row with a status that has no word and without a time. The export writes that status
  // as it is stored and the missing time as 0001-01-01 00:00:00.
  Exec("INSERT INTO sys_logininfor (info_id, user_name, status, msg, login_time) VALUES (6, 'odd', '2', 'x', NULL)");
  auto exported = [&](const std::string& form) {
    auto reply =
        Call("POST", "/api/system/logininfor/export", form, {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_TRUE(std::regex_match(reply.HeaderValue("Content-Disposition"),
                                 std::regex(R"(attachment; filename="login_\d{13}\.xlsx")")))
        << reply.HeaderValue("Content-Disposition") << reply.body;
    auto book = excel::Workbook::Open(reply.body);
    EXPECT_TRUE(book.ok()) << book.error();
    // An unreadable workbook gives no rows, so the size checks below fail instead of a missing
    // book being read.
    return book.ok() ? *book->RowsAt(0) : excel::SheetRows{};
  };

  // Unlike the list, the export ignores the page for "all": the header and six rows make 7, though
  // a page size of 2 was sent.
  auto all = exported("selections=all&pageNum=2&pageSize=2&orderByColumn=infoId&isAsc=asc");
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0], (std::vector<std::string>{"访问编号", "操作用户", "状态", "描述", "访问时间"}));
  EXPECT_EQ(all[1], (std::vector<std::string>{"1", "admin", "成功", "登录成功", "2025-01-10 08:00:00"}));
  EXPECT_EQ(all[2][2], "失败");
  EXPECT_EQ(all[6], (std::vector<std::string>{"6", "odd", "2", "x", "0001-01-01 00:00:00"}));

  auto page = exported("pageNum=2&pageSize=2&orderByColumn=infoId&isAsc=asc");
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[1][0], "3");
  EXPECT_EQ(page[2][0], "4");

  // The blank before 2 is trimmed and x is skipped. The rows follow the sort order, not the order
  // of the selection.
  auto chosen = exported("selections=5,x,%202&orderByColumn=infoId&isAsc=asc&status=1");
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[1][0], "2");
  EXPECT_EQ(chosen[2][0], "5");

  EXPECT_EQ(exported("userName=nobody").size(), 1u);  // the header row alone
}

TEST_F(LogininforControllerTest, ExportColumnsTakeTheWidthsOfTheirTags) {
  auto reply = Call("POST", "/api/system/logininfor/export", "selections=all",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  auto book = testing::WorkbookLayout(reply.body, dir_ / "widths.xlsx");
  // One width for each of the five columns, in the order of the sheet.
  EXPECT_EQ(book["widths"], nlohmann::json({14, 14, 12, 15, 22}));
}

}  // namespace
}  // namespace cv::controller::system
