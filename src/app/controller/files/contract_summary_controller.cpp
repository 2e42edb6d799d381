/*
 * Summarises and moves whole lists of contracts: statistics, dashboard figures and chart slices go
 * out as JSON under "data", and contracts travel as workbooks in both directions. The handlers
 * read the request, leave the work to the contract services and answer the first failure through
 * Fail. Export and import both begin with the column layout "contract". Import is the one handler
 * here that writes an operation-log row.
 */
#include "app/controller/files/contract_controller.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/controller/operation_log.h"
#include "app/controller/record_export.h"
#include "app/controller/replies.h"
#include "app/service/files/contract_chart.h"
#include "app/service/files/contract_dashboard.h"
#include "app/service/files/contract_service.h"
#include "app/service/files/contract_workbook.h"
#include "app/service/files/field_show_service.h"
#include "common/utils/int_slice.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::files {

using dto::files::ContractListRequest;
using model::files::Contract;
using service::files::NewContractService;

void ContractController::Statistics(http::Context& ctx) const {
  ContractListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto statistics = service::files::GetContractStatistics(NewContractService(), request);
  if (!statistics) return Fail(ctx, statistics.error());
  response::NewSuccess().SetData("data", service::files::ToJson(*statistics)).Json(ctx);
}

// The query value as a positive decimal integer; none when missing, empty, not a number or
// below 1.
static std::optional<int64_t> PositiveQueryNumber(http::Context& ctx, const char* key) {
  auto n = utils::StringToIntSlice(ctx.Query(key), "");
  // "45" gives 45; "0" and "-3" convert but fail the last test and give none, so callers never see
  // a value below 1.
  if (n && n->size() == 1 && n->front() > 0) return n->front();
  return std::nullopt;
}

void ContractController::Dashboard(http::Context& ctx) const {
  // The window needs a number, so its absence becomes 30. "urgentLimit" is passed on as an
  // optional because its absence has a meaning of its own: no limit.
  int64_t window = PositiveQueryNumber(ctx, "days").value_or(30);
  auto dashboard =
      service::files::GetContractDashboard(NewContractService(), window, PositiveQueryNumber(ctx, "urgentLimit"));
  if (!dashboard) return Fail(ctx, dashboard.error());
  response::NewSuccess().SetData("data", service::files::ToJson(*dashboard)).Json(ctx);
}

void ContractController::GetContractChartData(http::Context& ctx) const {
  ContractListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto slices = service::files::GetContractChartData(NewContractService(), ctx.Query("type"), request);
  if (!slices) return Fail(ctx, slices.error());
  // Made an array explicitly because a default json value is null: with no slices the reply
  // carries [] and not null.
  nlohmann::json data = nlohmann::json::array();
  for (const auto& s : *slices) data.push_back({{"name", s.Name}, {"count", s.Count}, {"percentage", s.Percentage}});
  response::NewSuccess().SetData("data", data).Json(ctx);
}

void ContractController::Export(http::Context& ctx) const {
  ContractListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto layout = service::files::NewFieldShowService().GetFieldShowList("contract");
  if (!layout) return Fail(ctx, layout.error());
  auto columns = service::files::ContractExportColumns(std::move(*layout), request.IsTemplate);
  auto options = utils::StandardExportOptions();
  std::vector<ExportColumn> shown;
  for (const auto& column : columns)
    shown.push_back({column.FName, column.FieldName, service::files::ContractColumnWidth(column.FieldName)});
  // Only the template marks the required columns in red. Returning here also means that a template
  // request never reads the contracts.
  if (request.IsTemplate) {
    options.RedFontFields = service::files::RequiredContractFields();
    return AnswerRecordExport(ctx, "contract", service::files::createContractTemplateData(), shown, std::move(options));
  }
  // Streamed from the statement into the workbook: every contract of a large register is
  // never held at once.
  EachRecord<Contract> each = [request](const std::function<Status(const Contract&)>& onRow) {
    // The first argument is false only when Selections is exactly "all"; an empty Selections gives
    // true as well. The lambda holds its own copy of the request, so the read does not depend on
    // the handler's local variable.
    return NewContractService().EachContract(request.Selections != "all", request, onRow);
  };
  AnswerRecordExport(ctx, "contract", std::move(each), shown, std::move(options));
}

void ContractController::ImportData(http::Context& ctx) const {
  auto file = ctx.FormFile("file");
  if (!file) return Fail(ctx, file.error());
  auto layout = service::files::NewFieldShowService().GetFieldShowList("contract");
  if (!layout) return Fail(ctx, layout.error());
  auto result = service::files::ImportContracts(NewContractService().DB, *layout, file->content);
  // An error here means the import failed as a whole, and nothing is logged. Refusals of rows come
  // back as Messages inside a good result, which may also hold inserted rows.
  if (!result) return Fail(ctx, result.error());
  // the rows added are logged even when others were refused: they stay in the register
  if (result->Messages.empty() || result->Inserted > 0)
    LogOperation(ctx, "批量导入合同资料，共 " + std::to_string(result->Inserted) + " 条",
                 service::system::kBusinessImport);
  // One text serves both outcomes. With Inserted 3 and one message, the 3 rows have been logged
  // above and the reply is still code 500; with no messages the import is logged even at 0 rows
  // and answered as a success.
  std::string message = service::files::ContractImportMessage(*result);
  if (!result->Messages.empty()) return Fail(ctx, std::move(message));
  response::NewSuccess().SetMsg(message).Json(ctx);
}

}  // namespace cv::controller::files
