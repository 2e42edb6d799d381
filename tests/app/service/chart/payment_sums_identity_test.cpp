#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "app/api_fixture.h"
#include "app/service/chart/report.h"

// The faster statements of the payment sums answer exactly what the plain ones answer: the
// pair and salesperson sums join payments already summed per contract number, and the page
// of the sums per contract is read apart from its count, and the totals of the payment detail
// and the sums per contract are counted from the payments alone.
namespace cv::service::chart {
namespace {

using dto::chart::ReportRequest;

// The definition as first written: every payment joined to its contracts, all filters on the join.
ReportDef Plain(const ReportDef& fast) {
  ReportDef plain = fast;
  plain.from = "payment_history AS p LEFT JOIN contract AS c ON p.htbh = c.htbh";
  plain.filters.filters.insert(plain.filters.filters.end(), fast.innerFilters.filters.begin(),
                               fast.innerFilters.filters.end());
  plain.innerFilters = {};
  plain.perContractOnce = plain.inKeyOrder = {};
  return plain;
}

class PaymentSumsIdentityTest : public testing::ApiTest {
 protected:
  // Numbers stored as NULL, "" and whole and decimal numbers; a number held by two contracts
  // (other parties, other salespersons); parties and salespersons unset and empty; a
  // contract without payments; payments without a contract and without a number.
  void SetUp() override {
    ApiTest::SetUp();
    const dal::Value none;
    struct Contract {
      const char* htbh;
      dal::Value htje, htjf, htyf, ywy;
      // HT-2 stands twice, so its payments count once for each contract: 64 + 1435.87 = 1499.87
      // belongs to both the 甲公司 row and the 丙公司 row. The leading space in " 张三" makes it a
      // different name from "张三".
      const char* htfl;
    } contracts[] = {
        {"HT-1", 1500.5, "甲公司", "乙公司", "张三", "租赁"}, {"HT-2", int64_t(3000), "甲公司", none, none, "采购"},
        {"HT-2", 250.25, "丙公司", "", "李四", "采购/设备"},  {"HT-3", none, none, none, "", "服务"},
        {"HT-4", "", "甲公司", "乙公司", " 张三", "租赁"},    {"HT-5", 99.99, "丁公司", "乙公司", "张三", "服务"},
    };
    for (const auto& c : contracts)
      Exec(
          "INSERT INTO contract (htbh, htje, htjf, htyf, ywy, htfl, money_type, sfklx) "
          "VALUES (?, ?, ?, ?, ?, ?, '人民币', '收款')",
          {c.htbh, c.htje, c.htjf, c.htyf, c.ywy, c.htfl});
    struct Payment {
      dal::Value htbh;
      const char* sfbh;
      const char* jsfs;
      dal::Value fpje, sjje;
      const char* remarks;
    } payments[] = {
        {"HT-1", "SF-1", "现金", 700.1, 0.1, "首付"},
        {"HT-1", "SF-2", "转账", none, 1499.9, "尾款"},
        {"HT-1", "SF-3", "转账", "", "", ""},
        {"HT-2", "SF-4", "现金", int64_t(100), int64_t(64), "首付"},
        {"HT-2", "SF-5", "转账", 64.13, 1435.87, "尾款"},
        {"HT-3", "SF-6", "现金", none, none, ""},
        {"HT-3", "SF-7", "现金", "", 12.5, "首付"},
        {"HT-4", "SF-8", "转账", 0.01, 0.02, "尾款"},
        {"NO-SUCH", "SF-9", "现金", 10.0, 10.0, "首付"},
        {none, "SF-10", "转账", 5.5, 6.5, ""},
    };
    for (const auto& p : payments)
      Exec("INSERT INTO payment_history (htbh, sfbh, jsfs, fpje, sjje, remarks) VALUES (?, ?, ?, ?, ?, ?)",
           {p.htbh, p.sfbh, p.jsfs, p.fpje, p.sjje, p.remarks});
  }

