/*
 * Runs the operation log routes as the administrator over four fixed rows: listing, removing,
 * cleaning by age and export. The rows differ in type, user and day, so each filter or sort order
 * picks out a sequence of ids that can be told in advance. Cleaning by age writes to the very
 * table it cleans, so its test looks at what remains and not just at a count. The export test adds
 * two rows to reach values that have no word of their own.
 */
#include "app/controller/system/operlog_controller.h"

#include "app/api_fixture.h"
#include "common/excel/workbook_reader.h"
#include "framework/datetime/datetime.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;

class OperlogControllerTest : public testing::ApiTest {
 protected:
  // The ids are left to the table, so 1 to 4 hold only while nothing else has been logged there.
  // Logging in must therefore add no row to this log.
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    // ids 1..4
    for (auto [title, type, name, time] : {std::tuple{"新增货币类型[美元]", 1, "admin", "2025-03-01 08:00:00"},
                                           {"修改货币类型[美元]为[美金]", 2, "li", "2025-03-02 08:00:00"},
                                           {"删除货币类型[美金]", 3, "admin", "2025-03-03 08:00:00"},
                                           {"批量导入货币类型，共 3 条", 5, "wang", "2025-03-04 08:00:00"}})
      Exec("INSERT INTO sys_oper_log (title, business_type, oper_name, status, oper_time) VALUES (?, ?, ?, '0', ?)",
           {title, int64_t(type), name, time});
  }

  // The ids in the order of the reply, so that the sorting is compared too.
  std::vector<int64_t> Ids(const json& rows) {
    std::vector<int64_t> ids;
    for (const auto& r : rows) ids.push_back(r["operId"]);
    return ids;
  }
};

// The newest operation comes first by default. The end of a time range without a begin is ignored,
// and an end given as a day includes that day, so 2025-03-02 to 2025-03-03 finds rows 3 and 2. A
// sort column that is not a plain field name is not used, yet the ascending direction is kept,
// which turns 4, 3, 2, 1 around.
TEST_F(OperlogControllerTest, ListFiltersSortsAndPages) {
  struct Case {
    std::string query;
    std::vector<int64_t> ids;
    // All matches before paging: page 2 of size 3 sends one row with a total of 4. A selection of
    // ids reports 0.
    int64_t total;
  } cases[] = {
      {"", {4, 3, 2, 1}, 4},
      {"title=%E8%B4%A7%E5%B8%81%E7%B1%BB%E5%9E%8B%5B", {3, 2, 1}, 3},  // "货币类型["
      {"operName=adm", {3, 1}, 2},
      {"businessType=5", {4}, 1},
      {"status=0&businessType=1", {1}, 1},
      {"operTimeBegin=2025-03-02&operTimeEnd=2025-03-03", {3, 2}, 2},
      {"operTimeEnd=2025-03-03", {4, 3, 2, 1}, 4},
      {"orderByColumn=operName&isAsc=asc", {1, 3, 2, 4}, 4},
      {"orderByColumn=businessType&isAsc=desc", {4, 3, 2, 1}, 4},
      {"orderByColumn=oper_name%20ASC%2C%20title&isAsc=asc", {1, 2, 3, 4}, 4},
      {"pageNum=2&pageSize=3", {1}, 4},
      {"selections=2,4", {4, 2}, 0},
  };
  for (const auto& c : cases) {
    auto reply = CallJson("GET", "/api/system/operlog/list?" + c.query);
    ASSERT_EQ(reply["code"], 200) << c.query << reply;
    EXPECT_EQ(Ids(reply["rows"]), c.ids) << c.query;
    EXPECT_EQ(reply["total"], c.total) << c.query;
  }
  // The status is stored as text but sent as a number, 0 and not "0".
  EXPECT_EQ(CallJson("GET", "/api/system/operlog/list?selections=1")["rows"][0],
            json::parse(R"({"operId":1,"title":"新增货币类型[美元]","businessType":1,"operName":"admin","status":0,
                "operTime":"2025-03-01 08:00:00"})"));
}

