#include "app/service/chart/report.h"

// The contract reminders: contracts that start, end, or end with money still due within the
// next days. Chosen contracts are listed whole, their number being the total.
namespace cv::service::chart {
namespace {

const std::vector<ExportColumn> kStartOrEndColumns{
    {"合同编号", "htbh", 20},   {"合同名称", "htmc", 30},   {"开始日期", "start_date", 14},
    {"结束日期", "end_date", 14}, {"合同分类", "htfl", 26},   {"收付类型", "sfklx", 12},
    {"合同金额", "htje", 14},   {"货币类型", "money_type", 12}, {"结算方式", "jsfs", 12},
    {"签订日期", "htqdrq", 14}, {"合同状态", "htzt", 12},
};

ReportDef StartOrEnd(std::string_view dateColumn, std::string_view order) {
  return {
      .key = "contractRemind",
      .emptyMessage = "没有可导出的合同提醒数据！",
      .columns = {{"id", "id", Cell::kInteger},
                  {"htbh", "htbh"},
                  {"htmc", "htmc"},
                  {"start_date", "start_date", Cell::kDate},
                  {"end_date", "end_date", Cell::kDate},
                  {"htfl", "htfl"},
                  {"sfklx", "sfklx"},
                  {"htje", "htje", Cell::kAmount},
                  {"money_type", "money_type"},
                  {"jsfs", "jsfs"},
                  {"htqdrq", "htqdrq", Cell::kDate},
                  {"htzt", "htzt"},
                  {"0", "ysyfje", Cell::kAmount},
                  {"0", "wswfje", Cell::kAmount}},
      .from = "contract",
      .window = dateColumn,
      .selection = {Pick::kIds, "id"},
      .order = order,
      .choiceReadsAll = true,
      .exports = kStartOrEndColumns,
  };
}

const ReportDef& Expiring() {
  static const ReportDef def{
      .key = "contractRemind",
      .emptyMessage = "没有可导出的合同提醒数据！",
      .columns = {{"c.id", "id", Cell::kInteger},
                  {"c.htbh", "htbh"},
                  {"c.htmc", "htmc"},
                  {"NULL", "start_date", Cell::kDate},
                  {"c.end_date", "end_date", Cell::kDate},
                  {"c.htfl", "htfl"},
                  {"c.sfklx", "sfklx"},
                  {"c.htje", "htje", Cell::kAmount},
                  {"c.money_type", "money_type"},
                  {"''", "jsfs"},
                  {"NULL", "htqdrq", Cell::kDate},
                  {"''", "htzt"},
                  // What the contract's payment records sum to, one subquery per contract of the window, so
                  // that the window's index picks the contracts before anything is summed.
                  {"ROUND(COALESCE((SELECT SUM(p.sjje) FROM payment_history AS p WHERE p.htbh = c.htbh), 0), 2)",
                   "ysyfje", Cell::kAmount},
                  {"ROUND(c.htje - COALESCE((SELECT SUM(p.sjje) FROM payment_history AS p WHERE p.htbh = c.htbh), 0), 2)",
                   "wswfje", Cell::kAmount}},
      .from = "contract AS c",
      .window = "c.end_date",
      .selection = {Pick::kIds, "c.id"},
      .order = "c.end_date, c.id",
      .choiceReadsAll = true,
      .exports = {{"合同编号", "htbh", 20},
                  {"合同名称", "htmc", 30},
                  {"合同结束日期", "end_date", 14},
                  {"收付类型", "sfklx", 12},
                  {"合同金额", "htje", 16},
                  {"货币类型", "money_type", 12},
                  {"已收(已付)金额", "ysyfje", 16},
                  {"未收(未付)金额", "wswfje", 16},
                  {"合同分类", "htfl", 26}},
  };
  return def;
}

}  // namespace

const ReportDef& ContractRemindReport(const ReportRequest& request) {
  static const ReportDef starting = StartOrEnd("start_date", "start_date, id");
  static const ReportDef ending = StartOrEnd("end_date", "end_date, id");
  if (request.RemindType == "expiring") return Expiring();
  return request.RemindType == "ending" ? ending : starting;
}

}  // namespace cv::service::chart
