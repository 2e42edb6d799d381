/*
 * Serves the partner records: paged list and keyword search, number proposals, reads and writes of
 * one partner, and workbooks in both directions. Create and update take their bodies through
 * BindBody, which has already answered when it returns false. Create, update, remove and import
 * write their operation-log row only after the service call has succeeded, so a refused change
 * leaves none.
 */
#include "app/controller/files/partner_management_controller.h"

#include "app/controller/list_endpoint.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/record_export.h"
#include "app/controller/replies.h"
#include "app/service/files/daily_number.h"
#include "app/service/files/partner_management_service.h"
#include "app/service/files/partner_workbook.h"
#include "common/utils/int_slice.h"
#include "framework/dal/database.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::files {

using dto::files::PartnerManagementListRequest;
using dto::files::SavePartnerManagement;
using dto::files::UpdatePartnerManagementRequest;
using service::files::NewPartnerManagementService;

void PartnerManagementController::List(http::Context& ctx) const {
  // The same read serves Export, which passes false in place of this true when Selections is
  // "all".
  AnswerList<PartnerManagementListRequest>(
      ctx, [](const auto& request) { return NewPartnerManagementService().GetPartnerList(true, request); });
}

void PartnerManagementController::Search(http::Context& ctx) const {
  auto found = NewPartnerManagementService().SearchByKeyword(ctx.Query("keyword"));
  if (!found) return Fail(ctx, found.error());
  response::NewSuccess().SetData("data", dal::ToJson(*found)).Json(ctx);
}

void PartnerManagementController::GetDwbhAutoSet(http::Context& ctx) const {
  // There is no error path here: with no number to propose, "data" is "" and the reply is still a
  // success.
  response::NewSuccess().SetData("data", NewPartnerManagementService().GetDwbhAutoSet(ctx.Query("Isadd"))).Json(ctx);
}

void PartnerManagementController::GetWldwIdIsAdd(http::Context& ctx) const {
  response::NewSuccess().SetData("data", service::files::SettingSwitch(dal::AppDB(), "wldwid_is_add")).Json(ctx);
}

// The JSON body into a record; a failure answered.
template <class R>
static bool BindBody(http::Context& ctx, R& record) {
  // An unreadable body and one that does not fit the record end in the same Status, so the failure
  // is answered in one place. On false the caller must return at once, or a second reply would
  // follow.
  auto body = ctx.JSONBody();
  Status s = body ? dal::FromJson(*body, record) : body.status();
  if (!s) Fail(ctx, s.message());
  return bool(s);
}

void PartnerManagementController::Create(http::Context& ctx) const {
  SavePartnerManagement request;
  if (!BindBody(ctx, request)) return;
  auto s = NewPartnerManagementService().AddPartner(request);
  if (!s) return Fail(ctx, s.message());
  LogOperation(ctx, "新增往来单位记录[" + request.Dwmc + "]", service::system::kBusinessAdd);
  response::NewSuccess().Json(ctx);
}

void PartnerManagementController::Detail(http::Context& ctx) const {
  // An id that is no number becomes 0, which no row has, so it is answered with the empty record
  // and not with an error.
  int64_t infoId = PathId(ctx.Param("infoId"));
  response::NewSuccess().SetData("data", dal::ToJson(NewPartnerManagementService().GetPartnerById(infoId))).Json(ctx);
}

void PartnerManagementController::Update(http::Context& ctx) const {
  UpdatePartnerManagementRequest request;
  if (!BindBody(ctx, request)) return;
  auto s = NewPartnerManagementService().ChangePartner(request);
  if (!s) return Fail(ctx, s.message());
  LogOperation(ctx, "修改往来单位记录[" + request.Dwmc + "]", service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void PartnerManagementController::Remove(http::Context& ctx) const {
  // Stricter than PathId: one bad piece, such as the x in "3,x", refuses the whole list before
  // anything is removed.
  auto ids = utils::StringToIntSlice(ctx.Param("infoIds"), ",");
  if (!ids) return Fail(ctx, ids.error());
  auto service = NewPartnerManagementService();
  // The names are collected before the delete because the rows cannot be read afterwards. Partners
  // A and B give "[A], [B]"; an id without a partner adds no name but stays in the list handed to
  // the delete.
  std::string names;
  for (int64_t id : *ids) {
    auto partner = service.GetPartnerById(id);
    if (partner.Id > 0) names += (names.empty() ? "[" : ", [") + partner.Dwmc + "]";
  }
  // One transaction covers the whole list, so a failure leaves all the partners in place.
  auto s = service.DB.Transaction([&](dal::Conn& c) { return service::files::DeletePartner(c, *ids); });
  if (!s) return Fail(ctx, s.message());
  LogOperation(ctx, "删除往来单位记录" + names, service::system::kBusinessDelete);
  response::NewSuccess().Json(ctx);
}

void PartnerManagementController::Export(http::Context& ctx) const {
  PartnerManagementListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  std::vector<SavePartnerManagement> rows;
  auto options = utils::StandardExportOptions();
  if (request.IsTemplate) {
    rows = service::files::PartnerTemplateRows();
    options.RedFontFields = {"dwbh", "dwmc"};
  } else {
    // Unlike the contract export, which streams, this reads the rows into memory first and uses
    // the overload of AnswerRecordExport that takes a vector.
    auto page = NewPartnerManagementService().GetPartnerList(request.Selections != "all", request);
    if (!page) return Fail(ctx, page.error());
    rows = std::move(page->Rows);
  }
  std::vector<ExportColumn> columns;
  // The columns depend on IsTemplate just as the rows do, so both must be chosen by the same flag.
  for (const auto& column : service::files::getPartnerExportFields(request.IsTemplate))
    columns.push_back({column.FName, column.FieldName, service::files::PartnerColumnWidth(column.FieldName)});
  AnswerRecordExport(ctx, "partnerManagement", std::move(rows), columns, std::move(options));
}

void PartnerManagementController::ImportData(http::Context& ctx) const {
  auto file = ctx.FormFile("file");
  if (!file) return Fail(ctx, file.error());
  // The import stores all rows or none, so an error leaves no partial count to log, unlike the
  // contract import.
  auto count = service::files::ImportPartners(NewPartnerManagementService(), file->content);
  if (!count) return Fail(ctx, std::move(count).error());
  std::string n = std::to_string(*count);
  LogOperation(ctx, "批量导入往来单位资料，共 " + n + " 条", service::system::kBusinessImport);
  response::NewSuccess().SetMsg("导入成功，共 " + n + " 条数据").Json(ctx);
}

}  // namespace cv::controller::files
