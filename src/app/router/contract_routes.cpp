/*
 * Holds two route tables for contracts: the first covers the records, their attachments and the
 * column layouts, the second the summaries and the workbook export and import. A row gives the
 * method, the path, the permission strings, the template setting and the controller method that
 * answers.
 */
#include "app/controller/files/contract_controller.h"
#include "app/controller/files/field_show_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::files::ContractController;
using controller::files::FieldShowController;
using middleware::Templates;

// The layout writes change every user's contract list: they need the layout editor's
// button string.
static constexpr const char* kPermContractTable = "files:contract:table";

std::vector<ApiRoute> ContractRoutes() {
  using C = ContractController;
  using F = FieldShowController;
  // The context looks path parameters up by name, as ctx.Param("filepath") does for static files,
  // so renaming ":id" or ":ids" here needs the same change in a handler that reads it. Both layout
  // list paths lead to the same F::List. The spelling "resotreCustomField" is part of the URL that
  // clients call.
  return {
      {"GET", "/files/contract/list", {}, {}, Handler(&C::List)},
      {"GET", "/files/contract/getHtbhAutoSet", {}, {}, Handler(&C::GetHtbhAutoSet)},
      {"POST",
       "/files/contract/addContract",
       {"files:contract:add", "files:contract:addcopy"},
       {},
       Handler(&C::Create)},
      {"GET", "/files/contract/:id", {}, {}, Handler(&C::Detail)},
      {"POST", "/files/contract/updateContract", {"files:contract:edit"}, {}, Handler(&C::Update)},
      {"POST", "/files/contract/batchUpdate", {"files:contract:edit"}, {}, Handler(&C::BatchUpdate)},
      {"DELETE", "/files/contract/:ids", {"files:contract:delete"}, {}, Handler(&C::Delete)},
      {"GET", "/files/contract/attachments/:contractId", {}, {}, Handler(&C::GetContractAttachments)},
      {"DELETE", "/files/contract/attachments/:id", {}, {}, Handler(&C::DeleteContractAttachment)},
      {"POST", "/files/contract/uploadAttachment", {}, {}, Handler(&C::UploadContractAttachment)},
      {"GET", "/files/custom/list", {}, {}, Handler(&F::List)},
      {"GET", "/files/custom/listCustomNoPermission", {}, {}, Handler(&F::List)},
      {"GET", "/files/custom/:customId", {}, {}, Handler(&F::Detail)},
      {"PUT", "/files/custom", {kPermContractTable}, {}, Handler(&F::Update)},
      {"PUT", "/files/custom/resotreCustomField", {kPermContractTable}, {}, Handler(&F::ResotreCustomField)},
      {"PUT", "/files/custom/updateFieldIndex", {kPermContractTable}, {}, Handler(&F::UpdateFieldIndex)},
  };
}

// Registered after the partners, where the route table lists them.
std::vector<ApiRoute> ContractSummaryRoutes() {
  using C = ContractController;
  // These three GET paths also fit the pattern "/files/contract/:id" of ContractRoutes:
  // "statistics" could be read as an id. They are reached only as long as the engine prefers the
  // literal path. The export is the one row here with Templates::kExempt.
  return {
      {"GET", "/files/contract/statistics", {}, {}, Handler(&C::Statistics)},
      {"GET", "/files/contract/dashboard", {}, {}, Handler(&C::Dashboard)},
      {"GET", "/files/contract/getContractChartData", {}, {}, Handler(&C::GetContractChartData)},
      {"POST", "/files/contract/export", {"files:contract:export"}, Templates::kExempt, Handler(&C::Export)},
      {"POST", "/files/contract/importData", {"files:contract:import"}, {}, Handler(&C::ImportData)},
  };
}

}  // namespace cv::router
