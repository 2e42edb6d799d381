#include "app/service/chart/report.h"

// Receipts and payments summed per contract, and over those per-contract sums per pair of
// parties and per salesperson (each contract's amount counting once in its group). Sums are
// rounded to two places, so that REAL amounts add up exactly and ranges compare what shows.
namespace cv::service::chart {
namespace {

using R = ReportRequest;

// The contract filters of the three sums, with the salesperson filter when `ywy` is set
// (after Party B).
ListSpec<R> SumFilters(std::string R::*ywy) {
  std::vector<Filter<R>> f{{"p.htbh", &R::Htbh, Match::kByMode}, {"c.htmc", &R::Htmc, Match::kByMode},
                           {"c.htfl", &R::Htfl, Match::kByMode}, {"c.htjf", &R::Htjf, Match::kByMode},
                           {"c.htyf", &R::Htyf, Match::kByMode}};
  if (ywy) f.push_back({"c.ywy", ywy, Match::kByMode});
  f.insert(f.end(), {{"c.ssxm", &R::Ssxm, Match::kByMode},
                     {"c.htzt", &R::Htzt, Match::kByMode},
                     {"c.money_type", &R::MoneyType, Match::kByMode},
                     {"c.sfklx", &R::Sfklx, Match::kByMode},
                     {"p.sfbh", &R::Sfbh, Match::kByMode},
                     {"p.jsfs", &R::Jsfs, Match::kByMode},
                     {"p.remarks", &R::Remarks, Match::kByMode},
                     {"c.htje", &R::HtjeBegin, Match::kNumberFrom},
                     {"c.htje", &R::HtjeEnd, Match::kNumberTo}});
  return ReportFilters(std::move(f));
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
constexpr std::string_view kPerContract =
    "p.htbh AS htbh, MAX(c.htjf) AS htjf, MAX(c.htyf) AS htyf, MAX(c.ywy) AS ywy, MAX(c.htfl) AS htfl, "
    "MAX(c.htje) AS htje, MAX(c.money_type) AS money_type, MAX(c.sfklx) AS sfklx, "
    "COALESCE(SUM(p.sjje), 0) AS sjje, COALESCE(SUM(p.fpje), 0) AS fpje";
constexpr std::string_view kPaymentsWithContracts = "payment_history AS p LEFT JOIN contract AS c ON p.htbh = c.htbh";

constexpr std::string_view kGroupHtje = "ROUND(COALESCE(SUM(t.htje), 0), 2)";
constexpr std::string_view kGroupSjje = "ROUND(COALESCE(SUM(t.sjje), 0), 2)";
constexpr std::string_view kGroupSqje = "ROUND(COALESCE(SUM(t.htje), 0) - COALESCE(SUM(t.sjje), 0), 2)";
constexpr std::string_view kGroupFpje = "ROUND(COALESCE(SUM(t.fpje), 0), 2)";
constexpr std::string_view kGroupWkpje = "ROUND(COALESCE(SUM(t.htje), 0) - COALESCE(SUM(t.fpje), 0), 2)";

// The columns of a group after its key columns.
std::vector<ReportColumn> GroupSums(std::vector<ReportColumn> keys) {
  keys.insert(keys.end(), {{"MAX(t.htfl)", "htfl"},
                           {kGroupHtje, "htje", Cell::kAmount},
                           {"MAX(t.money_type)", "moneyType"},
                           {"MAX(t.sfklx)", "sfklx"},
                           {kGroupSjje, "sjje", Cell::kAmount},
                           {kGroupSqje, "sqje", Cell::kAmount},
                           {kGroupFpje, "fpje", Cell::kAmount},
                           {kGroupWkpje, "wkpje", Cell::kAmount}});
  return keys;
}

std::vector<ExportColumn> SumExports(std::vector<ExportColumn> keys) {
  keys.insert(keys.end(), {{"合同分类", "htfl", 26},
                           {"合同金额", "htje", 14},
                           {"货币类型", "moneyType", 10},
                           {"收付类型", "sfklx", 10},
                           {"实际金额", "sjje", 15},
                           {"所欠金额", "sqje", 15},
                           {"发票金额", "fpje", 15},
                           {"未开票金额", "wkpje", 15}});
  return keys;
}

}  // namespace

const ReportDef& PaymentSumReport() {
  static const ReportDef def{
      .key = "paymentSum",
      .emptyMessage = "没有可导出的合同收付款汇总数据！",
      .columns = {{"MIN(p.id)", "id", Cell::kInteger},
                  {"p.htbh", "htbh"},
                  {"MAX(c.htmc)", "htmc"},
                  {"MAX(c.htfl)", "htfl"},
                  {"MAX(c.htje)", "htje", Cell::kAmount},
                  {"MAX(c.money_type)", "moneyType"},
                  {"MAX(c.sfklx)", "sfklx"},
                  {"ROUND(COALESCE(SUM(p.sjje), 0), 2)", "sjje", Cell::kAmount},
                  {"ROUND(MAX(c.htje) - COALESCE(SUM(p.sjje), 0), 2)", "sqje", Cell::kAmount},
                  {"ROUND(COALESCE(SUM(p.fpje), 0), 2)", "fpje", Cell::kAmount},
                  {"ROUND(MAX(c.htje) - COALESCE(SUM(p.fpje), 0), 2)", "wkpje", Cell::kAmount}},
      .from = kPaymentsWithContracts,
      .filters = SumFilters(nullptr),
      .selection = {Pick::kTrimmedTexts, "p.htbh"},
      .groupBy = "p.htbh",
      .having = SumRanges("ROUND(COALESCE(SUM(p.fpje), 0), 2)", "ROUND(COALESCE(SUM(p.sjje), 0), 2)",
                          "ROUND(MAX(c.htje) - COALESCE(SUM(p.sjje), 0), 2)",
                          "ROUND(MAX(c.htje) - COALESCE(SUM(p.fpje), 0), 2)"),
      .order = "p.htbh",
      .exports = SumExports({{"合同编号", "htbh", 20}, {"合同名称", "htmc", 30}}),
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
                            {"COALESCE(t.htjf, '')", "htjf"},
                            {"COALESCE(t.htyf, '')", "htyf"}}),
      .from = kPaymentsWithContracts,
      .filters = SumFilters(nullptr),
      .selection = {Pick::kPartnerPairs},
      .groupBy = "p.htbh",
      .perContract = kPerContract,
      .regroupBy = "COALESCE(t.htjf, ''), COALESCE(t.htyf, '')",
      .having = SumRanges(kGroupFpje, kGroupSjje, kGroupSqje, kGroupWkpje),
      .order = "COALESCE(t.htjf, ''), COALESCE(t.htyf, '')",
      .exports = SumExports({{"合同甲方", "htjf", 22}, {"合同乙方", "htyf", 30}}),
  };
  return def;
}

const ReportDef& SalespersonSumReport() {
  static const ReportDef def{
      .key = "salespersonSum",
      .emptyMessage = "没有可导出的业务员业绩汇总数据！",
      .columns = GroupSums({{"COALESCE(t.ywy, '')", "ywy"}}),
      .from = kPaymentsWithContracts,
      .filters = SumFilters(&R::Ywy),
      .selection = {Pick::kTexts, "COALESCE(c.ywy, '')"},
      .groupBy = "p.htbh",
      .perContract = kPerContract,
      .regroupBy = "COALESCE(t.ywy, '')",
      .having = SumRanges(kGroupFpje, kGroupSjje, kGroupSqje, kGroupWkpje),
      .order = "COALESCE(t.ywy, '')",
      .exports = SumExports({{"业务员", "ywy", 16}}),
  };
  return def;
}

}  // namespace cv::service::chart
