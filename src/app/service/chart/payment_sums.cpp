#include "app/service/chart/report.h"
#include "framework/dal/money_sum.h"

// Receipts and payments summed per contract, and over those per-contract sums per pair of
// parties and per salesperson (each contract's amount counting once in its group). Sums are
// rounded to two places, so that REAL amounts add up exactly and ranges compare what shows.
namespace cv::service::chart {
namespace {

using R = ReportRequest;

// The contract filters of the three sums, with the salesperson filter when `ywy` is set
// (after Party B).
ListSpec<R> SumFilters(std::string R::*ywy) {
  std::vector<Filter<R>> f{{"p.htbh", &R::Htbh, Match::kByMode},
                           {"c.htmc", &R::Htmc, Match::kByMode},
                           {"c.htfl", &R::Htfl, Match::kByMode},
                           {"c.htjf", &R::Htjf, Match::kByMode},
                           {"c.htyf", &R::Htyf, Match::kByMode}};
  if (ywy) f.push_back({"c.ywy", ywy, Match::kByMode});
// GCC 12 at -O2 takes the inserted list's copy for an overflow of the vector's old storage.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
  f.insert(f.end(), {{"c.ssxm", &R::Ssxm, Match::kByMode},
                     {"c.htzt", &R::Htzt, Match::kByMode},
                     {"c.money_type", &R::MoneyType, Match::kByMode},
                     {"c.sfklx", &R::Sfklx, Match::kByMode},
                     {"p.sfbh", &R::Sfbh, Match::kByMode},
                     {"p.jsfs", &R::Jsfs, Match::kByMode},
                     {"p.remarks", &R::Remarks, Match::kByMode},
                     {"c.htje", &R::HtjeBegin, Match::kNumberFrom},
                     {"c.htje", &R::HtjeEnd, Match::kNumberTo}});
#pragma GCC diagnostic pop
  return ReportFilters(std::move(f));
}

// The filters of one side of the join: the payments' (p.) or the contracts'.
ListSpec<R> Side(ListSpec<R> spec, bool payments) {
  std::erase_if(spec.filters, [&](const Filter<R>& f) { return f.column.starts_with("p.") != payments; });
  return spec;
}

// Ranges on the invoiced, actual, owed and not-invoiced sums, in that order.
ListSpec<R> SumRanges(std::string_view fpje, std::string_view sjje, std::string_view sqje, std::string_view wkpje) {
  return {.filters = {{fpje, &R::FpjeBegin, Match::kNumberFrom},
                      {fpje, &R::FpjeEnd, Match::kNumberTo},
                      {sjje, &R::SjjeBegin, Match::kNumberFrom},
                      {sjje, &R::SjjeEnd, Match::kNumberTo},
                      {sqje, &R::SqjeBegin, Match::kNumberFrom},
                      {sqje, &R::SqjeEnd, Match::kNumberTo},
                      {wkpje, &R::WkpjeBegin, Match::kNumberFrom},
                      {wkpje, &R::WkpjeEnd, Match::kNumberTo}}};
}

// The per-contract rows that the pair and salesperson sums regroup as t.
const std::string kPerContract =
    "p.htbh AS htbh, MAX(c.htjf) AS htjf, MAX(c.htyf) AS htyf, MAX(c.ywy) AS ywy, MAX(c.htfl) AS htfl, "
    "MAX(c.htje) AS htje, MAX(c.money_type) AS money_type, MAX(c.sfklx) AS sfklx, " +
    dal::SumOrZero("p.sjje") + " AS sjje, " + dal::SumOrZero("p.fpje") + " AS fpje";
// Those rows when a number joins at most one contract: its contract's columns and its sums as
// they are, which is what the maximum and the sum over that one row give.
constexpr std::string_view kPerContractOnce =
    "p.htbh AS htbh, c.htjf AS htjf, c.htyf AS htyf, c.ywy AS ywy, c.htfl AS htfl, c.htje AS htje, "
    "c.money_type AS money_type, c.sfklx AS sfklx, p.sjje AS sjje, p.fpje AS fpje";
// Those rows read from the contracts, each paid number's sums looked up in the payments' index
// in the order the grouping by number adds them.
constexpr std::string_view kPerContractInKeyOrder =
    "c.htbh AS htbh, c.htjf AS htjf, c.htyf AS htyf, c.ywy AS ywy, c.htfl AS htfl, c.htje AS htje, "
    "c.money_type AS money_type, c.sfklx AS sfklx, "
    "(SELECT COALESCE(SUM(p.sjje), 0) FROM payment_history AS p WHERE p.htbh = c.htbh) AS sjje, "
    "(SELECT COALESCE(SUM(p.fpje), 0) FROM payment_history AS p WHERE p.htbh = c.htbh) AS fpje "
    "FROM contract AS c WHERE EXISTS (SELECT 1 FROM payment_history AS p WHERE p.htbh = c.htbh)";
constexpr std::string_view kPaymentsWithContracts = "payment_history AS p LEFT JOIN contract AS c ON p.htbh = c.htbh";
// The payments summed per contract number before they meet their contracts: one join per
// number rather than per payment. A number held by k contracts still adds its sums k times.
const std::string kSummedPaymentsWithContracts = "(SELECT p.htbh AS htbh, " + dal::SumOrZero("p.sjje") + " AS sjje, " +
                                                 dal::SumOrZero("p.fpje") +
                                                 " AS fpje FROM payment_history AS p{where} "
                                                 "GROUP BY p.htbh) AS p LEFT JOIN contract AS c ON p.htbh = c.htbh";

const std::string kContractSjje = dal::TwoPlaces(dal::SumOrZero("p.sjje"));
const std::string kContractSqje = dal::TwoPlaces("MAX(c.htje) - " + dal::SumOrZero("p.sjje"));
const std::string kContractFpje = dal::TwoPlaces(dal::SumOrZero("p.fpje"));
const std::string kContractWkpje = dal::TwoPlaces("MAX(c.htje) - " + dal::SumOrZero("p.fpje"));

const std::string kGroupHtje = dal::TwoPlaces(dal::SumOrZero("t.htje"));
const std::string kGroupSjje = dal::TwoPlaces(dal::SumOrZero("t.sjje"));
const std::string kGroupSqje = dal::TwoPlaces(dal::SumOrZero("t.htje") + " - " + dal::SumOrZero("t.sjje"));
const std::string kGroupFpje = dal::TwoPlaces(dal::SumOrZero("t.fpje"));
const std::string kGroupWkpje = dal::TwoPlaces(dal::SumOrZero("t.htje") + " - " + dal::SumOrZero("t.fpje"));

// The columns of a group after its key columns.
std::vector<ReportColumn> GroupSums(std::vector<ReportColumn> keys) {
  keys.insert(keys.end(), {{"MAX(t.htfl)", "htfl", Cell::kText, "合同分类", 26},
                           {kGroupHtje, "htje", Cell::kAmount, "合同金额", 14},
                           {"MAX(t.money_type)", "moneyType", Cell::kText, "货币类型", 10},
                           {"MAX(t.sfklx)", "sfklx", Cell::kText, "收付类型", 10},
                           {kGroupSjje, "sjje", Cell::kAmount, "实际金额", 15},
                           {kGroupSqje, "sqje", Cell::kAmount, "所欠金额", 15},
                           {kGroupFpje, "fpje", Cell::kAmount, "发票金额", 15},
                           {kGroupWkpje, "wkpje", Cell::kAmount, "未开票金额", 15}});
  return keys;
}

}  // namespace

const ReportDef& PaymentSumReport() {
  static const ReportDef def{
      .key = "paymentSum",
      .emptyMessage = "没有可导出的合同收付款汇总数据！",
      .columns = {{"MIN(p.id)", "id", Cell::kInteger},
                  {"p.htbh", "htbh", Cell::kText, "合同编号", 20},
                  {"MAX(c.htmc)", "htmc", Cell::kText, "合同名称", 30},
                  {"MAX(c.htfl)", "htfl", Cell::kText, "合同分类", 26},
                  {"MAX(c.htje)", "htje", Cell::kAmount, "合同金额", 14},
                  {"MAX(c.money_type)", "moneyType", Cell::kText, "货币类型", 10},
                  {"MAX(c.sfklx)", "sfklx", Cell::kText, "收付类型", 10},
                  {kContractSjje, "sjje", Cell::kAmount, "实际金额", 15},
                  {kContractSqje, "sqje", Cell::kAmount, "所欠金额", 15},
                  {kContractFpje, "fpje", Cell::kAmount, "发票金额", 15},
                  {kContractWkpje, "wkpje", Cell::kAmount, "未开票金额", 15}},
      .from = kPaymentsWithContracts,
      .filters = SumFilters(nullptr),
      .selection = {Pick::kTrimmedTexts, "p.htbh"},
      .groupBy = "p.htbh",
      .having = SumRanges(kContractFpje, kContractSjje, kContractSqje, kContractWkpje),
      .order = "p.htbh",
      .records = "payment_history AS p",
      .recordNumber = "p.htbh",
  };
  return def;
}

// Pairs are grouped, ordered and chosen with an unset party read as empty text, so that a
// chosen row finds its contracts and two rows never share one key.
const ReportDef& PartnerSumReport() {
  static const ReportDef def{
      .key = "partnerSum",
      .emptyMessage = "没有可导出的往来单位收付款汇总数据！",
      .columns = GroupSums({{"COALESCE(t.htjf, '') || '|' || COALESCE(t.htyf, '')", "unitKey"},
                            {"COALESCE(t.htjf, '')", "htjf", Cell::kText, "合同甲方", 22},
                            {"COALESCE(t.htyf, '')", "htyf", Cell::kText, "合同乙方", 30}}),
      .from = kSummedPaymentsWithContracts,
      .filters = Side(SumFilters(nullptr), false),
      .innerFilters = Side(SumFilters(nullptr), true),
      .selection = {Pick::kPartnerPairs},
      .groupBy = "p.htbh",
      .perContract = kPerContract,
      .perContractOnce = kPerContractOnce,
      .inKeyOrder = kPerContractInKeyOrder,
      .groupKeys =
          "SELECT g.htjf, g.htyf FROM (SELECT DISTINCT COALESCE(htjf, '') AS htjf, COALESCE(htyf, '') AS htyf "
          "FROM contract) AS g WHERE EXISTS (SELECT 1 FROM contract AS c JOIN payment_history AS p ON "
          "p.htbh = c.htbh WHERE COALESCE(c.htjf, '') = g.htjf AND COALESCE(c.htyf, '') = g.htyf)",
      .regroupBy = "COALESCE(t.htjf, ''), COALESCE(t.htyf, '')",
      .having = SumRanges(kGroupFpje, kGroupSjje, kGroupSqje, kGroupWkpje),
      .order = "COALESCE(t.htjf, ''), COALESCE(t.htyf, '')",
  };
  return def;
}

const ReportDef& SalespersonSumReport() {
  static const ReportDef def{
      .key = "salespersonSum",
      .emptyMessage = "没有可导出的业务员业绩汇总数据！",
      .columns = GroupSums({{"COALESCE(t.ywy, '')", "ywy", Cell::kText, "业务员", 16}}),
      .from = kSummedPaymentsWithContracts,
      .filters = Side(SumFilters(&R::Ywy), false),
      .innerFilters = Side(SumFilters(&R::Ywy), true),
      .selection = {Pick::kTexts, "COALESCE(c.ywy, '')"},
      .groupBy = "p.htbh",
      .perContract = kPerContract,
      .perContractOnce = kPerContractOnce,
      .inKeyOrder = kPerContractInKeyOrder,
      .groupKeys =
          "SELECT g.k FROM (SELECT DISTINCT COALESCE(ywy, '') AS k FROM contract) AS g WHERE EXISTS "
          "(SELECT 1 FROM contract AS c JOIN payment_history AS p ON p.htbh = c.htbh WHERE "
          "COALESCE(c.ywy, '') = g.k)",
      .keyColumn = "COALESCE(c.ywy, '')",
      .regroupBy = "COALESCE(t.ywy, '')",
      .having = SumRanges(kGroupFpje, kGroupSjje, kGroupSqje, kGroupWkpje),
      .order = "COALESCE(t.ywy, '')",
  };
  return def;
}

}  // namespace cv::service::chart
