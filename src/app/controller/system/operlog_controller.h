#pragma once
// The operation-log endpoints under "/system/operlog".
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct OperlogController {
  // GET "/system/operlog/list": "rows" and "total" of one page under the filters.
  void List(http::Context& ctx) const;
  // POST "/system/operlog/export": the page, every match ("all") or the listed rows as a
  // workbook download; the envelope on failure.
  void Export(http::Context& ctx) const;
  // DELETE "/system/operlog/:operIds": removes the listed rows.
  void Remove(http::Context& ctx) const;
  // DELETE "/system/operlog/clean": removes every row, and writes none.
  void Clean(http::Context& ctx) const;
  // DELETE "/system/operlog/cleanHistory?days=N": removes the rows older than N days, then
  // logs "清理操作日志[保留N天内]", which survives the cleaning it reports.
  void CleanHistory(http::Context& ctx) const;
};

}  // namespace cv::controller::system
