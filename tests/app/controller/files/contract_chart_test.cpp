/*
 * Checks the chart and the statistics of the contract register against contracts written straight
 * into the tables. Requests go through the HTTP routes, and Chart() reduces a chart answer to name
 * and count pairs once it has checked the percentages. The chart test depends on the order of the
 * reference rows and, for its filter checks, on the contracts its loop leaves behind. The
 * statistics are compared with fixed values first, then with separate SQL statements built from
 * the same request.
 */
#include "app/service/files/contract_chart.h"

#include <functional>

#include "app/service/files/contract_dashboard.h"
#include "app/service/files/contract_service.h"
#include "framework/dal/money_sum.h"

#include "app/api_fixture.h"

namespace cv::service::files {
namespace {

using nlohmann::json;

class ContractChartTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // [[name, count], ...] of the chart, each percentage checked against the contracts counted.
  json Chart(const std::string& query, int64_t counted) {
    auto reply = CallJson("GET", "/api/files/contract/getContractChartData?" + query);
    EXPECT_EQ(reply["code"], 200) << query << reply;
    json out = json::array();
    for (const auto& s : reply["data"]) {
      // The divisor is the number of contracts that pass the filters, not the sum of the slices: 2
      // of 6 must read 33.33…, and a name listed twice lets the percentages add up to more than
      // 100.
      EXPECT_DOUBLE_EQ(s["percentage"].get<double>(), s["count"].get<double>() / double(counted) * 100) << s;
      out.push_back({s["name"], s["count"]});
    }
    return out;
  }
};

TEST_F(ContractChartTest, EveryDimensionCountsByItsReferenceList) {
  // tree marks the lists with a pid, where top-level rows alone give slices. htfl has to stay
  // last, since the filter checks after the loop use the contracts its pass leaves in the table.
  struct Dimension {
    const char *type, *column, *table, *name;
    bool tree;
  } dimensions[] = {
      {"ywy", "ywy", "salesperson_set", "salesperson", false},
      {"zrr", "zrr", "liable_party_set", "liable_party", false},
      {"jsfs", "jsfs", "payment_set", "payment", false},
      {"htxs", "htxs", "form_set", "form", false},
      {"htzt", "htzt", "status_set", "status", false},
      {"htzxfs", "htzxfs", "performance_set", "performance", false},
      {"money_type", "money_type", "currencytype_set", "currencytype", false},
      {"ssxm", "ssxm", "project_type_set", "type_name", true},
      {"zrbm", "zrbm", "liable_department_set", "depart_name", true},
      {"htfl", "htfl", "contract_category_set", "category_name", true},
  };
  for (const auto& d : dimensions) {
    std::string table = d.table, name = d.name, column = d.column;
    Exec("DELETE FROM contract");
    Exec("DELETE FROM " + table + (d.tree ? " WHERE id > 0" : ""));
    if (d.tree) {
      // top-level nodes in reference order 乙 then 甲; a child of 甲 is no reference name
      Exec("INSERT INTO " + table + " (id, " + name + ", pid) VALUES (5, '乙', 0), (2, '甲', 0), (7, '甲子', 2)");
      // Moving 乙 from id 5 to id 1 puts it before 甲 (id 2), the order the expected slices have;
      // with id 5 it would come second by id.
      Exec("UPDATE " + table + " SET id = 1 WHERE id = 5");
    } else {
      Exec("INSERT INTO " + table + " (" + name + ") VALUES ('乙'), ('甲'), ('乙')");  // 乙 listed twice
    }
    for (const char* value : {"甲", "甲", "乙", "", "丙"})
      Exec("INSERT INTO contract (htbh, " + column + ") VALUES ('HT', ?)", {std::string(value)});
    Exec("INSERT INTO contract (htbh) VALUES ('HT')");  // NULL counts as unset
    // Six contracts: 甲 twice, 乙, 丙, an empty text and a NULL. The last two make up 未设置, and 丙, in
    // no list, falls to 其他. The flat list names 乙 twice, so its one contract is reported in both
    // places.
    json expected = d.tree ? json::parse(R"([["乙",1],["甲",2],["未设置",2],["其他",1]])")
                           : json::parse(R"([["乙",1],["甲",2],["乙",1],["未设置",2],["其他",1]])");
    EXPECT_EQ(Chart(std::string("type=") + d.type, 6), expected) << d.type;
    if (d.tree) {
      // A path counts for its first part, whether the slash is half or full width: 甲/甲子 raises 甲
      // to 3 and 乙／丁 raises 乙 to 2. /甲 has nothing before its slash, stays whole and joins 丙 in
      // 其他.
      Exec("INSERT INTO contract (htbh, " + column + ") VALUES ('HT', '甲/甲子'), ('HT', '乙／丁'), ('HT', '/甲')");
      EXPECT_EQ(Chart(std::string("type=") + d.type, 9), json::parse(R"([["乙",2],["甲",3],["未设置",2],["其他",2]])"))
          << d.type;
    }
  }
  // the filters apply; unknown types, the empty type and request text meant as SQL count by htfl
  for (const char* type : {"type=htfl", "type=", "", "type=bogus", "type=htzt;DROP%20TABLE%20contract", "type=HTZT"})
    EXPECT_EQ(Chart(std::string(type) + "&htfl=%E7%94%B2", 4), json::parse(R"([["甲",3],["其他",1]])"))
        << type;  // 甲, contained
  // No contract matches, so there are no slices at all, not a row of zeros.
  EXPECT_EQ(Chart("type=htfl&htbh=none", 0), json::array());
  // The last pass left 5 + 1 + 3 contracts, and the requests above must not have changed them.
  EXPECT_EQ(Number("SELECT count(*) FROM contract"), 9);
}

TEST_F(ContractChartTest, TopLevelNames) {
  // The cut is at the first slash of either width, so a／b/c gives a. A slash in first place does
  // not cut, which keeps the name from becoming empty.
  for (auto [value, top] : {std::pair{"采购/设备/电脑", "采购"},
                            {"采购／设备", "采购"},
                            {"/采购", "/采购"},
                            {"／采购", "／采购"},
                            {"采购", "采购"},
                            {"", ""},
                            {"a／b/c", "a"}})
    EXPECT_EQ(TopLevelName(value), top) << value;
}

TEST_F(ContractChartTest, StatisticsOfTheFilteredContracts) {
  Exec(
      "INSERT INTO contract (htbh, htmc, htje, htzt) VALUES ('HT-1', '甲', '0.1', '履行中'), ('HT-2', '乙', '0.2', "
      "''), "
      "('HT-3', '甲乙', '100.005', NULL), ('HT-4', '丙', NULL, '履行中')");
  auto all = CallJson("GET", "/api/files/contract/statistics");
  // The total fits amounts rounded to cents one by one: 0.10 + 0.20 + 100.01. HT-4 has a NULL
  // amount, which adds nothing, yet it counts in total and in its status.
  EXPECT_EQ(all["data"], json::parse(R"({"total":4,"totalAmount":"100.31","statusCounts":{"":2,"履行中":2}})"));
  auto some = CallJson("GET", "/api/files/contract/statistics?htmc=%E7%94%B2");  // 甲
  EXPECT_EQ(some["data"], json::parse(R"({"total":2,"totalAmount":"100.11","statusCounts":{"":1,"履行中":1}})"));
  // A page number that can't be read is an error on both routes; it is not replaced by a default.
  EXPECT_EQ(CallJson("GET", "/api/files/contract/statistics?pageNum=x")["code"], 500);
  EXPECT_EQ(CallJson("GET", "/api/files/contract/getContractChartData?pageNum=x")["code"], 500);
  // Comes last because the chart by htzt can't be answered once its reference list is gone.
  Exec("DROP TABLE status_set");
  EXPECT_EQ(CallJson("GET", "/api/files/contract/getContractChartData?type=htzt")["code"], 500);
}

// The statistics read in one scan answer what the three plain statements answered: the count,
// the cents summed and the count per status, with and without filters.
TEST_F(ContractChartTest, StatisticsEqualThoseOfThePlainStatements) {
  // The amounts mix numbers, numeric text, NULL, a half cent, a negative value and text that is no
  // number. The signing days lie around the range filter: HT-1 on its first day, HT-4 just past
  // its end, HT-3 with none.
  Exec(
      "INSERT INTO contract (htbh, htmc, htje, htzt, htqdrq) VALUES ('HT-1', '甲', 0.105, '履行中', '2020-01-01'), "
      "('HT-2', '乙甲', '12.5', '', '2020-06-30 23:59:59'), ('HT-3', '丙', NULL, NULL, NULL), "
      "('HT-4', '甲丁', 1e9, '已完成', '2021-01-01T00:00:00+08:00'), ('HT-5', '丁', -3.335, '履行中', '2019-12-31'), "
      "('HT-6', 'x', 'abc', '已完成', '')");
  using Request = dto::files::ContractListRequest;
  std::vector<std::pair<const char*, std::function<void(Request&)>>> filters = {
      {"none", [](Request&) {}},
      {"a name", [](Request& r) { r.Htmc = "甲"; }},
      {"a name exactly", [](Request& r) { r.Htmc = "甲", r.SeachModle = "2"; }},
      {"a keyword", [](Request& r) { r.Keyword = "丁"; }},
      {"a keyword on every number", [](Request& r) { r.Keyword = "HT-"; }},
      {"a signing day from", [](Request& r) { r.HtqdrqBegin = "2020-01-01"; }},
      {"a signing range", [](Request& r) { r.HtqdrqBegin = "2020-01-01", r.HtqdrqEnd = "2020-12-31"; }},
      {"a status", [](Request& r) { r.Htzt = "已"; }},
      {"an amount from", [](Request& r) { r.HtjeBegin = "1"; }},
  };
  for (const auto& [what, set] : filters) {
    Request request;
    set(request);
    // The expected values inherit whatever this filter selects, so the test checks how the rows
    // are added up, not which rows a filter ought to match.
    auto query = NewContractService().buildContractQuery(request);
    std::string where = query.WhereSql();
    json counts = json::object();
    auto groups = dal::AppDB().Run([&](dal::Conn& c) {
      return c.Query("SELECT htzt, count(*) FROM contract" + where + " GROUP BY htzt", query.Args());
    });
    ASSERT_TRUE(groups.ok()) << groups.error();
    for (const auto& row : *groups) {
      std::string status = dal::ToText(row.values[0]);
      // GROUP BY keeps NULL and the empty text apart, but both become the key "". Adding to the
      // value already there keeps both; plain assignment would lose one group.
      counts[status] = counts.value(status, int64_t(0)) + std::get<int64_t>(row.values[1]);
    }
    auto cents = Number("SELECT " + dal::CentsSum("htje") + " FROM contract" + where, query.Args());
    json expected = {{"total", Number("SELECT count(*) FROM contract" + where, query.Args())},
                     {"totalAmount", Decimal::FromCents(cents).ToString()},
                     {"statusCounts", counts}};
    auto statistics = GetContractStatistics(NewContractService(), request);
    ASSERT_TRUE(statistics.ok()) << statistics.error();
    EXPECT_EQ(ToJson(*statistics), expected) << what;
  }
}

}  // namespace
}  // namespace cv::service::files
