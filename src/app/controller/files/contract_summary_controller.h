#pragma once
// The contract endpoints that summarise or move whole lists: statistics, the dashboard,
// chart data and the workbooks.

namespace cv::http {
class Context;
}

namespace cv::controller::files {

struct ContractSummaryController {
  // GET "/files/contract/statistics": count, amount and count per status under the filters.
  void Statistics(http::Context& ctx) const;
  // GET "/files/contract/dashboard": totals, urgent items and the risk over "days" (30 when
  // missing, not a number or below 1); "urgentLimit" (a positive number, else no limit)
  // keeps only that many first urgent items, "urgentTotal" telling how many there are.
  void Dashboard(http::Context& ctx) const;
  // GET "/files/contract/getContractChartData": counts by the dimension "type".
  void GetContractChartData(http::Context& ctx) const;
  // POST "/files/contract/export": the layout's shown columns of the contracts, or the
  // import template.
  void Export(http::Context& ctx) const;
  // POST "/files/contract/importData": the contracts of the workbook in part "file".
  void ImportData(http::Context& ctx) const;
};

}  // namespace cv::controller::files
