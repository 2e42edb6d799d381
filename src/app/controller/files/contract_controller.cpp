/*
 * Answers the contract requests for the list, numbering, detail and writes. A write binds the JSON
 * body or the path ids, calls the contract service, and logs the operation only after the service
 * has succeeded. Files come after the contract rows: uploaded ones are attached once the contract
 * is stored, and those of deleted contracts are removed once their rows are gone. A failure in the
 * attachment step is therefore answered as an error although the contract change and its log row
 * stand.
 */
#include "app/controller/files/contract_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/list_endpoint.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/dto/files/contract_requests.h"
#include "app/security/security.h"
#include "app/service/files/contract_attachment_files.h"
#include "app/service/files/contract_batch_fields.h"
#include "app/service/files/contract_service.h"
#include "framework/dal/database.h"
#include "framework/response/response.h"

namespace cv::controller::files {

using dto::files::BatchUpdateContractRequest;
using dto::files::CreateContractRequest;
using service::files::NewContractService;

// The JSON body into one of the contract requests.
template <class R>
static Status BindBody(const http::Context& ctx, R& request) {
  // An unreadable body gives its own status; a readable one is judged by the FromJson overload for
  // the request type R.
  auto body = ctx.JSONBody();
  if (!body) return body.status();
  return dto::files::FromJson(*body, request);
}

// How the operation log names a contract: "[number_name]".
static std::string Named(const model::files::Contract& contract) {
  return "[" + contract.Htbh + "_" + contract.Htmc + "]";
}

static std::string NamesOf(const std::vector<model::files::Contract>& contracts) {
  std::string names;
  // The separator goes before every name but the first: numbers A1 and A2 with names Road and
  // Bridge give "[A1_Road], [A2_Bridge]". An empty list gives an empty string, which Delete relies
  // on.
  for (const auto& contract : contracts) names += (names.empty() ? "" : ", ") + Named(contract);
  return names;
}

void ContractController::List(http::Context& ctx) const {
  AnswerList<dto::files::ContractListRequest>(
      ctx, [](const auto& request) { return NewContractService().GetContractList(true, request); });
}

void ContractController::GetHtbhAutoSet(http::Context& ctx) const {
  response::NewSuccess().SetData("data", NewContractService().GetHtbhAutoSet(ctx.Query("Isadd"))).Json(ctx);
}

void ContractController::Detail(http::Context& ctx) const {
  auto id = ParsePathId(ctx.Param("id"));
  // An id that is no number is refused here, before the service is asked.
  if (!id) return Fail(ctx, "无效的合同ID");
  auto contract = NewContractService().GetContractById(*id);
  if (!contract) return Fail(ctx, contract.error());
  response::NewSuccess().SetData("data", dal::ToJson(*contract)).Json(ctx);
}

void ContractController::Create(http::Context& ctx) const {
  CreateContractRequest request;
  if (auto s = BindBody(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewContractService();
  auto id = service.CreateContract(request.Contract, request.ExistingAttachments);
  if (!id) return Fail(ctx, id.error());
  LogOperation(ctx, "新增合同资料" + Named(request.Contract), service::system::kBusinessAdd);
  Status s;
  // The files need the id that CreateContract returned, so they can only follow it. Without files
  // the default status is what gets answered.
  if (!request.FileList.empty()) s = service::files::handleBusinessContractAttachments(service, *id, request.FileList);
  AnswerStatus(ctx, s);
}

void ContractController::Update(http::Context& ctx) const {
  CreateContractRequest request;
  if (auto s = BindBody(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewContractService();
  if (auto s = service.UpdateContract(request.Contract); !s) return Fail(ctx, s.message());
  LogOperation(ctx, "修改合同资料" + Named(request.Contract), service::system::kBusinessUpdate);
  if (!request.FileList.empty()) {
    // Uses the id from the body, since an update returns no id of its own.
    auto s = service::files::handleBusinessContractAttachments(service, request.Contract.Id, request.FileList);
    if (!s) return Fail(ctx, s.message());
  }
  response::NewSuccess().SetMsg("修改成功").Json(ctx);
}

void ContractController::BatchUpdate(http::Context& ctx) const {
  BatchUpdateContractRequest request;
  if (auto s = BindBody(ctx, request); !s) return Fail(ctx, s.message());
  auto s = NewContractService().BatchUpdateContract(request.Data, request.Field, request.Value,
                                                    security::GetAuthUserName(ctx));
  if (!s) return Fail(ctx, s.message());
  const auto* field = service::files::FindBatchField(request.Field);
  // The log title is the contracts' names, then the field's title piece, then the value in its
  // display form. The names come from the contracts in the request, not from a new read.
  std::string shown = std::string(field->titlePiece) + BatchTitleValue(*field, request.Value);
  LogOperation(ctx, "批量修改：" + NamesOf(request.Data) + shown, service::system::kBusinessUpdate);
  response::NewSuccess().SetMsg("批量修改成功").Json(ctx);
}

void ContractController::Delete(http::Context& ctx) const {
  auto ids = ParsePathIds(ctx.Param("ids"));
  if (ids.empty()) return Fail(ctx, "无效的合同ID");
  auto service = NewContractService();
  auto deleted = service.DeleteContracts(ids);
  if (!deleted) return Fail(ctx, deleted.error());
  // The paths were collected by the delete itself, since the rows that held them can no longer be
  // read.
  service::files::RemoveUnusedAttachmentFiles(service.DB, deleted->FilePaths);
  std::string names = NamesOf(deleted->Contracts);
  // When the delete returns no contracts to name, the log gives the number of ids asked for
  // instead: "4,5,6" becomes "[3项]".
  if (names.empty()) names = "[" + std::to_string(ids.size()) + "项]";
  LogOperation(ctx, "删除合同资料" + names, service::system::kBusinessDelete);
  response::NewSuccess().SetMsg("删除成功").Json(ctx);
}

}  // namespace cv::controller::files
