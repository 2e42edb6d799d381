/*
 * Tests the contract list endpoint against four fixed contracts, which the fixture inserts before
 * each test after logging in as admin. A table of queries gives the expected ids and total for
 * paging, filters, keyword and selections, followed by the date ranges. The last test checks how
 * stored values appear in a JSON row and that a missing table fails the request.
 */
#include "app/api_fixture.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;

class ContractListTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    // ids 1..4; each date column gets the row's day, stored as the date type stores it
    for (auto [htbh, htmc, htfl, archived, amount, day] :
         {std::tuple{"HT-1", "办公楼租赁", "租赁", 1, "900.5", "2025-03-01"},
          {"HT-2", "设备采购", "采购/设备", 0, "10000", "2025-03-31"},
          {"HT-3", "纸张采购", "采购", 0, "99.99", "2025-04-01"},
          {"HT-4", "租赁补充", "租赁/补充", 1, "10000000", "2024-12-31"}}) {
      // The same day goes into all five date columns, so one expected result serves every date
      // filter.
      std::string stored = std::string(day) + " 00:00:00+08:00";
      Exec(
          "INSERT INTO contract (htbh, htmc, htfl, htsfgd, htje, htqdrq, start_date, end_date, htlrrq, htxgrq) "
          "VALUES (?, ?, ?, ?, CAST(? AS REAL), ?, ?, ?, ?, ?)",
          {htbh, htmc, htfl, int64_t(archived), amount, stored, stored, stored, stored, stored});
    }
  }

  std::pair<std::vector<int64_t>, int64_t> List(const std::string& query) {
    auto reply = CallJson("GET", "/api/files/contract/list?" + query);
    EXPECT_EQ(reply["code"], 200) << query << reply;
    std::vector<int64_t> ids;
    for (const auto& r : reply["rows"]) ids.push_back(r["id"]);
    // A reply without a total yields -1, which no case expects, so a missing field cannot pass for
    // 0.
    return {ids, reply.value("total", int64_t(-1))};
  }
};

TEST_F(ContractListTest, FiltersKeywordAndSelections) {
  // Page 0 reads as page 1, and size 0 gives no rows but the full total. A keyword replaces the
  // other filters: HT-4 is found although its name lacks 设备. Selections skip pieces that are no
  // id, and if none is left, as in x,y, all four rows come back despite the page size of 1.
  // Amounts compare as numbers, both ends included, so 900.5 and 10000 lie between 100 and 10000.
  struct Case {
    std::string query;
    std::vector<int64_t> ids;
    int64_t total;
  } cases[] = {
      {"pageNum=1&pageSize=10", {1, 2, 3, 4}, 4},
      {"pageNum=2&pageSize=3", {4}, 4},
      {"pageNum=0&pageSize=3", {1, 2, 3}, 4},
      {"pageSize=0", {}, 4},
      {"pageSize=10&htfl=%E9%87%87%E8%B4%AD", {2, 3}, 2},            // 采购, containment
      {"pageSize=10&htfl=%E9%87%87%E8%B4%AD&seachModle=2", {3}, 1},  // exact
      {"pageSize=10&htfl=%E9%87%87%E8%B4%AD&seachModle=1", {2, 3}, 2},
      {"pageSize=10&htsfgd=%E6%98%AF", {1, 4}, 2},  // 是
      {"pageSize=10&htsfgd=%E5%90%A6", {2, 3}, 2},  // 否
      {"pageSize=10&htsfgd=true", {1, 2, 3, 4}, 4},
      {"pageSize=10&htjeBegin=100&htjeEnd=10000", {1, 2}, 2},
      {"pageSize=10&keyword=HT-4&htmc=%E8%AE%BE%E5%A4%87&seachModle=2", {4}, 1},
      {"pageSize=10&keyword=HT&selections=%203,x,1", {1, 3}, 2},
      {"pageSize=1&selections=x,y", {1, 2, 3, 4}, 4},
      {"pageNum=1&pageSize=3&selections=all", {1, 2, 3}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.query), std::pair(c.ids, c.total)) << c.query;
  // Both ends are included: HT-2 is stored as 2025-03-31 with a time behind it and must still
  // match an end of 2025-03-31, while April 1 stays out.
  for (const char* range : {"htqdrq", "startDate", "endDate", "htlrrq", "htxgrq"}) {
    std::string r = range;
    EXPECT_EQ(List("pageSize=10&" + r + "Begin=2025-03-01&" + r + "End=2025-03-31").first, (std::vector<int64_t>{1, 2}))
        << range;
  }
  EXPECT_EQ(CallJson("GET", "/api/files/contract/list?pageNum=x")["code"], 500);
  EXPECT_EQ(CallJson("GET", "/api/files/contract/list?isTemplate=maybe")["code"], 500);
}

TEST_F(ContractListTest, RowsInTheirJsonForm) {
  auto reply = CallJson("GET", "/api/files/contract/list?pageSize=1");
  const json& row = reply["rows"][0];
  // The amount was stored as a number but is sent as text, the date loses its time, and the
  // archive flag 1 becomes true.
  EXPECT_EQ(row["htje"], "900.5");
  EXPECT_EQ(row["htqdrq"], "2025-03-01");
  EXPECT_EQ(row["htsfgd"], true);
  // The insert never sets this column, and the row must still carry text here, not null.
  EXPECT_TRUE(row["money_type"].is_string());
  Exec("DROP TABLE contract");
  EXPECT_EQ(CallJson("GET", "/api/files/contract/list?pageSize=1")["code"], 500);
}

}  // namespace
}  // namespace cv::controller::files
