#pragma once
// The login-log endpoints under "/system/logininfor".
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct LogininforController {
  // GET "/system/logininfor/list": "rows" and "total" of one page under the filters.
  void List(http::Context& ctx) const;
  // POST "/system/logininfor/export": the page, every match ("all") or the listed rows as
  // a workbook download; the envelope on failure.
  void Export(http::Context& ctx) const;
  // DELETE "/system/logininfor/:infoIds": removes the listed rows (no operation-log row).
  void Remove(http::Context& ctx) const;
  // DELETE "/system/logininfor/clean": removes every row (no operation-log row).
  void Clean(http::Context& ctx) const;
  // DELETE "/system/logininfor/cleanHistory?days=N": removes the rows older than N days,
  // then logs "清理登录日志[保留N天内]".
  void CleanHistory(http::Context& ctx) const;
};

}  // namespace cv::controller::system
