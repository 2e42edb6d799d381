#include "app/controller/files/contract_record_controller.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/router/route_families.h"
#include "app/service/files/contract_record_kind.h"

namespace cv::router {

using controller::files::ContractRecordController;

// The routes of R's kind: the reads unguarded (`extraReads` after the number proposal),
// the writes and the export behind files:<perm>:add, :edit, :export and :delete.
template <class R>
static void AddKindRoutes(std::vector<ApiRoute>& routes, std::vector<std::pair<std::string, http::HandlerFunc>> extraReads = {}) {
  using C = ContractRecordController<R>;
  const auto& kind = service::files::KindOf<R>();
  const std::string base = "/files/" + std::string(kind.route) + "/";
  const std::string name(kind.name), perm = "files:" + std::string(kind.perm) + ":";
  routes.push_back({"GET", base + "list", {}, {}, Handler(&C::List)});
  if (!kind.proposalRoute.empty())
    routes.push_back({"GET", base + std::string(kind.proposalRoute), {}, {}, Handler(&C::GetNumberAutoSet)});
  for (auto& [path, handler] : extraReads) routes.push_back({"GET", base + path, {}, {}, std::move(handler)});
  routes.push_back({"GET", base + ":id", {}, {}, Handler(&C::Detail)});
  routes.push_back({"POST", base + "add" + name, {perm + "add"}, {}, Handler(&C::Create)});
  routes.push_back({"POST", base + "update" + name, {perm + "edit"}, {}, Handler(&C::Update)});
  routes.push_back({"POST", base + "export", {perm + "export"}, {}, Handler(&C::Export)});
  routes.push_back({"DELETE", base + ":ids", {perm + "delete"}, {}, Handler(&C::Delete)});
}

std::vector<ApiRoute> ContractRecordRoutes() {
  std::vector<ApiRoute> routes;
  AddKindRoutes<model::files::PaymentHistory>(routes, {{"getSjjeSum", controller::files::GetSjjeSum}});
  AddKindRoutes<model::files::ContractExecution>(routes);
  AddKindRoutes<model::files::ContractAmendment>(routes);
  AddKindRoutes<model::files::ContractBreach>(routes);
  AddKindRoutes<model::files::ContractClaim>(routes);
  return routes;
}

}  // namespace cv::router
