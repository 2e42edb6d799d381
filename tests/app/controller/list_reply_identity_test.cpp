// The list replies are written straight to text, their rows converted after the connection is
// let go, and kept while nothing is written; these hold them to the bytes of the plain way: the
// statements alone, the rows as a JSON tree, the envelope dumped whole.
#include <gtest/gtest.h>

#include "app/api_fixture.h"
#include "app/model/files/contract.h"
#include "app/service/scan_rows.h"
#include "framework/response/response.h"

namespace cv::testing {
namespace {

using model::files::Contract;
using nlohmann::json;

std::string Dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

class ListReplyIdentityTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    const dal::Value none;
    // Texts that JSON must escape or replace, amounts and dates in their stored forms.
    struct Row {
      dal::Value htbh, htmc, htje, htqdrq, remarks;
      int64_t archived;
    } rows[] = {
        {"HT-1", "采购 \"一期\"", 1500.0, "2025-03-01 00:00:00+08:00", "a\\b\n\tc", 0},
        {"HT-2", "采购\x01\x7f", "3000.50", "2025-03-02", "\xff 坏字节", 1},
        {"HT-3", "租赁", int64_t(12), none, "", 0},
        {"HT-4", "服务/维护", none, "2024-12-31T08:00:00Z", none, 1},
        {"HT-5", "采购\xe4\xb8", "0.10", "2025-01-01 12:30:00", "尾", 0},
    };
    for (int copies = 0; copies < 5; ++copies)
      for (const auto& r : rows)
        Exec(
            "INSERT INTO contract (htbh, htmc, htje, htqdrq, remarks, htsfgd, htzt) VALUES (?, ?, ?, ?, ?, ?, "
            "'执行中')",
            {r.htbh, r.htmc, r.htje, r.htqdrq, r.remarks, r.archived});
  }

  // The reply of the plain way: the rows of `sql` as records, their JSON tree, the envelope.
  static std::string Plain(const std::string& sql, const std::vector<dal::Value>& args, int64_t total) {
    auto rows = dal::AppDB().Run([&](dal::Conn& c) { return service::ScanRows<Contract>(c, sql, args); });
    EXPECT_TRUE(rows.ok()) << rows.error();
    return Dumped(response::NewSuccess().SetPageData(dal::ToJson(*rows), total).Body());
  }
};

TEST_F(ListReplyIdentityTest, ContractPagesAreTheBytesOfThePlainStatements) {
  struct Case {
    std::string query, sql;
    std::vector<dal::Value> args;
    int64_t total;
  } cases[] = {
      {"pageNum=1&pageSize=20", "SELECT * FROM contract ORDER BY id LIMIT 20", {}, 25},
      {"pageNum=2&pageSize=20", "SELECT * FROM contract ORDER BY id LIMIT 20 OFFSET 20", {}, 25},
      {"pageNum=1&pageSize=7&htmc=%E9%87%87%E8%B4%AD",
       "SELECT * FROM contract WHERE htmc LIKE '%采购%' ORDER BY id LIMIT 7",
       {},
       15},
      {"pageNum=1&pageSize=10&htqdrqBegin=2025-01-01&htqdrqEnd=2025-03-01",
       "SELECT * FROM contract WHERE substr(htqdrq, 1, 10) BETWEEN '2025-01-01' AND '2025-03-01' ORDER BY id LIMIT 10",
       {},
       10},
      {"pageNum=1&pageSize=10&htsfgd=%E6%98%AF",
       "SELECT * FROM contract WHERE htsfgd = 1 ORDER BY id LIMIT 10",
       {},
       10},
      {"selections=3,1,2", "SELECT * FROM contract WHERE id IN (1, 2, 3) ORDER BY id", {}, 3},
      {"selections=all&pageNum=1&pageSize=4", "SELECT * FROM contract ORDER BY id LIMIT 4", {}, 4},  // counted as read
  };
  // Read, then kept while nothing is written: the same bytes both times.
  for (int kept = 0; kept < 2; ++kept)
    for (const auto& c : cases) {
      auto reply = Call("GET", "/api/files/contract/list?" + c.query);
      EXPECT_EQ(reply.body, Plain(c.sql, c.args, c.total)) << c.query << (kept ? " (kept)" : "");
    }
  // The copy in memory and the statements agree after a write too.
  Exec("UPDATE contract SET htmc = '采购\"改\"' WHERE id = 3");
  EXPECT_EQ(Call("GET", "/api/files/contract/list?pageNum=1&pageSize=7&htmc=%E9%87%87%E8%B4%AD").body,
            Plain("SELECT * FROM contract WHERE htmc LIKE '%采购%' ORDER BY id LIMIT 7", {}, 16));
}

// A report's rows come as text; dumped again through a JSON tree they are the same bytes.
TEST_F(ListReplyIdentityTest, ReportPagesAreTheBytesTheirTreeDumps) {
  Exec("UPDATE contract SET end_date = date('now', 'localtime', '+3 days') WHERE id % 2 = 1");
  Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-1', 'SF-1', 0.1), ('HT-1', 'SF-2', 1499.9)");
  for (std::string path : {"/api/chart/contractRemind/list?remindType=expiring&remindDays=30&pageNum=1&pageSize=10",
                           "/api/chart/contractRemind/list?remindType=ending&remindDays=30&pageNum=2&pageSize=5",
                           "/api/chart/paymentInfo/list?pageNum=1&pageSize=10"}) {
    auto reply = Call("GET", path);
    auto tree = json::parse(reply.body);
    EXPECT_EQ(tree["code"], 200) << path << reply.body;
    EXPECT_FALSE(tree["rows"].empty()) << path;
    EXPECT_EQ(reply.body, Dumped(tree)) << path;
    EXPECT_EQ(Call("GET", path).body, reply.body) << path << " (kept)";
  }
}

}  // namespace
}  // namespace cv::testing
