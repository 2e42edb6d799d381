/*
 * The handlers pass column-layout requests to the field-show service and turn its result into the
 * JSON answer. The two reads differ in their input: the list takes a layout name from the query,
 * the detail an id from the path. Writes take a JSON body, and a failed bind or service call
 * returns before the log row, so the log holds no refused change.
 */
#include "app/controller/files/field_show_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/service/files/field_show_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::files {

using dto::files::FieldShowStruct;
using service::files::NewFieldShowService;

// The query of the layout list.
struct FieldShowListRequest {
  std::string TName;

  // The binder's table: the query key "tName" fills TName. It is a function-local static, so it is
  // built once on first use and shared by later requests.
  static const dal::Fields<FieldShowListRequest>& fields() {
    static const dal::Fields<FieldShowListRequest> f{{"", "tName", &FieldShowListRequest::TName}};
    return f;
  }
};

void FieldShowController::List(http::Context& ctx) const {
  FieldShowListRequest request;
  if (auto s = http::BindQuery(ctx, request); !s) return Fail(ctx, s.message());
  auto rows = NewFieldShowService().GetFieldShowList(request.TName);
  if (!rows) return Fail(ctx, rows.error());
  response::NewSuccess().SetData("data", dal::ToJson(*rows)).Json(ctx);
}

void FieldShowController::Detail(http::Context& ctx) const {
  // A path text that is no integer becomes id 0, which no row has, so it takes the same route as
  // an unknown id.
  auto row = NewFieldShowService().GetCustomFiledById(PathId(ctx.Param("customId")));
  if (!row) return Fail(ctx, row.error());
  response::NewSuccess().SetData("data", dal::ToJson(*row)).Json(ctx);
}

void FieldShowController::Update(http::Context& ctx) const {
  FieldShowStruct request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  if (auto s = NewFieldShowService().UpdateCustomFiled(request); !s) return Fail(ctx, s.message());
  LogOperation(ctx, "字段显示名称[" + request.OldName + "]修改为[" + request.NewName + "]",
               service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void FieldShowController::ResotreCustomField(http::Context& ctx) const {
  FieldShowStruct request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  if (request.Id > 0)
    if (auto s = NewFieldShowService().RestoreCustomFieldById(request.Id); !s) return Fail(ctx, s.message());
  LogOperation(ctx, "恢复自定义项目名称为默认值", service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void FieldShowController::UpdateFieldIndex(http::Context& ctx) const {
  // The body is handed over as raw JSON, not bound to a struct, so the service reads its fields
  // itself.
  auto body = ctx.JSONBody();
  if (!body) return Fail(ctx, body.error());
  AnswerStatus(ctx, NewFieldShowService().UpdateFieldIndex(*body));
}

}  // namespace cv::controller::files
