#include "app/controller/system/operlog_controller.h"

#include "app/controller/system/log_endpoints.h"
#include "app/controller/system/replies.h"
#include "app/service/system/list_order.h"
#include "app/service/system/operlog_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewOperLogService;

void OperlogController::List(http::Context& ctx) const {
  dto::system::OperLogListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  service::system::FixOrder(request, "operTime");
  auto page = NewOperLogService().GetOperLogList(true, request);
  response::NewSuccess().SetPageData(dal::ToJson(page.Rows), page.Total).Json(ctx);
}

void OperlogController::Export(http::Context& ctx) const { Fail(ctx, "导出尚未提供"); }

void OperlogController::Remove(http::Context& ctx) const {
  RemoveByPathIds(ctx, "operIds", [](const auto& ids) { return NewOperLogService().DeleteOperLog(ids); });
}

void OperlogController::Clean(http::Context& ctx) const {
  AnswerStatus(ctx, NewOperLogService().DeleteOperLog({}));
}

void OperlogController::CleanHistory(http::Context& ctx) const {
  CleanHistoryByDays(ctx, "操作日志",
                     [](const auto& cutoff) { return NewOperLogService().CleanHistoryOperLog(cutoff); });
}

}  // namespace cv::controller::system
