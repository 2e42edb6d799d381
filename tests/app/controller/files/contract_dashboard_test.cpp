/*
 * Checks the contract dashboard: its totals, the list of urgent items and the risk score. The
 * fixture writes contracts with end days relative to today, asks the HTTP route and compares the
 * list in its exact order. Later tests cut the list with a limit, and follow the kept sums through
 * writes made by the engine, by a second SQLite connection and inside a transaction. The last two
 * tests call the scoring, date, amount and sorting helpers directly, without the fixture.
 */
#include "app/service/files/contract_dashboard.h"

#include <sqlite3.h>

#include "app/api_fixture.h"
#include "app/service/files/contract_service.h"
#include "framework/datetime/datetime.h"

namespace cv::service::files {
namespace {

using nlohmann::json;

// The stored form of the day `offset` days from today.
std::string Day(int offset) {
  // Counting from today keeps expected values such as -3 or 30 days valid whenever the tests run.
  // The first ten characters of the result are the plain date that the descriptions show.
  auto today = datetime::Date::Today();
  return datetime::Date::FromDaysSinceEpoch(today.DaysSinceEpoch() + offset).StoredText();
}

// The urgent items of a dashboard answer: type, number, name, amount, days.
using UrgentItem = std::tuple<std::string, std::string, std::string, std::string, int64_t>;
// Keeps the order of the answer, so comparing the vectors checks the sorting too. Level and
// description are left out and have to be checked separately.
std::vector<UrgentItem> UrgentItems(const nlohmann::json& dashboard) {
  std::vector<UrgentItem> out;
  for (const auto& u : dashboard["urgent"]) out.emplace_back(u["type"], u["htbh"], u["htmc"], u["amount"], u["days"]);
  return out;
}

class ContractDashboardTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // A default dal::Value is stored as NULL, so leaving out archived writes 0 while passing
  // dal::Value() writes NULL. Both mean not archived to the dashboard, as HT-E shows below.
  static void AddContract(const std::string& htbh, const std::string& htmc, const char* htje, const dal::Value& htzt,
                          const dal::Value& endDay, const dal::Value& archived = int64_t(0),
                          const dal::Value& startDay = {}) {
    Exec("INSERT INTO contract (htbh, htmc, htje, htzt, end_date, htsfgd, start_date) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {htbh, htmc, htje, htzt, endDay, archived, startDay});
  }

  // The query must bring its own "?". An answer other than 200 is recorded as a failure here, so a
  // test that expects an error calls CallJson itself.
  json Dashboard(const std::string& query = "") {
    auto reply = CallJson("GET", "/api/files/contract/dashboard" + query);
    EXPECT_EQ(reply["code"], 200) << reply;
    return reply["data"];
  }
};

TEST_F(ContractDashboardTest, TotalsUrgentItemsInTheirOrderAndTheRisk) {
  // Each contract stands for one case. HT-D is past its end but archived: it counts in the totals
  // and is not urgent. HT-E is listed although its status is 完成, since being archived decides, not
  // the status. HT-G ends on the last day of the default window, and HT-F is there for its start
  // day.
  AddContract("HT-A", "今天到期", "1000", "履行中", Day(0));
  AddContract("HT-B", "十天后到期", "2000.5", "履行中", Day(10));
  AddContract("HT-C", "昨天过期", "300", "", Day(-1));
  AddContract("HT-D", "已归档", "400", dal::Value(), Day(-5), int64_t(1));
  AddContract("HT-E", "三天前过期", "0.1", "完成", Day(-3), dal::Value());
  AddContract("HT-F", "五天后开始", "0.2", "完成", Day(400), int64_t(0), Day(5));
  AddContract("HT-G", "窗口末日", "5", "履行中", Day(30));
  AddContract("HT-S", "同号一", "1", "履行中", Day(400));
  AddContract("HT-S", "同号二", "1", "履行中", Day(400));
  for (auto [htbh, wyje] : {std::pair{"HT-A", 1000.25}, {"HT-A", 500.25}, {"HT-S", 200.0}, {"HT-X", 100.0}})
    Exec("INSERT INTO contract_breach (htbh, wyje) VALUES (?, ?)", {htbh, wyje});
  Exec("INSERT INTO contract_claim (htbh, spje) VALUES ('HT-B', 99999.99)");
  Exec("INSERT INTO payment_history (htbh, sjje) VALUES ('HT-A', 0.1), ('HT-B', 0.2)");

  auto d = Dashboard();
  EXPECT_EQ(d["total"], 9);
  // 1000 + 2000.5 + 300 + 400 + 0.1 + 0.2 + 5 + 1 + 1.
  EXPECT_EQ(d["totalAmount"], "3707.8");
  // NULL and "" are one unset status, added up
  EXPECT_EQ(d["statusCounts"], json::parse(R"({"":2,"履行中":5,"完成":2})"));
  // Dated items come first, ordered by days, then the breaches, then the claims. Those have 0 days
  // and still follow an item 30 days ahead, so the level is compared before the days.
  auto urgent = UrgentItems(d);
  EXPECT_EQ(urgent, (std::vector<UrgentItem>{
                        {"expired", "HT-E", "三天前过期", "0.1", -3},
                        {"expired", "HT-C", "昨天过期", "300", -1},
                        {"expire_soon", "HT-A", "今天到期", "1000", 0},
                        {"expire_soon", "HT-B", "十天后到期", "2000.5", 10},
                        {"expire_soon", "HT-G", "窗口末日", "5", 30},
                        {"breach", "HT-A", "今天到期", "1500.50", 0},
                        {"breach", "HT-S", "同号一", "200.00", 0},  // two contracts share the number: summed once
                        {"breach", "HT-X", "", "100.00", 0},
                        {"claim", "HT-B", "十天后到期", "99999.99", 0},
                    }));
  EXPECT_EQ(d["urgent"][0]["level"], "danger");
  EXPECT_EQ(d["urgent"][5]["level"], "warning");
  std::string yesterday = Day(-1).substr(0, 10);
  EXPECT_EQ(d["urgent"][1]["desc"], "合同已于 " + yesterday + " 过期，合同尚未归档");
  EXPECT_EQ(d["urgent"][2]["desc"], "合同将于 " + Day(0).substr(0, 10) + " 到期");
  EXPECT_EQ(d["urgent"][5]["desc"], "存在违约记录，请跟进处理");
  EXPECT_EQ(d["urgent"][8]["desc"], "存在索赔记录，请跟进处理");

  const auto& r = d["risk"];
  EXPECT_EQ(r["expireSoon"], 3);
  EXPECT_EQ(r["expired"], 2);
  EXPECT_EQ(r["startSoon"], 1);
  // Contract numbers are counted, not records: four breach rows under HT-A, HT-S and HT-X give 3.
  // HT-X counts although no contract has that number.
  EXPECT_EQ(r["breachCount"], 3);
  EXPECT_EQ(r["breachAmount"], 1800.5);
  EXPECT_EQ(r["claimCount"], 1);
  EXPECT_EQ(r["claimAmount"], 99999.99);
  // 3707.8 agreed less 0.1 + 0.2 paid.
  EXPECT_EQ(r["unpaidAmount"], 3707.5);
  // 2×8 + 3×3 + 3×6 + 1×4 + 0 + 0
  EXPECT_EQ(r["riskScore"], 47);
  EXPECT_EQ(r["riskLevel"], "medium");
  EXPECT_EQ(r["scoreParts"].size(), 6u);
  EXPECT_EQ(r["scoreParts"][4], json::parse(R"({"label":"违约金额","detail":"1800.50（每满10万+1分）","points":0})"));

  // other windows: a bad or non-positive days is 30; 7 leaves the 10th and 30th day out
  for (const char* query : {"?days=abc", "?days=0", "?days=-5", "", "?days="})
    EXPECT_EQ(Dashboard(query)["risk"]["expireSoon"], 3) << query;
  auto week = Dashboard("?days=7");
  EXPECT_EQ(week["risk"]["expireSoon"], 1);
  EXPECT_EQ(week["risk"]["startSoon"], 1);
  EXPECT_EQ(week["risk"]["scoreParts"][1]["label"], "即将到期(30天)");
  // The window applies to start days as well: HT-F starts in 5 days, inside 7 but outside 3.
  EXPECT_EQ(Dashboard("?days=3")["risk"]["startSoon"], 0);

  // more paid than agreed: nothing unpaid
  Exec("INSERT INTO payment_history (htbh, sjje) VALUES ('HT-A', 5000)");
  EXPECT_EQ(Dashboard()["risk"]["unpaidAmount"], 0.0);
}

TEST_F(ContractDashboardTest, AnEmptyRegisterAndAFailedRead) {
  auto d = Dashboard();
  EXPECT_EQ(d["total"], 0);
  EXPECT_EQ(d["totalAmount"], "0");
  EXPECT_EQ(d["urgent"], json::array());
  EXPECT_EQ(d["risk"]["riskScore"], 0);
  EXPECT_EQ(d["risk"]["riskLevel"], "low");
  // One table that can't be read fails the whole dashboard. The answer must not simply leave out
  // the claims, and its message names the table.
  Exec("DROP TABLE contract_claim");
  auto reply = CallJson("GET", "/api/files/contract/dashboard");
  EXPECT_EQ(reply["code"], 500);
  EXPECT_NE(reply["msg"].get<std::string>().find("contract_claim"), std::string::npos) << reply;
}

// A limited urgent list is the whole list's first items, however the limit cuts it; every
// count stays over everything.
TEST_F(ContractDashboardTest, ALimitedUrgentListIsTheFirstItemsOfTheWholeList) {
  auto none = Dashboard("?urgentLimit=3");
  EXPECT_EQ(none["urgent"], json::array());
  EXPECT_EQ(none["urgentTotal"], 0);

  std::string today = Day(0).substr(0, 10), yesterday = Day(-1).substr(0, 10);
  AddContract("HT-E3", "三天前过期", "3", "", Day(-3));
  AddContract("HT-E1", "昨天过期甲", "1.5", "", Day(-1));
  AddContract("HT-E1", "昨天过期乙", "1", "", Day(-1));  // shares the number
  AddContract("HT-EA", "已归档", "1", "", Day(-2), int64_t(1));
  AddContract("", "无编号", "5", "", "");  // an end day that is no date: 0 days away
  AddContract("HT-Z0", "零年", "6", "", "0000-01-01 00:00:00+08:00", dal::Value());
  // This text has the shape of a date but names no day, so it counts as 0 days away, not as some
  // day in March.
  AddContract("HT-F30", "二月三十日", "7", "", "2025-02-30 00:00:00+08:00");
  AddContract("HT-T0", "今天到期", "8", "", Day(0));
  // ":" follows "9" in ASCII, so the text sorts after today's date and before the window's end,
  // though it can't be read as a day. That puts it in expire_soon with 0 days.
  AddContract("HT-TQ", "到期日不明", "9", "", today.substr(0, 9) + ":");  // inside the window as text
  AddContract("HT-T10", "十天后到期", "10", "", Day(10));
  AddContract("HT-T30", "窗口末日", "30", "", Day(30));
  AddContract("HT-T31", "窗口之外", "31", "", Day(31));
  AddContract("HT-N", "无到期日", "1", "", dal::Value());
  AddContract("HT-E1Z", "昨天过期丙", "2", "", yesterday + " 00:00:00+00:00");  // sorts before +08:00
  // Rows are summed by number: HT-E1 gives 100.75 and takes the name of the first of its two
  // contracts. The items come out in order of number, so HT-T0 precedes HT-X although it is
  // inserted later.
  for (auto [htbh, wyje] : std::vector<std::pair<dal::Value, double>>{
           {"HT-E1", 100.5}, {"HT-E1", 0.25}, {dal::Value(), 10}, {"", 5}, {"HT-X", 1}, {"HT-T0", 2}})
    Exec("INSERT INTO contract_breach (htbh, wyje) VALUES (?, ?)", {htbh, wyje});
  for (auto [htbh, spje] : std::vector<std::pair<dal::Value, double>>{{dal::Value(), 3}, {"HT-T10", 4}, {"HT-Y", 6}})
    Exec("INSERT INTO contract_claim (htbh, spje) VALUES (?, ?)", {htbh, spje});

  auto whole = Dashboard();
  // Expired and expiring items are merged by days. Among those with 0 days the expiring ones come
  // first, then the expired ones whose end day is unreadable. Equal days among the expired follow
  // the stored text, which puts HT-E1Z before both HT-E1 contracts.
  auto urgent = UrgentItems(whole);
  EXPECT_EQ(urgent, (std::vector<UrgentItem>{
                        {"expired", "HT-E3", "三天前过期", "3", -3},
                        {"expired", "HT-E1Z", "昨天过期丙", "2", -1},
                        {"expired", "HT-E1", "昨天过期甲", "1.5", -1},
                        {"expired", "HT-E1", "昨天过期乙", "1", -1},
                        {"expire_soon", "HT-T0", "今天到期", "8", 0},
                        {"expire_soon", "HT-TQ", "到期日不明", "9", 0},
                        {"expired", "", "无编号", "5", 0},
                        {"expired", "HT-Z0", "零年", "6", 0},
                        {"expired", "HT-F30", "二月三十日", "7", 0},
                        {"expire_soon", "HT-T10", "十天后到期", "10", 10},
                        {"expire_soon", "HT-T30", "窗口末日", "30", 30},
                        {"breach", "", "无编号", "15.00", 0},  // NULL and "" are one number
                        {"breach", "HT-E1", "昨天过期甲", "100.75", 0},
                        {"breach", "HT-T0", "今天到期", "2.00", 0},
                        {"breach", "HT-X", "", "1.00", 0},
                        {"claim", "", "无编号", "3.00", 0},
                        {"claim", "HT-T10", "十天后到期", "4.00", 0},
                        {"claim", "HT-Y", "", "6.00", 0},
                    }));
  // 7 expired, 4 expiring, 4 breaches and 3 claims.
  EXPECT_EQ(whole["urgentTotal"], 18);
  // The end day is empty, so the sentence has nothing between its two spaces.
  EXPECT_EQ(whole["urgent"][6]["desc"], "合同已于  过期，合同尚未归档");
  EXPECT_EQ(whole["risk"]["expired"], 7);
  EXPECT_EQ(whole["risk"]["expireSoon"], 4);

  // cuts inside each step, at a step's end, at the end and past it
  auto rest = whole;
  // What remains holds urgentTotal, the totals and the risk, so the comparison in the loop fails
  // if a limit changes any of them.
  rest.erase("urgent");
  for (int n : {1, 2, 4, 5, 7, 10, 11, 12, 16, 18, 25}) {
    auto limited = Dashboard("?urgentLimit=" + std::to_string(n));
    auto expected = json::array();
    // The bound matters for n = 25: indexing a non-const json array past its end would append
    // nulls to whole, and the later comparisons would use the altered list.
    for (int i = 0; i < std::min(n, 18); ++i) expected.push_back(whole["urgent"][i]);
    EXPECT_EQ(limited["urgent"], expected) << n;
    limited.erase("urgent");
    EXPECT_EQ(limited, rest) << n;
  }
  // no limit: the whole answer
  for (const char* query :
       {"?urgentLimit=", "?urgentLimit=abc", "?urgentLimit=0", "?urgentLimit=-3", "?urgentLimit=2.5"})
    EXPECT_EQ(Dashboard(query), whole) << query;
}

// The totals and the paid sum are kept between requests: every write shows at once, through
// this connection, another one, or a file opened again.
TEST_F(ContractDashboardTest, TheKeptSumsFollowEveryWrite) {
  AddContract("HT-A", "甲", "1000", "履行中", Day(100));
  // Collects the values that depend on the contract and payment sums. The last one is the agreed
  // total less what was paid.
  auto sums = [&] {
    auto d = Dashboard("?urgentLimit=1");
    return std::tuple{d["total"].get<int64_t>(), d["totalAmount"].get<std::string>(), d["statusCounts"],
                      d["risk"]["unpaidAmount"].get<double>()};
  };
  EXPECT_EQ(sums(), std::tuple(1, "1000", json{{"履行中", 1}}, 1000.0));
  // Asked again with no write in between, so a kept sum has to give the same answer as a fresh
  // one.
  EXPECT_EQ(sums(), std::tuple(1, "1000", json{{"履行中", 1}}, 1000.0));
  Exec("INSERT INTO payment_history (htbh, sjje) VALUES ('HT-A', 400)");
  EXPECT_EQ(sums(), std::tuple(1, "1000", json{{"履行中", 1}}, 600.0));
  Exec("UPDATE contract SET htzt = '完成', htje = 1200");
  // Both sums matter here: the new amount of 1200 less the 400 paid earlier leaves 800.
  EXPECT_EQ(sums(), std::tuple(1, "1200", json{{"完成", 1}}, 800.0));

  std::string path = dal::AppDB().Path();
  // Writes through its own SQLite connection, so nothing in the engine's write path can announce
  // the change. A failed ASSERT leaves this lambda, not the test around it.
  auto other = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  other("INSERT INTO contract (htbh, htje, htzt) VALUES ('HT-B', 5, '完成')");
  EXPECT_EQ(sums(), std::tuple(2, "1205", json{{"完成", 2}}, 805.0));
  // The payments are deleted while the engine has the file closed. A sum kept from before Close()
  // would still give 805 after the reopening instead of 1205.
  dal::AppDB().Close();
  other("DELETE FROM payment_history");
  ASSERT_TRUE(dal::AppDB().Open(path).ok());
  EXPECT_EQ(sums(), std::tuple(2, "1205", json{{"完成", 2}}, 1205.0));
}

// Asked inside a write's transaction, the sums read that write, and are not kept past it.
TEST_F(ContractDashboardTest, InsideATransactionTheSumsReadItsOwnWrites) {
  AddContract("HT-A", "甲", "1000", "履行中", Day(100));
  // Asked before the transaction starts, so a sum of 1000 may already be kept when the insert
  // happens.
  EXPECT_EQ(Dashboard()["risk"]["unpaidAmount"], 1000.0);
  auto undone = dal::AppDB().Transaction([&](dal::Conn& c) {
    EXPECT_TRUE(c.Exec("INSERT INTO payment_history (htbh, sjje) VALUES ('HT-A', 400)"));
    // Calls the service directly, since the question has to be asked while the transaction is
    // still open: 1000 - 400 must show at once.
    auto inside = GetContractDashboard(ContractService(dal::AppDB()), 30, 1);
    EXPECT_EQ(inside ? inside->Risk.UnpaidAmount.ToString() : inside.error(), "600");
    // The error makes the transaction roll back, so the payment is gone and the 600 just computed
    // must not be used again.
    return Status::Error("undo");
  });
  EXPECT_FALSE(undone);
  EXPECT_EQ(Dashboard()["risk"]["unpaidAmount"], 1000.0);
}

TEST(ContractRiskTest, ScoreLevelsAndTheirParts) {
  // Expired counts 8 points, expiring 3, a breach 6, a claim 4, and each full 100000 of an amount
  // 1. The fraction is dropped toward zero: 99999.99 gives 0 and -250000 gives -2, and a negative
  // score stays negative. The cases sit at the level limits: 8×6 + 2 = 50 is high, 5×4 = 20 is
  // medium, 3 + 16 = 19 is low.
  struct Case {
    int64_t expired, expireSoon, breachCount, claimCount;
    const char *breach, *claim;
    int64_t score;
    const char* level;
  } cases[] = {
      {11, 0, 0, 0, "0", "0", 88, "high"},     {3, 0, 0, 0, "0", "0", 24, "medium"},
      {0, 2, 0, 0, "0", "0", 6, "low"},        {0, 0, 0, 0, "250000", "99999.99", 2, "low"},
      {0, 0, 0, 0, "-250000", "0", -2, "low"}, {20, 0, 0, 0, "0", "0", 100, "high"},  // capped
      {0, 0, 8, 0, "200000", "0", 50, "high"}, {0, 0, 0, 5, "0", "0", 20, "medium"},
      {0, 1, 4, 0, "0", "0", 27, "medium"},    {0, 1, 0, 4, "0", "0", 19, "low"},
  };
  for (const auto& c : cases) {
    ContractDashboardRisk r;
    r.Expired = c.expired;
    r.ExpireSoon = c.expireSoon;
    r.BreachCount = c.breachCount;
    r.ClaimCount = c.claimCount;
    r.BreachAmount = *Decimal::Parse(c.breach);
    r.ClaimAmount = *Decimal::Parse(c.claim);
    ScoreRisk(r);
    EXPECT_EQ(r.RiskScore, c.score) << c.expired << " " << c.breach;
    EXPECT_EQ(r.RiskLevel, c.level) << c.score;
  }
  ContractDashboardRisk r;
  // The cap applies to the score alone. The parts keep their full points, here 160 + 6 + 6 + 12 +
  // 2 + 0 = 186, while the score stops at 100.
  r.Expired = 20;
  r.ExpireSoon = 2;
  r.BreachCount = 1;
  r.ClaimCount = 3;
  r.BreachAmount = *Decimal::Parse("250000");
  r.ClaimAmount = *Decimal::Parse("99999.99");
  ScoreRisk(r);
  std::vector<std::tuple<std::string, std::string, int64_t>> parts;
  for (const auto& p : r.ScoreParts) parts.emplace_back(p.Label, p.Detail, p.Points);
  EXPECT_EQ(parts, (decltype(parts){{"已过期未结", "20 条 × 8", 160},
                                    {"即将到期(30天)", "2 条 × 3", 6},
                                    {"涉及违约", "1 个合同 × 6", 6},
                                    {"涉及索赔", "3 个合同 × 4", 12},
                                    {"违约金额", "250000.00（每满10万+1分）", 2},
                                    {"索赔金额", "99999.99（每满10万+1分）", 0}}));
  EXPECT_EQ(r.RiskScore, 100);
  EXPECT_EQ(r.ScoreReason, "风险评分 100 分，达到高风险门槛（≥50），需重点关注。");
  r = {};
  r.ClaimCount = 5;
  ScoreRisk(r);
  EXPECT_EQ(r.ScoreReason, "风险评分 20 分，达到中风险门槛（20≤分数<50）。");
  r = {};
  ScoreRisk(r);
  EXPECT_EQ(r.ScoreReason, "风险评分 0 分，低于中风险门槛（<20），风险较低。");
}

TEST(ContractDashboardHelpersTest, DaysDatesAndAmounts) {
  // The result is signed, from the first day to the second. Text that is no date gives 0, which is
  // why unreadable end days appear as 0 days in the urgent list.
  EXPECT_EQ(daysBetween("2025-03-01", "2025-03-31"), 30);
  EXPECT_EQ(daysBetween("2025-03-01", "2025-02-28"), -1);
  EXPECT_EQ(daysBetween("2025-03-01", "x"), 0);
  EXPECT_EQ(formatDate("2025-03-01 00:00:00+08:00"), "2025-03-01");
  // The date is cut from the text without converting the zone; in +08:00 this moment would fall on
  // 2 March. Text shorter than a date comes back unchanged.
  EXPECT_EQ(formatDate("2025-03-01T23:00:00-05:00"), "2025-03-01");
  EXPECT_EQ(formatDate("2025-3"), "2025-3");
  EXPECT_EQ(formatDate(""), "");
  EXPECT_EQ(formatFloat(*Decimal::Parse("1500.5")), "1500.50");
  // The danger item leads, and the unknown level "odd" goes ahead of the warnings. Claim 1 and
  // breach 5 tie on level and days and keep their input order, so the type plays no part and the
  // sort has to be stable. The info item ends the list, which gives 43152.
  std::vector<ContractDashboardUrgent> list{{"claim", "warning", "1"},
                                            {"x", "info", "2"},
                                            {"y", "odd", "3", "", "", "", 4},
                                            {"expired", "danger", "4", "", "", "", -2},
                                            {"breach", "warning", "5"}};
  sortUrgent(list);
  std::string order;
  for (const auto& u : list) order += u.Htbh;
  EXPECT_EQ(order, "43152");
}

}  // namespace
}  // namespace cv::service::files
