#include "app/controller/system/logininfor_controller.h"

#include "app/controller/system/log_endpoints.h"
#include "app/controller/system/replies.h"
#include "app/service/system/list_order.h"
#include "app/service/system/logininfor_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewLogininforService;

void LogininforController::List(http::Context& ctx) const {
  dto::system::LogininforListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  service::system::FixOrder(request, "loginTime");
  auto page = NewLogininforService().GetLogininforList(true, request);
  response::NewSuccess().SetPageData(dal::ToJson(page.Rows), page.Total).Json(ctx);
}

void LogininforController::Export(http::Context& ctx) const { Fail(ctx, "导出尚未提供"); }

void LogininforController::Remove(http::Context& ctx) const {
  RemoveByPathIds(ctx, "infoIds", [](const auto& ids) { return NewLogininforService().DeleteLogininfor(ids); });
}

void LogininforController::Clean(http::Context& ctx) const {
  AnswerStatus(ctx, NewLogininforService().DeleteLogininfor({}));
}

void LogininforController::CleanHistory(http::Context& ctx) const {
  CleanHistoryByDays(ctx, "登录日志",
                     [](const auto& cutoff) { return NewLogininforService().CleanHistoryLogininfor(cutoff); });
}

}  // namespace cv::controller::system
