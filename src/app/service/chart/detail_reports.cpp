/*
 * Builds constant report definitions as plain data and hands each out by reference; no query is
 * run here. Each function pairs one record table with contract through a LEFT JOIN on htbh, and
 * the columns, filters, selection and order of that definition all speak through the aliases set
 * in its from text. The filters point at members of the shared ReportRequest, so one definition
 * serves every request without holding any request's values. The functions do not depend on each
 * other and may be called in any order.
 */
#include "app/service/chart/report.h"

// The five detail reports: one row per record kept under a contract, with columns of the
// contract its number names (a record without one keeps empty contract columns).
namespace cv::service::chart {

using R = ReportRequest;

// The record's own number is read as a.htbh, not c.htbh, so it is filled even when no contract row
// matches the join. One row per amendment rests on htbh being unique in contract: were two
// contract rows to hold the same number, amendment 7 under it would come out twice, and ordering
// by a.id could not tell the two rows apart. The same holds for the other four definitions.
const ReportDef& AmendmentInfoReport() {
  // Built on the first call, ReportFilters included, and kept until the program ends; the language
  // makes that first call safe to race from several threads. The designated initializers must stay
  // in the order in which ReportDef declares its members, or this does not compile. Both joined
  // tables have an htbh, so a column without its alias would be ambiguous. A range takes two
  // entries on the same column, one for each bound: bgrq, sqrq and pzrq make six entries here.
  static const ReportDef def{
      .key = "amendmentInfo",
      .emptyMessage = "没有可导出的合同变更情况数据！",
      .columns =
          {
              {"a.id", "id", Cell::kInteger},
              {"a.htbh", "htbh", Cell::kText, "合同编号", 20},
              {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
              {"c.htje", "htje", Cell::kAmount, "合同金额", 14},
              {"c.htsfgd", "htsfgd", Cell::kFlag},
              {"a.bgbh", "bgbh", Cell::kText, "变更编号", 20},
              {"a.bgrq", "bgrq", Cell::kDate, "变更日期", 14},
              {"a.bgxm", "bgxm", Cell::kText, "变更项目", 14},
              {"a.bgq", "bgq", Cell::kText, "变更前", 20},
              {"a.bgh", "bgh", Cell::kText, "变更后", 20},
              {"a.bgsm", "bgsm", Cell::kText, "变更说明", 30},
              {"a.sqr", "sqr", Cell::kText, "申请人", 12},
              {"a.sqrq", "sqrq", Cell::kDate, "申请日期", 14},
              {"a.pzr", "pzr", Cell::kText, "批准人", 12},
              {"a.pzrq", "pzrq", Cell::kDate, "批准日期", 14},
              {"a.remarks", "remarks", Cell::kText, "备注", 20},
              {"a.lrr", "lrr", Cell::kText, "录入人", 12},
              {"a.lrrq", "lrrq", Cell::kDate, "录入日期", 14},
              {"a.xgr", "xgr", Cell::kText, "修改人", 12},
              {"a.xgrq", "xgrq", Cell::kDate, "修改日期", 14},
          },
      .from = "contract_amendment AS a LEFT JOIN contract AS c ON a.htbh = c.htbh",
      .filters = ReportFilters({
          {"a.htbh", &R::Htbh, Match::kByMode},       {"c.htmc", &R::Htmc, Match::kByMode},
          {"c.htfl", &R::Htfl, Match::kByMode},       {"c.ssxm", &R::Ssxm, Match::kByMode},
          {"c.htzt", &R::Htzt, Match::kByMode},       {"c.zrbm", &R::Zrbm, Match::kByMode},
          {"a.bgxm", &R::Bgxm, Match::kByMode},       {"a.bgq", &R::Bgq, Match::kByMode},
          {"a.bgh", &R::Bgh, Match::kByMode},         {"a.bgsm", &R::Bgsm, Match::kByMode},
          {"a.sqr", &R::Sqr, Match::kByMode},         {"a.pzr", &R::Pzr, Match::kByMode},
          {"a.remarks", &R::Remarks, Match::kByMode}, {"a.bgrq", &R::BgrqBegin, Match::kDayFrom},
          {"a.bgrq", &R::BgrqEnd, Match::kDayTo},     {"a.sqrq", &R::SqrqBegin, Match::kDayFrom},
          {"a.sqrq", &R::SqrqEnd, Match::kDayTo},     {"a.pzrq", &R::PzrqBegin, Match::kDayFrom},
          {"a.pzrq", &R::PzrqEnd, Match::kDayTo},     {"c.htsfgd", &R::Htsfgd, Match::kFlag},
      }),
      .selection = {Pick::kIds, "a.id"},
      .order = "a.id",
  };
  // A reference to a static stays valid after the return, so callers may keep it; being const, it
  // cannot be altered for a single request.
  return def;
}

// The contract's htfl, ssxm, htzt and zrbm can be filtered on although none of them is a column of
// the result. That works because the join brings in the whole contract row, so dropping the join
// would break those filters as well as the contract columns. The same four are filter-only in the
// amendment and claim definitions.
const ReportDef& BreachInfoReport() {
  // Selection goes by b.id, the breach's own key, and not by htbh: of two breaches 4 and 9 under
  // one contract, either can be picked without the other. The amount range applies to wyje, the
  // breach's amount; the contract's htje is shown but has no filter here. wyksrq and wyjsrq each
  // have a range of their own, so the start and the end of a breach are bounded independently.
  static const ReportDef def{
      .key = "breachInfo",
      .emptyMessage = "没有可导出的合同违约情况数据！",
      .columns =
          {
              {"b.id", "id", Cell::kInteger},
              {"b.htbh", "htbh", Cell::kText, "合同编号", 20},
              {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
              {"c.htje", "htje", Cell::kAmount, "合同金额", 14},
              {"c.htsfgd", "htsfgd", Cell::kFlag},
              {"b.wybh", "wybh", Cell::kText, "违约编号", 20},
              {"b.dfdsr", "dfdsr", Cell::kText, "对方当事人", 20},
              {"b.htjd", "htjd", Cell::kText, "合同阶段", 12},
              {"b.wyje", "wyje", Cell::kAmount, "违约金额", 14},
              {"b.wyyy", "wyyy", Cell::kText, "违约原因", 30},
              {"b.clcx", "clcx", Cell::kText, "处理程序", 20},
              {"b.cljg", "cljg", Cell::kText, "处理结果", 30},
              {"b.wyksrq", "wyksrq", Cell::kDate, "违约开始时间", 14},
              {"b.wyjsrq", "wyjsrq", Cell::kDate, "违约结束时间", 14},
              {"b.remarks", "remarks", Cell::kText, "备注", 20},
              {"b.lrr", "lrr", Cell::kText, "录入人", 12},
              {"b.lrrq", "lrrq", Cell::kDate, "录入日期", 14},
              {"b.xgr", "xgr", Cell::kText, "修改人", 12},
              {"b.xgrq", "xgrq", Cell::kDate, "修改日期", 14},
          },
      .from = "contract_breach AS b LEFT JOIN contract AS c ON b.htbh = c.htbh",
      .filters = ReportFilters({
          {"b.htbh", &R::Htbh, Match::kByMode},           {"c.htmc", &R::Htmc, Match::kByMode},
          {"c.htfl", &R::Htfl, Match::kByMode},           {"c.ssxm", &R::Ssxm, Match::kByMode},
          {"c.htzt", &R::Htzt, Match::kByMode},           {"c.zrbm", &R::Zrbm, Match::kByMode},
          {"b.dfdsr", &R::Dfdsr, Match::kByMode},         {"b.htjd", &R::Htjd, Match::kByMode},
          {"b.wyyy", &R::Wyyy, Match::kByMode},           {"b.clcx", &R::Clcx, Match::kByMode},
          {"b.cljg", &R::Cljg, Match::kByMode},           {"b.remarks", &R::Remarks, Match::kByMode},
          {"b.wyje", &R::WyjeBegin, Match::kNumberFrom},  {"b.wyje", &R::WyjeEnd, Match::kNumberTo},
          {"b.wyksrq", &R::WyksrqBegin, Match::kDayFrom}, {"b.wyksrq", &R::WyksrqEnd, Match::kDayTo},
          {"b.wyjsrq", &R::WyjsrqBegin, Match::kDayFrom}, {"b.wyjsrq", &R::WyjsrqEnd, Match::kDayTo},
          {"c.htsfgd", &R::Htsfgd, Match::kFlag},
      }),
      .selection = {Pick::kIds, "b.id"},
      .order = "b.id",
  };
  return def;
}

// The alias c already stands for contract in the join, so the claim table goes by m. An entry
// copied from another definition has to have its alias changed to m, since a, b, e and p name
// nothing in this from text.
const ReportDef& ClaimInfoReport() {
  // spbh is shown but has no filter entry, like bgbh and wybh in the two definitions above; to
  // search by it, an entry is needed in the filters as well as in the columns. The remarks filter
  // reads m.remarks, the claim's own text.
  static const ReportDef def{
      .key = "claimInfo",
      .emptyMessage = "没有可导出的合同索赔情况数据！",
      .columns =
          {
              {"m.id", "id", Cell::kInteger},
              {"m.htbh", "htbh", Cell::kText, "合同编号", 20},
              {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
              {"c.htje", "htje", Cell::kAmount, "合同金额", 14},
              {"c.htsfgd", "htsfgd", Cell::kFlag},
              {"m.spbh", "spbh", Cell::kText, "索赔编号", 20},
              {"m.sprq", "sprq", Cell::kDate, "索赔日期", 14},
              {"m.spyj", "spyj", Cell::kText, "索赔依据", 20},
              {"m.spfs", "spfs", Cell::kText, "索赔方式", 14},
              {"m.spje", "spje", Cell::kAmount, "索赔金额", 14},
              {"m.spyy", "spyy", Cell::kText, "索赔原因", 30},
              {"m.remarks", "remarks", Cell::kText, "备注", 20},
              {"m.lrr", "lrr", Cell::kText, "录入人", 12},
              {"m.lrrq", "lrrq", Cell::kDate, "录入日期", 14},
              {"m.xgr", "xgr", Cell::kText, "修改人", 12},
              {"m.xgrq", "xgrq", Cell::kDate, "修改日期", 14},
          },
      .from = "contract_claim AS m LEFT JOIN contract AS c ON m.htbh = c.htbh",
      .filters = ReportFilters({
          {"m.htbh", &R::Htbh, Match::kByMode},
          {"c.htmc", &R::Htmc, Match::kByMode},
          {"c.htfl", &R::Htfl, Match::kByMode},
          {"c.ssxm", &R::Ssxm, Match::kByMode},
          {"c.htzt", &R::Htzt, Match::kByMode},
          {"c.zrbm", &R::Zrbm, Match::kByMode},
          {"m.spyj", &R::Spyj, Match::kByMode},
          {"m.spfs", &R::Spfs, Match::kByMode},
          {"m.spyy", &R::Spyy, Match::kByMode},
          {"m.remarks", &R::Remarks, Match::kByMode},
          {"m.spje", &R::SpjeBegin, Match::kNumberFrom},
          {"m.spje", &R::SpjeEnd, Match::kNumberTo},
          {"m.sprq", &R::SprqBegin, Match::kDayFrom},
          {"m.sprq", &R::SprqEnd, Match::kDayTo},
          {"c.htsfgd", &R::Htsfgd, Match::kFlag},
      }),
      .selection = {Pick::kIds, "m.id"},
      .order = "m.id",
  };
  return def;
}

// Contract fields weigh more here than in the three definitions above: htfl and htzt are result
// columns as well as filters, and the contract's htje has a number range. The execution table
// supplies no remarks, neither as a column nor as a filter.
const ReportDef& ExecutionInfoReport() {
  // Jsfs is matched against c.jsfs, the contract's value, while PaymentInfoReport matches the same
  // request member against p.jsfs, the payment's own. A filter entry therefore cannot be moved
  // between the two without changing which table it tests. htjf, htyf, ssxm, zrbm and jsfs narrow
  // the rows without appearing among the columns.
  static const ReportDef def{
      .key = "executionInfo",
      .emptyMessage = "没有可导出的合同执行情况数据！",
      .columns =
          {
              {"e.id", "id", Cell::kInteger},
              {"e.htbh", "htbh", Cell::kText, "合同编号", 20},
              {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
              {"c.htfl", "htfl", Cell::kText, "合同分类", 26},
              {"c.htje", "htje", Cell::kAmount, "合同金额", 14},
              {"c.htzt", "htzt", Cell::kText, "合同状态", 12},
              {"c.htsfgd", "htsfgd", Cell::kFlag},
              {"e.zxrq", "zxrq", Cell::kDate, "执行日期", 14},
              {"e.zxjd", "zxjd", Cell::kText, "执行进度", 12},
              {"e.zrr", "zrr", Cell::kText, "执行责任人", 14},
              {"e.htzxqksm", "htzxqksm", Cell::kText, "执行情况说明", 30},
              {"e.lrr", "lrr", Cell::kText, "录入人", 12},
              {"e.lrrq", "lrrq", Cell::kDate, "录入日期", 14},
              {"e.xgr", "xgr", Cell::kText, "修改人", 12},
              {"e.xgrq", "xgrq", Cell::kDate, "修改日期", 14},
          },
      .from = "contract_execution AS e LEFT JOIN contract AS c ON e.htbh = c.htbh",
      .filters = ReportFilters({
          {"e.htbh", &R::Htbh, Match::kByMode},
          {"c.htmc", &R::Htmc, Match::kByMode},
          {"c.htfl", &R::Htfl, Match::kByMode},
          {"c.htjf", &R::Htjf, Match::kByMode},
          {"c.htyf", &R::Htyf, Match::kByMode},
          {"c.ssxm", &R::Ssxm, Match::kByMode},
          {"c.htzt", &R::Htzt, Match::kByMode},
          {"c.jsfs", &R::Jsfs, Match::kByMode},
          {"c.zrbm", &R::Zrbm, Match::kByMode},
          {"e.zxjd", &R::Zxjd, Match::kByMode},
          {"e.zrr", &R::Zrr, Match::kByMode},
          {"e.htzxqksm", &R::Htzxqksm, Match::kByMode},
          {"c.htje", &R::HtjeBegin, Match::kNumberFrom},
          {"c.htje", &R::HtjeEnd, Match::kNumberTo},
          {"e.zxrq", &R::ZxrqBegin, Match::kDayFrom},
          {"e.zxrq", &R::ZxrqEnd, Match::kDayTo},
          {"c.htsfgd", &R::Htsfgd, Match::kFlag},
      }),
      .selection = {Pick::kIds, "e.id"},
      .order = "e.id",
  };
  return def;
}

// Unlike the other four, this definition has neither a column nor a filter for htsfgd, and no
// filter for zrbm. It does filter on who entered or changed the record (lrr, xgr) and on the dates
// of both. moneyType is the one output key in these definitions that differs from its database
// column, money_type.
const ReportDef& PaymentInfoReport() {
  // records repeats the alias p, so conditions on p columns read the same with or without the
  // join, while a condition on a c column needs the full from text. Counting payments alone gives
  // the joined total only while each payment matches at most one contract: if a number with three
  // payments stood in contract twice, the join would yield three rows more than records.
  // recordNumber is the payment's side of the join condition and has to change with it.
  static const ReportDef def{
      .key = "paymentInfo",
      .emptyMessage = "没有可导出的合同收付款明细数据！",
      .columns =
          {
              {"p.id", "id", Cell::kInteger},
              {"p.htbh", "htbh", Cell::kText, "合同编号", 20},
              {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
              {"c.htfl", "htfl", Cell::kText, "合同分类", 26},
              {"c.htje", "htje", Cell::kAmount, "合同金额", 14},
              {"c.money_type", "moneyType", Cell::kText, "货币类型", 10},
              {"c.sfklx", "sfklx", Cell::kText, "收付类型", 10},
              {"p.sfbh", "sfbh", Cell::kText, "收付编号", 19},
              {"p.jsfs", "jsfs", Cell::kText, "结算方式", 13},
              {"p.sfrq", "sfrq", Cell::kDate, "收付日期", 14},
              {"p.fpje", "fpje", Cell::kAmount, "发票金额", 15},
              {"p.sjje", "sjje", Cell::kAmount, "实际金额", 15},
              {"p.remarks", "remarks", Cell::kText, "备注", 18},
              {"p.lrr", "lrr", Cell::kText, "录入人", 12},
              {"p.lrrq", "lrrq", Cell::kDate, "录入日期", 14},
              {"p.xgr", "xgr", Cell::kText, "修改人", 12},
              {"p.xgrq", "xgrq", Cell::kDate, "修改日期", 14},
          },
      .from = "payment_history AS p LEFT JOIN contract AS c ON p.htbh = c.htbh",
      .filters = ReportFilters({
          {"p.htbh", &R::Htbh, Match::kByMode},
          {"c.htmc", &R::Htmc, Match::kByMode},
          {"c.htfl", &R::Htfl, Match::kByMode},
          {"c.htjf", &R::Htjf, Match::kByMode},
          {"c.htyf", &R::Htyf, Match::kByMode},
          {"c.ssxm", &R::Ssxm, Match::kByMode},
          {"c.htzt", &R::Htzt, Match::kByMode},
          {"c.money_type", &R::MoneyType, Match::kByMode},
          {"c.sfklx", &R::Sfklx, Match::kByMode},
          {"p.sfbh", &R::Sfbh, Match::kByMode},
          {"p.jsfs", &R::Jsfs, Match::kByMode},
          {"p.remarks", &R::Remarks, Match::kByMode},
          {"p.lrr", &R::Lrr, Match::kByMode},
          {"p.xgr", &R::Xgr, Match::kByMode},
          {"c.htje", &R::HtjeBegin, Match::kNumberFrom},
          {"c.htje", &R::HtjeEnd, Match::kNumberTo},
          {"p.fpje", &R::FpjeBegin, Match::kNumberFrom},
          {"p.fpje", &R::FpjeEnd, Match::kNumberTo},
          {"p.sjje", &R::SjjeBegin, Match::kNumberFrom},
          {"p.sjje", &R::SjjeEnd, Match::kNumberTo},
          {"p.sfrq", &R::SfrqBegin, Match::kDayFrom},
          {"p.sfrq", &R::SfrqEnd, Match::kDayTo},
          {"p.lrrq", &R::LrrqBegin, Match::kDayFrom},
          {"p.lrrq", &R::LrrqEnd, Match::kDayTo},
          {"p.xgrq", &R::XgrqBegin, Match::kDayFrom},
          {"p.xgrq", &R::XgrqEnd, Match::kDayTo},
      }),
      .selection = {Pick::kIds, "p.id"},
      .order = "p.id",
      // every payment joined is half a million look-ups; a count of them alone is not
      .records = "payment_history AS p",
      .recordNumber = "p.htbh",
  };
  // The first four definitions leave records and recordNumber out, so there those members keep
  // their default values; only this one sets them.
  return def;
}

}  // namespace cv::service::chart