  // A failed query is recorded as a test failure and yields an empty page, so the loops go on to
  // the other requests. Two empty pages would compare equal, but the recorded failure still
  // stands.
  static ReportPage Read(const ReportDef& def, const ReportRequest& request, bool paged) {
    auto page = FindReport(dal::AppDB(), def, request, paged);
    EXPECT_TRUE(page.ok()) << page.error();
    return page.ok() ? *page : ReportPage{};
  }
};

// Requests touching each filter on either side of the join, the ranges and the choices.
std::vector<std::pair<const char*, ReportRequest>> Requests() {
  auto with = [](auto set) {
    ReportRequest r;
    set(r);
    return r;
  };
  return {
      {"nothing", {}},
      {"a contract number exactly", with([](auto& r) {
         // With this value the number is matched whole; the next request leaves it unset and
         // matches a part.
         r.SeachModle = "2";
         r.Htbh = "HT-2";
       })},
      {"a contract number contained", with([](auto& r) { r.Htbh = "HT"; })},
      {"payment numbers", with([](auto& r) { r.Sfbh = "SF-1"; })},
      {"a settlement method", with([](auto& r) { r.Jsfs = "转账"; })},
      {"payment remarks", with([](auto& r) { r.Remarks = "首付"; })},
      {"a salesperson", with([](auto& r) { r.Ywy = "张三"; })},
      {"Party A", with([](auto& r) { r.Htjf = "甲"; })},
      {"Party B exactly", with([](auto& r) {
         r.SeachModle = "2";
         r.Htyf = "乙公司";
       })},
      {"a category and a payment method", with([](auto& r) {
         // The category belongs to the contract and the method to the payment, so this request
         // filters both sides of the join at once.
         r.Htfl = "采购";
         r.Jsfs = "现金";
       })},
      {"contract amounts", with([](auto& r) {
         // The range takes in 250.25 and 1500.5, leaves out 99.99, and has the 3000 of HT-2
         // exactly on its upper bound.
         r.HtjeBegin = "100";
         r.HtjeEnd = "3000";
       })},
      {"actual sums", with([](auto& r) {
         r.SjjeBegin = "10";
         // This bound equals the sum of HT-1, 0.1 + 1499.9, so it tries the edge of the range as
         // well.
         r.SjjeEnd = "1500";
       })},
      {"owed sums", with([](auto& r) { r.SqjeBegin = "0"; })},
      {"not invoiced sums", with([](auto& r) { r.WkpjeEnd = "1000"; })},
      {"invoiced sums", with([](auto& r) { r.FpjeBegin = "1"; })},
  };
}

TEST_F(PaymentSumsIdentityTest, PairAndSalespersonSumsEqualThoseOfEveryPaymentJoined) {
  auto choices = [](const ReportDef& def) -> std::vector<std::string> {
    if (def.key == "partnerSum")
      return {R"([{"htjf":"甲公司","htyf":"乙公司"},{"htjf":"","htyf":""}])", R"([{"htjf":"丙公司","htyf":""}])"};
    return {"张三,", " 张三,李四", ","};
  };
  auto compare = [&](const char* numbers) {
    for (const ReportDef* fast : {&PartnerSumReport(), &SalespersonSumReport()}) {
      ReportDef plain = Plain(*fast);
      auto requests = Requests();
      for (const auto& choice : choices(*fast)) {
        ReportRequest r;
        r.Selections = choice;
        requests.emplace_back("chosen", r);
      }
      for (auto [what, request] : requests) {
        auto expected = Read(plain, request, false);
        EXPECT_EQ(Read(*fast, request, false).Rows(), expected.Rows())
            << numbers << ", " << fast->key << ": " << what << " " << request.Selections;
        constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
        for (auto [pageNum, pageSize] :
             {std::pair<int64_t, int64_t>{1, 2}, {2, 2}, {9, 2}, {1, 5}, {kLargest, 2}, {1, kLargest}}) {
          request.PageNum = pageNum, request.PageSize = pageSize;
          auto page = Read(*fast, request, true);
          EXPECT_EQ(page.Rows(), Read(plain, request, true).Rows())
              << numbers << ", " << fast->key << ": " << what << ", page " << pageNum << " of " << pageSize;
          EXPECT_EQ(page.Total, int64_t(expected.Rows().size())) << numbers << ", " << fast->key << ": " << what;
        }
      }
    }
  };
  compare("a number held twice");
  // the contract index of the sums orders a number's contracts by their parties, not as written
  Exec(
      "INSERT INTO contract (htbh, htje, htjf, htyf, ywy, htfl) VALUES ('HT-2', 10.5, '乙公司', NULL, '王五', '采购')");
  compare("a number held three times");
  // each number held once: the rows per contract are read without grouping by number
  Exec("DELETE FROM contract WHERE htbh = 'HT-2' AND htjf IN ('丙公司', '乙公司')");
  compare("every number held once");
  // the one payment without a contract left has no number
  Exec("DELETE FROM payment_history WHERE htbh = 'NO-SUCH'");
  compare("a payment without a number");
  // every paid number held by one contract: an unfiltered page reads its groups in key order,
  // two contracts sharing an unpaid number changing nothing
  Exec("DELETE FROM payment_history WHERE htbh IS NULL");
  Exec("INSERT INTO contract (htbh, htje, htjf, htyf, ywy) VALUES ('HT-5', 1, '甲公司', '', '王五')");
  compare("every paid number held once");
  Exec("INSERT INTO contract (htbh, htje, htjf, htyf, ywy) VALUES ('HT-4', 2, '戊公司', '乙公司', '王五')");
  compare("a paid number held twice");
}

// A page asked inside a transaction sums the payment the transaction has just written, though
// the page's parts are otherwise read on connections of their own.
TEST_F(PaymentSumsIdentityTest, APageReadInsideATransactionSeesItsOwnWrites) {
  Exec("DELETE FROM payment_history WHERE htbh IS NULL OR htbh = 'NO-SUCH'");
  Exec("DELETE FROM contract WHERE htbh = 'HT-2' AND htjf = '丙公司'");
  ReportRequest first;
  first.PageNum = 1, first.PageSize = 10;
  for (const ReportDef* def : {&PartnerSumReport(), &SalespersonSumReport()}) {
    auto before = Read(*def, first, true).Rows();
    nlohmann::json inside, joined;
    auto s = dal::AppDB().Transaction([&](dal::Conn& c) -> Status {
      if (auto r = c.Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-5', 'SF-IN', 1000)"); !r)
        return r.status();
      inside = Read(*def, first, true).Rows();
      joined = Read(Plain(*def), first, true).Rows();
      return Status::Error("undone");
    });
    EXPECT_EQ(s.message(), "undone");
    EXPECT_NE(inside, before) << def->key;
    EXPECT_EQ(inside, joined) << def->key;
    EXPECT_EQ(Read(*def, first, true).Rows(), before) << def->key;
  }
}

TEST_F(PaymentSumsIdentityTest, PagesOfTheSumsPerContractAreTheirPartOfAllRows) {
  auto requests = Requests();
  ReportRequest chosen;
  // The padding and the empty entry check that a selection is read the same way by the paged and
  // the unpaged statement.
  chosen.Selections = " HT-2 ,,HT-1";
  requests.emplace_back("chosen", chosen);
  for (auto [what, request] : requests) {
    auto all = Read(PaymentSumReport(), request, false).Rows();
    // Page 9 would start at row index (9 - 1) * 2 = 16, past the at most seven numbers in the
    // payments and contracts, so it must be empty and still report the full Total.
    for (int64_t pageNum : {1, 2, 9}) {
      request.PageNum = pageNum, request.PageSize = 2;
      auto page = Read(PaymentSumReport(), request, true);
      nlohmann::json part = nlohmann::json::array();
      // Page 2 takes indexes 2 and 3; with three rows in all it takes index 2 alone.
      for (size_t i = size_t(pageNum - 1) * 2; i < all.size() && i < size_t(pageNum) * 2; ++i) part.push_back(all[i]);
      EXPECT_EQ(page.Rows(), part) << what << ", page " << pageNum;
      EXPECT_EQ(page.Total, int64_t(all.size())) << what << ", page " << pageNum;
    }
  }
}

TEST_F(PaymentSumsIdentityTest, TotalsCountedFromThePaymentsAloneAreThoseOfTheJoin) {
  auto requests = Requests();
  ReportRequest chosen;
  chosen.Selections = "2,5,9";
  requests.emplace_back("chosen ids", chosen);
  chosen.Selections = " HT-2 ,,NO-SUCH";
  requests.emplace_back("chosen numbers", chosen);
  for (const ReportDef* def : {&PaymentInfoReport(), &PaymentSumReport()}) {
    ReportDef joined = *def;
    joined.records = joined.recordNumber = {};
    for (auto [what, request] : requests) {
      request.PageNum = 1, request.PageSize = 2;
      auto page = Read(*def, request, true);
      auto expected = Read(joined, request, true);
      EXPECT_EQ(page.Total, expected.Total) << def->key << ": " << what;
      EXPECT_EQ(page.Rows(), expected.Rows()) << def->key << ": " << what;
    }
  }
  // a number held by three contracts joins each of its payments three times
  Exec("INSERT INTO contract (htbh, htje) VALUES ('HT-2', 1)");
  ReportRequest all;
  all.PageNum = 1, all.PageSize = 2;
  EXPECT_EQ(Read(PaymentInfoReport(), all, true).Total, 14);
  EXPECT_EQ(Read(PaymentSumReport(), all, true).Total, 6);
}

// An export whose writer throws midway leaves the one connection outside any transaction, so
// the next write goes through.
TEST_F(PaymentSumsIdentityTest, AnExportThatThrowsLeavesTheConnectionFreeForWrites) {
  for (const ReportDef* def : {&PaymentSumReport(), &PartnerSumReport(), &SalespersonSumReport()}) {
    EXPECT_THROW(EachExportRow(dal::AppDB(), *def, ReportRequest{}, false,
                               [](const std::vector<dal::Value>&) -> Status { throw std::runtime_error("disk full"); }),
                 std::runtime_error)
        << def->key;
    auto written = dal::AppDB().Transaction(
        [](dal::Conn& c) { return c.Exec("INSERT INTO contract (htbh) VALUES ('HT-AFTER')").status(); });
    EXPECT_TRUE(written) << def->key << ": " << written.message();
  }
}

}  // namespace
}  // namespace cv::service::chart
