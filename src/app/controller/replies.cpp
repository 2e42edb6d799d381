/*
 * Every answer here is written to the context at once, so a handler must return after calling one
 * of these functions.
 */
#include "app/controller/replies.h"

#include "common/utils/excel_exporter.h"
#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::controller {

void Fail(http::Context& ctx, std::string msg) { response::NewError().SetMsg(std::move(msg)).Json(ctx); }

void AnswerStatus(http::Context& ctx, const Status& s) {
  if (s) {
    response::NewSuccess().Json(ctx);
  } else {
    Fail(ctx, s.message());
  }
}

// Meant for a guard: on false the reply is already written and the caller only returns.
bool Allowed(http::Context& ctx, const Status& s) {
  if (!s) Fail(ctx, s.message());
  return s.ok();
}

void SendWorkbook(http::Context& ctx, std::string_view prefix, utils::ExcelExporter& exporter) {
  exporter.SetFileName(utils::ExportFileName(prefix));
  // Nothing is answered on success, since the exporter has then written the download to the
  // response itself.
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}

}  // namespace cv::controller
