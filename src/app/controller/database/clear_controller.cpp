/*
 * Both handlers read the request into its struct, pass it to a new clear service and stop at the
 * first failure, which Fail answers; success sets its own message in the envelope.
 */
#include "app/controller/database/clear_controller.h"

#include "app/controller/database/plain_reply.h"
#include "app/service/database/clear_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::database {

using service::database::NewDataClearService;

void DataClearController::ClearData(http::Context& ctx) const {
  dto::database::ClearRequest r;
  // Only a reading error gets this prefix; the message of a failed clear passes through unchanged.
  if (auto s = http::Bind(ctx, r); !s) return Fail(ctx, "参数错误：" + s.message());
  if (auto s = NewDataClearService().ClearData(r); !s) return Fail(ctx, s.message());
  response::NewSuccess().SetMsg("数据清除成功").Json(ctx);
}

void DataClearController::ClearDataByDate(http::Context& ctx) const {
  dto::database::ClearByDateRequest r;
  if (auto s = http::Bind(ctx, r); !s) return Fail(ctx, "参数错误：" + s.message());
  if (auto s = NewDataClearService().ClearDataByDate(r); !s) return Fail(ctx, s.message());
  response::NewSuccess().SetMsg("按时间段数据清除成功").Json(ctx);
}

}  // namespace cv::controller::database
