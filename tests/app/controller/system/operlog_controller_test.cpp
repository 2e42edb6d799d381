#include "app/controller/system/operlog_controller.h"

#include "app/api_fixture.h"
#include "framework/datetime/datetime.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;

class OperlogControllerTest : public testing::ApiTest {
 protected:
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

  std::vector<int64_t> Ids(const json& rows) {
    std::vector<int64_t> ids;
    for (const auto& r : rows) ids.push_back(r["operId"]);
    return ids;
  }
};

TEST_F(OperlogControllerTest, ListFiltersSortsAndPages) {
  struct Case {
    std::string query;
    std::vector<int64_t> ids;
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
  EXPECT_EQ(CallJson("GET", "/api/system/operlog/list?selections=1")["rows"][0],
            json::parse(R"({"operId":1,"title":"新增货币类型[美元]","businessType":1,"operName":"admin","status":0,
                "operTime":"2025-03-01 08:00:00"})"));
}

TEST_F(OperlogControllerTest, RemoveAndClean) {
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/2, 3")["code"], 500);  // blanks are not allowed
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 4);
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/2,3")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE oper_id IN (2, 3)"), 0);
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/clean")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(OperlogControllerTest, CleanHistoryLeavesItsOwnRow) {
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/cleanHistory?days=0")["msg"], "参数错误：天数必须为正整数");
  auto now = datetime::Datetime::Now().Format();
  Exec("INSERT INTO sys_oper_log (title, business_type, oper_name, status, oper_time) VALUES ('今天', 2, 'admin', '0', ?)",
       {now});
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/cleanHistory?days=7")["code"], 200);
  std::vector<std::string> titles;
  dal::AppDB().Run([&](dal::Conn& c) {
    return c.Each("SELECT title, business_type FROM sys_oper_log ORDER BY oper_id", {}, [&](const dal::Row& r) {
      titles.push_back(dal::ToText(r.values[0]) + "/" + dal::ToText(r.values[1]));
      return Status::Ok();
    });
  });
  EXPECT_EQ(titles, (std::vector<std::string>{"今天/2", "清理操作日志[保留7天内]/7"}));
}

}  // namespace
}  // namespace cv::controller::system
