/*
 * Checks the reports that sum payments per contract number, per pair of parties and per
 * salesperson. A group adds up sjje and fpje over its payments and counts a contract's htje once,
 * however many payments it has. What is left follows from these: sqje is htje less sjje, and wkpje
 * is htje less fpje. The tests compare whole rows first, then filters and selections by group key,
 * then exports.
 */
#include <gtest/gtest.h>

#include "app/controller/chart/report_fixture.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// Per contract number: HT-2024 sums 1499.99, HT-2024-0001 1500, HT-3 1500.01, NO-SUCH (no
// contract) 10; HT-4 has no payments. Parties: HT-2024-0001 甲公司/乙公司 (张三), HT-2024
// 甲公司/NULL (no salesperson), HT-3 甲公司/"" (""), HT-4 NULL/NULL (" 李四").
class PaymentSumsTest : public ReportTest {
 protected:
  // Returns one field from a first page of ten in reply order, so comparisons also check the
  // sorting. It adds the page itself, so queries passed in should not set one.
  std::vector<json> Keys(const std::string& key, const std::string& query, const std::string& field) {
    auto reply = List(key, query + "&pageNum=1&pageSize=10");
    EXPECT_EQ(reply["code"], 200) << query << reply;
    return Column(reply, field);
  }
};

TEST_F(PaymentSumsTest, SumsPerContractNumber) {
  auto reply = List("paymentSum", "pageNum=1&pageSize=10");
  // Counts groups, not the seven payments. HT-4 has no payments and therefore no row.
  EXPECT_EQ(reply["total"], 4);
  // The id is the lowest payment id in the group, 3 for HT-2024. NO-SUCH has no contract amount to
  // set against its 10, and what is owed shows as 0 rather than -10.
  EXPECT_EQ(reply["rows"], json::parse(R"([
    {"id":3,"htbh":"HT-2024","htmc":"设备采购","htfl":"采购","htje":"3000.5","moneyType":"人民币","sfklx":"收款",
     "sjje":"1499.99","sqje":"1500.51","fpje":"1499.99","wkpje":"1500.51"},
    {"id":1,"htbh":"HT-2024-0001","htmc":"办公楼租赁","htfl":"租赁","htje":"1500","moneyType":"人民币","sfklx":"收款",
     "sjje":"1500","sqje":"0","fpje":"700","wkpje":"800"},
    {"id":4,"htbh":"HT-3","htmc":"纸张采购","htfl":"采购/纸张","htje":"2000","moneyType":"人民币","sfklx":"收款",
     "sjje":"1500.01","sqje":"499.99","fpje":"0","wkpje":"2000"},
    {"id":5,"htbh":"NO-SUCH","htmc":"","htfl":"","htje":"0","moneyType":"","sfklx":"",
     "sjje":"10","sqje":"0","fpje":"10","wkpje":"0"}])"));
  auto second = List("paymentSum", "pageNum=2&pageSize=3");
  // The fourth group is alone on page 2 of size 3.
  EXPECT_EQ(Column(second, "htbh"), std::vector<json>{"NO-SUCH"});
  EXPECT_EQ(second["total"], 4);
  EXPECT_EQ(List("paymentSum", "pageNum=3&pageSize=3")["total"], 4);  // past the end: still counted
}

