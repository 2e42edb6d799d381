/*
 * Serves several kinds of contract record with one set of handlers. What differs between kinds
 * (messages, log wording, export columns, route) comes from KindOf<R>(), and the data work goes to
 * a ContractRecordService for the same R. Writes bind the body straight into the record and log
 * only after the service has succeeded. The template bodies live here rather than in the header,
 * so the instantiations at the end decide which kinds exist for the rest of the program.
 * GetSjjeSum stands outside the template because it serves one kind alone.
 */
#include "app/controller/files/contract_record_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/list_endpoint.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/security/security.h"
#include "app/service/files/contract_record_kind.h"
#include "app/service/files/contract_record_service.h"
#include "app/service/files/payment_history_ceiling.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/format_export_value.h"
#include "framework/dal/database.h"
#include "framework/decimal/decimal_json.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"
#include "framework/trim_space.h"

namespace cv::controller::files {

using service::files::KindOf;
using service::files::NewContractRecordService;

template <class R>
void ContractRecordController<R>::List(http::Context& ctx) const {
  AnswerList<dto::files::ContractRecordListRequest>(
      ctx, [](const auto& request) { return NewContractRecordService<R>().GetList(request); });
}

template <class R>
void ContractRecordController<R>::GetNumberAutoSet(http::Context& ctx) const {
  response::NewSuccess().SetData("data", NewContractRecordService<R>().GetNumberAutoSet(ctx.Query("Isadd"))).Json(ctx);
}

// The bad-id message covers only text that is no integer; a number that no record has is left to
// GetById.
template <class R>
void ContractRecordController<R>::Detail(http::Context& ctx) const {
  auto id = ParsePathId(ctx.Param("id"));
  if (!id) return Fail(ctx, std::string(KindOf<R>().badId));
  auto record = NewContractRecordService<R>().GetById(*id);
  if (!record) return Fail(ctx, record.error());
  response::NewSuccess().SetData("data", dal::ToJson(*record)).Json(ctx);
}

template <class R>
void ContractRecordController<R>::Create(http::Context& ctx) const {
  const auto& kind = KindOf<R>();
  R record;
  if (auto s = http::Bind(ctx, record); !s) return Fail(ctx, s.message());
  auto id = NewContractRecordService<R>().Create(record);
  if (!id) return Fail(ctx, id.error());
  // logKey is a pointer to a string member of R, so each kind names the field that identifies its
  // records in the log. It is read after Create has returned, from the same record object that was
  // passed in. The new id serves only as the success test and is not sent back.
  LogOperation(ctx, "新增" + std::string(kind.noun) + "[" + record.*kind.logKey + "]", service::system::kBusinessAdd);
  AnswerStatus(ctx, Status::Ok());
}

template <class R>
void ContractRecordController<R>::Update(http::Context& ctx) const {
  const auto& kind = KindOf<R>();
  R record;
  if (auto s = http::Bind(ctx, record); !s) return Fail(ctx, s.message());
  // Set after the binding, so whatever the body held in these two fields is overwritten by the
  // logged-in user and today's date.
  record.Xgr = security::GetAuthUserName(ctx);
  record.Xgrq = datetime::Date::Today();
  auto s = NewContractRecordService<R>().Update(record);
  // Success and failure share the one answer below; only the log row depends on the outcome.
  if (s)
    LogOperation(ctx, "修改" + std::string(kind.noun) + "[" + record.*kind.logKey + "]",
                 service::system::kBusinessUpdate);
  AnswerStatus(ctx, s);
}

template <class R>
void ContractRecordController<R>::Delete(http::Context& ctx) const {
  const auto& kind = KindOf<R>();
  auto ids = ParsePathIds(ctx.Param("ids"));
  if (ids.empty()) return Fail(ctx, std::string(kind.badId));
  auto s = NewContractRecordService<R>().Delete(ids);
  // The count put into the title is that of the ids read from the path, not of rows found: "7,8,9"
  // logs 3.
  if (s)
    LogOperation(ctx, service::files::Filled(kind.deleteTitle, std::to_string(ids.size())),
                 service::system::kBusinessDelete);
  AnswerStatus(ctx, s);
}

// An export cell: amounts with exactly two places ("0.00" too), the rest as every export
// shows them; a key the record lacks gives an empty cell.
template <class R>
static dal::Value ExportCell(const R& record, std::string_view key) {
  // The Decimal test must come before the general formatting, which would otherwise take the
  // amounts too. An amount of 1234.5 becomes "1234.50".
  auto value = utils::FindFieldValue(record, key);
  if (!value) return std::string();
  if (auto amount = std::get_if<Decimal>(&*value)) return amount->ToFixed(2);
  return utils::FormatExportValue(*value);
}

template <class R>
void ContractRecordController<R>::Export(http::Context& ctx) const {
  const auto& kind = KindOf<R>();
  dto::files::ContractRecordExportRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewContractRecordService<R>();
  // Selected ids win: once selections holds anything, htbh plays no part in the choice. Only an
  // empty selections exports by contract number.
  auto records = request.Selections.empty() ? service.GetListByHtbh(request.Htbh)
                                            : service.GetListByIds(service::parseIds(request.Selections));
  if (!records) return Fail(ctx, records.error());
  // An empty result is refused with the kind's message, so no workbook holding only headings is
  // sent.
  if (records->empty()) return Fail(ctx, std::string(kind.nothingToExport));
  std::vector<utils::ExportMapRow> rows;
  for (const auto& record : *records) {
    utils::ExportMapRow row;
    // Cells are stored under the column's field name. The exporter gets the same column list below
    // and looks cells up by key, so the two must keep using the same names.
    for (const auto& column : kind.exportColumns) row[column.field] = ExportCell(record, column.field);
    rows.push_back(std::move(row));
  }
  auto exporter = utils::NewExcelExporter();
  exporter.SetOptions(utils::StandardExportOptions());
  exporter.SetColumns(kind.exportColumns);
  // The rows are moved into the exporter's source, so the vector must not be used after this line.
  exporter.SetRows(utils::EachOf(std::move(rows)), utils::ByKey());
  SendWorkbook(ctx, kind.route, exporter);
}

void GetSjjeSum(http::Context& ctx) {
  // Trimmed before the test, so a number made only of blanks counts as missing and no sum is asked
  // for.
  std::string htbh(TrimSpace(ctx.Query("htbh")));
  if (htbh.empty()) return Fail(ctx, "合同编号不能为空");
  auto sum = service::files::GetSjjeSumByHtbh(dal::AppDB(), htbh);
  if (!sum) return Fail(ctx, sum.error());
  response::NewSuccess().SetData("data", *sum).Json(ctx);
}

// A new record kind needs its own line here: the member bodies are visible only in this
// translation unit, and without the instantiation code that uses the controller for that kind
// would not link.
template struct ContractRecordController<model::files::PaymentHistory>;
template struct ContractRecordController<model::files::ContractExecution>;
template struct ContractRecordController<model::files::ContractAmendment>;
template struct ContractRecordController<model::files::ContractBreach>;
template struct ContractRecordController<model::files::ContractClaim>;

}  // namespace cv::controller::files