TEST_F(OperlogControllerTest, RemoveAndClean) {
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/2, 3")["code"], 500);  // blanks are not allowed
  // The refused list removed nothing, not even row 2, whose id was well formed.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 4);
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/2,3")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE oper_id IN (2, 3)"), 0);
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/clean")["code"], 200);
  // Emptying the log leaves no row about itself, unlike the cleaning by age.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(OperlogControllerTest, CleanHistoryLeavesItsOwnRow) {
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/cleanHistory?days=0")["msg"], "参数错误：天数必须为正整数");
  // A row of the present moment is inside any number of days, while the four rows of the fixture
  // are older than a week and must go.
  auto now = datetime::Datetime::Now().Format();
  Exec(
      "INSERT INTO sys_oper_log (title, business_type, oper_name, status, oper_time) VALUES ('今天', 2, 'admin', '0', "
      "?)",
      {now});
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/cleanHistory?days=7")["code"], 200);
  std::vector<std::string> titles;
  // Each row becomes its title and type, as in "title/7", read by id so that the row of the
  // cleaning comes last.
  dal::AppDB().Run([&](dal::Conn& c) {
    return c.Each("SELECT title, business_type FROM sys_oper_log ORDER BY oper_id", {}, [&](const dal::Row& r) {
      titles.push_back(dal::ToText(r.values[0]) + "/" + dal::ToText(r.values[1]));
      return Status::Ok();
    });
  });
  // The cleaning's own entry is still there after the deletion, with the number of days in its
  // title and type 7.
  EXPECT_EQ(titles, (std::vector<std::string>{"今天/2", "清理操作日志[保留7天内]/7"}));
}

TEST_F(OperlogControllerTest, ExportWritesTypesAndStatusesAsWords) {
  // These become rows 5 and 6. The second has a type and a status without a word and no time, to
  // show what the export writes then.
  Exec(
      "INSERT INTO sys_oper_log (title, business_type, oper_name, status, oper_time) VALUES "
      "('清理', 7, 'admin', '0', '2025-03-05 08:00:00'), ('未知类型', 8, 'admin', '3', NULL)");
  auto reply = Call("POST", "/api/system/operlog/export", "selections=all&orderByColumn=operId&isAsc=asc",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_EQ(reply.HeaderValue("Content-Disposition").rfind("attachment; filename=\"oper_", 0), 0u);
  auto book = excel::Workbook::Open(reply.body);
  ASSERT_TRUE(book.ok()) << book.error() << reply.body;
  auto rows = *book->RowsAt(0);
  // The header, the four rows of the fixture and the two added here.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"日志序号", "日志内容", "操作类型", "操作人员", "操作状态", "操作时间"}));
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"1", "新增货币类型[美元]", "新增", "admin", "正常", "2025-03-01 08:00:00"}));
  EXPECT_EQ(rows[4][2], "导入");
  EXPECT_EQ(rows[5][2], "清空数据");
  // An unknown type leaves its cell empty, an unknown status has a word of its own, and a missing
  // time is written as 0001-01-01 00:00:00.
  EXPECT_EQ(rows[6], (std::vector<std::string>{"6", "未知类型", "", "admin", "未知", "0001-01-01 00:00:00"}));

  // Ids among blanks and an item that is no number; no number at all: every match.
  auto chosen = Call("POST", "/api/system/operlog/export", "selections=%203%20,x,%205&orderByColumn=operId&isAsc=asc",
                     {{"Content-Type", "application/x-www-form-urlencoded"}});
  auto picked = *excel::Workbook::Open(chosen.body)->RowsAt(0);
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked[1][0], "3");
  EXPECT_EQ(picked[2][0], "5");
  auto none = Call("POST", "/api/system/operlog/export", "selections=x",
                   {{"Content-Type", "application/x-www-form-urlencoded"}});
  // Again the header and all six rows, as if nothing had been selected.
  EXPECT_EQ(excel::Workbook::Open(none.body)->RowsAt(0)->size(), 7u);

  // A page number that cannot be read is answered with a JSON error in place of a workbook.
  EXPECT_EQ(CallJson("POST", "/api/system/operlog/export", "pageNum=x",
                     {{"Content-Type", "application/x-www-form-urlencoded"}})["code"],
            500);
}

}  // namespace
}  // namespace cv::controller::system
