/*
 * Answers the operation-log requests by turning each into a call on a freshly made service and
 * sending back what it returns. List, Remove, Clean and CleanHistory leave the replying to shared
 * helpers, while Export binds the filters, maps the rows to words and hands them over as a
 * workbook. No state is kept between requests.
 */
#include "app/controller/system/operlog_controller.h"

#include "app/controller/list_endpoint.h"
#include "app/controller/replies.h"
#include "app/controller/system/log_endpoints.h"
#include "app/service/system/operlog_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewOperLogService;

void OperlogController::List(http::Context& ctx) const {
  AnswerList<dto::system::OperLogListRequest>(
      ctx, [](const auto& request) { return NewOperLogService().GetOperLogList(true, request); });
}

// The code is the index into the table, so 3 gives "删除", while -1 or 8 gives an empty string. A
// word added to the table needs the upper bound raised with it.
static std::string BusinessWord(int64_t type) {
  static const char* const kWords[] = {"其它", "新增", "修改", "删除", "授权", "导入", "强退", "清空数据"};
  return type >= 0 && type <= 7 ? kWords[type] : "";
}

static std::string StatusWord(int64_t status) {
  if (status == 0) return "正常";
  if (status == 1) return "失败";
  return "未知";
}

void OperlogController::Export(http::Context& ctx) const {
  dto::system::OperLogListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // The flag is true, as in List, when no rows are selected, and false when the request names
  // Selections.
  auto page = NewOperLogService().GetOperLogList(request.Selections.empty(), request);
  if (!page) return Fail(ctx, page.error());
  std::vector<utils::ExportMapRow> rows;
  for (const auto& r : page->Rows) {
    rows.push_back({{"OperId", r.OperId},
                    {"Title", r.Title},
                    {"BusinessType", BusinessWord(r.BusinessType)},
                    {"OperName", r.OperName},
                    {"Status", StatusWord(r.Status)},
                    {"OperTime", ExportTime(r.OperTime)}});
  }
  SendLogWorkbook<model::system::SysOperLog>(ctx, "oper", std::move(rows));
}

void OperlogController::Remove(http::Context& ctx) const {
  RemoveByPathIds(ctx, "operIds", [](const auto& ids) { return NewOperLogService().DeleteOperLog(ids); });
}

// DeleteOperLog takes the empty list as every row.
void OperlogController::Clean(http::Context& ctx) const { AnswerStatus(ctx, NewOperLogService().DeleteOperLog({})); }

void OperlogController::CleanHistory(http::Context& ctx) const {
  CleanHistoryByDays(ctx, "操作日志",
                     [](const auto& cutoff) { return NewOperLogService().CleanHistoryOperLog(cutoff); });
}

}  // namespace cv::controller::system
