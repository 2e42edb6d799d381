/*
 * Supplies the definition that the report engine turns into SQL for one request: the request's
 * RemindType picks among three fixed descriptions of the contract table. Each differs in the date
 * column that the engine holds between today and the last reminder day, and in its amounts. They
 * share one route key and the same JSON keys, so a caller reads every kind alike.
 */
#include "app/service/chart/report.h"
#include "framework/dal/money_sum.h"

// The contract reminders: contracts that start, end, or end with money still due within the
// next days. Chosen contracts are listed whole, their number being the total.
namespace cv::service::chart {
namespace {

// The definition keeps views, not copies, of both arguments, so they must outlive it; the callers
// pass literals. The two untitled zeros keep the paid and unpaid keys in the list without summing
// payments, and stay out of the export.
ReportDef StartOrEnd(std::string_view dateColumn, std::string_view order) {
  return {
      .key = "contractRemind",
      .emptyMessage = "没有可导出的合同提醒数据！",
      .columns = {{"id", "id", Cell::kInteger},
                  {"htbh", "htbh", Cell::kText, "合同编号", 20},
                  {"htmc", "htmc", Cell::kText, "合同名称", 30},
                  {"start_date", "start_date", Cell::kDate, "开始日期", 14},
                  {"end_date", "end_date", Cell::kDate, "结束日期", 14},
                  {"htfl", "htfl", Cell::kText, "合同分类", 26},
                  {"sfklx", "sfklx", Cell::kText, "收付类型", 12},
                  {"htje", "htje", Cell::kAmount, "合同金额", 14},
                  {"money_type", "money_type", Cell::kText, "货币类型", 12},
                  {"jsfs", "jsfs", Cell::kText, "结算方式", 12},
                  {"htqdrq", "htqdrq", Cell::kDate, "签订日期", 14},
                  {"htzt", "htzt", Cell::kText, "合同状态", 12},
                  {"0", "ysyfje", Cell::kAmount},
                  {"0", "wswfje", Cell::kAmount}},
      .from = "contract",
      .window = dateColumn,
      .selection = {Pick::kIds, "id"},
      .order = order,
      .choiceReadsAll = true,
  };
}

// What the contract's payment records sum to, one subquery per contract of the window, so
// that the window's index picks the contracts before anything is summed.
const std::string kPaidSum =
    "(SELECT " + dal::SumOrZero("p.sjje") + " FROM payment_history AS p WHERE p.htbh = c.htbh)";
// Definitions hold views into these strings, so they must stay at namespace scope. For an htje of
// 1000 and payments of 300 and 200, paid is 500 and unpaid 500.
const std::string kPaid = dal::TwoPlaces(kPaidSum);
const std::string kUnpaid = dal::TwoPlaces("c.htje - " + kPaidSum);

// The alias c is required, because the payment subqueries refer to c.htbh. Untitled NULL and ''
// columns only fill keys that the other reminders have.
const ReportDef& Expiring() {
  static const ReportDef def{
      .key = "contractRemind",
      .emptyMessage = "没有可导出的合同提醒数据！",
      .columns = {{"c.id", "id", Cell::kInteger},
                  {"c.htbh", "htbh", Cell::kText, "合同编号", 20},
                  {"c.htmc", "htmc", Cell::kText, "合同名称", 30},
                  {"NULL", "start_date", Cell::kDate},
                  {"c.end_date", "end_date", Cell::kDate, "合同结束日期", 14},
                  {"c.sfklx", "sfklx", Cell::kText, "收付类型", 12},
                  {"c.htje", "htje", Cell::kAmount, "合同金额", 16},
                  {"c.money_type", "money_type", Cell::kText, "货币类型", 12},
                  {"''", "jsfs"},
                  {"NULL", "htqdrq", Cell::kDate},
                  {"''", "htzt"},
                  {kPaid, "ysyfje", Cell::kAmount, "已收(已付)金额", 16},
                  {kUnpaid, "wswfje", Cell::kAmount, "未收(未付)金额", 16},
                  {"c.htfl", "htfl", Cell::kText, "合同分类", 26}},
      .from = "contract AS c",
      .window = "c.end_date",
      .selection = {Pick::kIds, "c.id"},
      .order = "c.end_date, c.id",
      .choiceReadsAll = true,
  };
  return def;
}

}  // namespace

// An empty or unknown type falls through to starting. With remindDays of 0 or less the engine uses
// 7.
const ReportDef& ContractRemindReport(const ReportRequest& request) {
  static const ReportDef starting = StartOrEnd("start_date", "start_date, id");
  static const ReportDef ending = StartOrEnd("end_date", "end_date, id");
  if (request.RemindType == "expiring") return Expiring();
  return request.RemindType == "ending" ? ending : starting;
}

}  // namespace cv::service::chart
