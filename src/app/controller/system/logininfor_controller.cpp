/*
 * The login log is listed, exported and removed through its service, with the shared log helpers
 * doing the path, day-count and workbook work. The list and the export use the same request and
 * the same read, so their filters agree. Only the history clean-up writes an operation-log row,
 * and it does so inside the shared helper.
 */
#include "app/controller/system/logininfor_controller.h"

#include "app/controller/list_endpoint.h"
#include "app/controller/replies.h"
#include "app/controller/system/log_endpoints.h"
#include "app/service/system/logininfor_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewLogininforService;

void LogininforController::List(http::Context& ctx) const {
  AnswerList<dto::system::LogininforListRequest>(
      ctx, [](const auto& request) { return NewLogininforService().GetLogininforList(true, request); });
}

// A status other than "0" and "1" is exported as stored, so an unexpected value stays visible in
// the workbook.
static std::string StatusWord(const std::string& status) {
  if (status == "0") return "成功";
  if (status == "1") return "失败";
  return status;
}

void LogininforController::Export(http::Context& ctx) const {
  dto::system::LogininforListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // Paging is on only when no selection is given; "all" and a list of ids both turn it off, so
  // chosen rows are not cut at a page limit.
  auto page = NewLogininforService().GetLogininforList(request.Selections.empty(), request);
  if (!page) return Fail(ctx, page.error());
  std::vector<utils::ExportMapRow> rows;
  for (const auto& r : page->Rows) {
    // The keys must equal the member names of SysLogininfor, because the columns come from that
    // struct's export tags and the cells are looked up by key.
    rows.push_back({{"InfoId", r.InfoId},
                    {"UserName", r.UserName},
                    {"Status", StatusWord(r.Status)},
                    {"Msg", r.Msg},
                    {"LoginTime", ExportTime(r.LoginTime)}});
  }
  SendLogWorkbook<model::system::SysLogininfor>(ctx, "login", std::move(rows));
}

void LogininforController::Remove(http::Context& ctx) const {
  RemoveByPathIds(ctx, "infoIds", [](const auto& ids) { return NewLogininforService().DeleteLogininfor(ids); });
}

void LogininforController::Clean(http::Context& ctx) const {
  // Here an empty id list stands for every row, so a caller of DeleteLogininfor must not pass one
  // by accident.
  AnswerStatus(ctx, NewLogininforService().DeleteLogininfor({}));
}

void LogininforController::CleanHistory(http::Context& ctx) const {
  CleanHistoryByDays(ctx, "登录日志",
                     [](const auto& cutoff) { return NewLogininforService().CleanHistoryLogininfor(cutoff); });
}

}  // namespace cv::controller::system