TEST_F(PaymentSumsTest, FiltersRangesAndChoicesPerContract) {
  struct Case {
    // Bounds on sjje apply to the sum of a group, are inclusive and tell single cents apart: from
    // 1500 on, 1499.99 is out and 1500 is in.
    std::string query;
    // Selections are contract numbers here, trimmed and matched whole, so HT-2024 does not bring
    // in HT-2024-0001. Only lower-case all means no choice; ALL is taken as a number that no
    // contract has.
    std::vector<json> htbh;
  } cases[] = {
      {"sjjeBegin=1500", {"HT-2024-0001", "HT-3"}},
      {"sjjeEnd=1500", {"HT-2024", "HT-2024-0001", "NO-SUCH"}},
      {"sjjeBegin=1500&sjjeEnd=1500", {"HT-2024-0001"}},
      {"sjjeBegin=1499.99&sjjeEnd=1500.01", {"HT-2024", "HT-2024-0001", "HT-3"}},
      {"sjjeBegin=1500.00", {"HT-2024-0001", "HT-3"}},
      {"fpjeEnd=700", {"HT-2024-0001", "HT-3", "NO-SUCH"}},
      {"sqjeBegin=0&sqjeEnd=499.99", {"HT-2024-0001", "HT-3"}},  // no contract: no owed amount
      {"wkpjeBegin=1500.51", {"HT-2024", "HT-3"}},
      {"htjeBegin=2000", {"HT-2024", "HT-3"}},
      {"htbh=HT-2024", {"HT-2024", "HT-2024-0001"}},
      {"htbh=HT-2024&seachModle=2", {"HT-2024"}},
      {"htfl=" + Q("采购"), {"HT-2024", "HT-3"}},
      {"selections=" + Q(" HT-3 , ,HT-2024,"), {"HT-2024", "HT-3"}},
      {"selections=" + Q(", ,"), {"HT-2024", "HT-2024-0001", "HT-3", "NO-SUCH"}},
      {"selections=all", {"HT-2024", "HT-2024-0001", "HT-3", "NO-SUCH"}},
      {"selections=ALL", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys("paymentSum", c.query, "htbh"), c.htbh) << c.query;
  // A payment filter sums only the matching records.
  auto first = List("paymentSum", "sfbh=SF-1&pageNum=1&pageSize=10");
  EXPECT_EQ(first["total"], 1);
  EXPECT_EQ(first["rows"][0]["sjje"], "0.1");
  // The filter narrows the payments but not the contract amount: 1500 - 0.1 = 1499.9.
  EXPECT_EQ(first["rows"][0]["sqje"], "1499.9");
  EXPECT_EQ(List("paymentSum", "pageSize=x")["code"], 500);
}

TEST_F(PaymentSumsTest, PartnerPairsReadAnUnsetPartyAsEmpty) {
  auto reply = List("partnerSum", "pageNum=1&pageSize=10");
  // HT-2024 has no second party and HT-3 an empty one, so both fall into the pair 甲公司 and nothing.
  EXPECT_EQ(reply["total"], 3);
  // For that pair, 3000.5 + 2000 = 5000.5 contracted and 1499.99 + 1500.01 = 3000 paid leave
  // 2000.5. The payment without a contract owes -10 here, unlike in the sums per contract number.
  EXPECT_EQ(reply["rows"], json::parse(R"([
    {"unitKey":"|","htjf":"","htyf":"","htfl":"","htje":"0","moneyType":"","sfklx":"",
     "sjje":"10","sqje":"-10","fpje":"10","wkpje":"-10"},
    {"unitKey":"甲公司|","htjf":"甲公司","htyf":"","htfl":"采购/纸张","htje":"5000.5","moneyType":"人民币","sfklx":"收款",
     "sjje":"3000","sqje":"2000.5","fpje":"1499.99","wkpje":"3500.51"},
    {"unitKey":"甲公司|乙公司","htjf":"甲公司","htyf":"乙公司","htfl":"租赁","htje":"1500","moneyType":"人民币",
     "sfklx":"收款","sjje":"1500","sqje":"0","fpje":"700","wkpje":"800"}])"));
  struct Case {
    // Selections are a JSON array of pairs, and a missing or null party counts as empty. Text that
    // is no JSON, a party that is no string and an empty array all leave the report unfiltered.
    std::string query;
    // The bound on htje is tested per contract before grouping, while the one on sqje is tested on
    // the group, where the -10 of the empty pair passes an upper limit of 0.
    std::vector<json> keys;
  } cases[] = {
      {"selections=" + Q(R"([{"htjf":"甲公司","htyf":""}])"), {"甲公司|"}},
      {"selections=" + Q(R"([{"htjf":"甲公司"}])"), {"甲公司|"}},
      {"selections=" + Q(R"([{"htjf":"","htyf":null}])"), {"|"}},
      {"selections=" + Q(R"([{"htjf":"","htyf":""},{"htjf":"甲公司","htyf":"乙公司"}])"), {"|", "甲公司|乙公司"}},
      {"selections=" + Q(R"([{"htjf":1}])"), {"|", "甲公司|", "甲公司|乙公司"}},
      {"selections=" + Q("[]"), {"|", "甲公司|", "甲公司|乙公司"}},
      {"selections=x", {"|", "甲公司|", "甲公司|乙公司"}},
      {"sjjeBegin=3000&sjjeEnd=3000", {"甲公司|"}},
      {"sqjeEnd=0", {"|", "甲公司|乙公司"}},
      {"htjeEnd=2000", {"甲公司|", "甲公司|乙公司"}},  // of the first pair only HT-3
      {"htyf=" + Q("乙"), {"甲公司|乙公司"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys("partnerSum", c.query, "unitKey"), c.keys) << c.query;
  // HT-2024 at 3000.5 is out, so only the payments of HT-3 are left in the pair.
  EXPECT_EQ(List("partnerSum", "htjeEnd=2000&pageNum=1&pageSize=10")["rows"][0]["sjje"], "1500.01");

  auto rows = ExportRows("partnerSum", "selections=" + Q(R"([{"htjf":"甲公司","htyf":""}])"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"合同甲方", "合同乙方", "合同分类", "合同金额", "货币类型", "收付类型",
                                               "实际金额", "所欠金额", "发票金额", "未开票金额"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"甲公司", "", "采购/纸张", "5000.50", "人民币", "收款", "3000.00",
                                               "2000.50", "1499.99", "3500.51"}));
}

TEST_F(PaymentSumsTest, SalespersonsGroupAnUnsetOneWithTheEmptyOne) {
  auto reply = List("salespersonSum", "pageNum=1&pageSize=10");
  // The payment without a contract joins the nameless group as well.
  EXPECT_EQ(reply["total"], 2);
  // The first row adds that payment's 10 to the 3000 of the two contracts, so 5000.5 - 3010 =
  // 1990.5 is owed.
  EXPECT_EQ(reply["rows"], json::parse(R"([
    {"ywy":"","htfl":"采购/纸张","htje":"5000.5","moneyType":"人民币","sfklx":"收款",
     "sjje":"3010","sqje":"1990.5","fpje":"1509.99","wkpje":"3490.51"},
    {"ywy":"张三","htfl":"租赁","htje":"1500","moneyType":"人民币","sfklx":"收款",
     "sjje":"1500","sqje":"0","fpje":"700","wkpje":"800"}])"));
  struct Case {
    // An empty entry is a real choice here, namely the group without a name, so a lone comma
    // selects it. Names are not trimmed, which is why 张三 with a leading blank finds nothing.
    std::string query;
    std::vector<json> names;
  } cases[] = {
      {"selections=,", {""}},
      {"selections=" + Q(" 张三"), {}},
      {"selections=" + Q("张三,"), {"", "张三"}},
      {"ywy=" + Q("张"), {"张三"}},
      {"ywy=" + Q("张") + "&seachModle=2", {}},
      {"wkpjeEnd=800", {"张三"}},
      {"sjjeBegin=3010", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys("salespersonSum", c.query, "ywy"), c.names) << c.query;

  auto rows = ExportRows("salespersonSum", "isCurrent=true&pageNum=2&pageSize=1");
  // The header and the second group, as the page size is 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"业务员", "合同分类", "合同金额", "货币类型", "收付类型", "实际金额",
                                               "所欠金额", "发票金额", "未开票金额"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"张三", "租赁", "1500.00", "人民币", "收款", "1500.00", "0.00", "700.00",
                                               "800.00"}));
}

TEST_F(PaymentSumsTest, ExportsOfTheSums) {
  auto rows = ExportRows("paymentSum", "sjjeBegin=1500");
  // The header, HT-2024-0001 and HT-3; the other two sums lie below 1500.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"合同编号", "合同名称", "合同分类", "合同金额", "货币类型", "收付类型",
                                               "实际金额", "所欠金额", "发票金额", "未开票金额"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"HT-3", "纸张采购", "采购/纸张", "2000.00", "人民币", "收款", "1500.01",
                                               "499.99", "0.00", "2000.00"}));
  struct Case {
    const char* key;
    const char* msg;
  } cases[] = {{"paymentSum", "没有可导出的合同收付款汇总数据！"},
               {"partnerSum", "没有可导出的往来单位收付款汇总数据！"},
               {"salespersonSum", "没有可导出的业务员业绩汇总数据！"}};
  for (const auto& c : cases) {
    // No group reaches this bound, so each report answers its own refusal instead of a
    // spreadsheet.
    auto reply = json::parse(Export(c.key, "sjjeBegin=1000000").body, nullptr, false);
    EXPECT_EQ(reply, json({{"code", 500}, {"msg", c.msg}})) << c.key;
  }
}

}  // namespace
}  // namespace cv::testing
