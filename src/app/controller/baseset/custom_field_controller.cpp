/*
 * Lists the custom-field labels, changes one, or resets them all, with the data work left to the
 * custom-field service. A write is logged only when the service reports success, and the reply is
 * sent after that in either case.
 */
#include "app/controller/baseset/custom_field_controller.h"

#include "app/controller/operation_log.h"
#include "app/controller/replies.h"
#include "app/service/baseset/custom_field_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::baseset {

using service::baseset::NewCustomFieldService;

void CustomFieldController::List(http::Context& ctx) const {
  auto rows = NewCustomFieldService().GetAllList();
  if (!rows) return Fail(ctx, rows.error());
  response::NewSuccess().SetData("data", dal::ToJson(*rows)).Json(ctx);
}

void CustomFieldController::Update(http::Context& ctx) const {
  model::baseset::CustomFieldSet request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewCustomFieldService();
  // The row is read before the update for two reasons: its OldName goes into the log title, and an
  // Id of 0 in the result means no row was found, which is refused here. A failed read is the
  // separate error above that test.
  auto field = service.GetFieldById(request.Id);
  if (!field) return Fail(ctx, field.error());
  if (field->Id == 0) return Fail(ctx, "修改失败，字段不存在");
  auto s = service.UpdateNewName(request.Id, request.NewName);
  // The title names the field by its default label, whatever label it showed before.
  if (s) {
    LogOperation(ctx, "修改自定义字段[" + field->OldName + "]现字段名称为[" + request.NewName + "]",
                 service::system::kBusinessUpdate);
  }
  AnswerStatus(ctx, s);
}

void CustomFieldController::ResetAll(http::Context& ctx) const {
  auto s = NewCustomFieldService().ResetAll();
  if (s) LogOperation(ctx, "恢复自定义字段默认值", service::system::kBusinessUpdate);
  AnswerStatus(ctx, s);
}

}  // namespace cv::controller::baseset
