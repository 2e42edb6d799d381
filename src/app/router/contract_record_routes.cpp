/*
 * Builds the same set of routes for five contract record controllers from one template. The
 * controller's Record type selects the kind, and the kind's route, name and perm strings supply
 * the URLs and the permission strings. Each call appends to one shared vector, so the order of the
 * calls is the order of the routes returned.
 */
#include "app/controller/files/contract_record_names.h"
#include "app/router/route_families.h"
#include "app/service/files/contract_record_kind.h"

namespace cv::router {

using namespace controller::files;

// The routes of the kind of C's record: the reads unguarded (`extraReads` after the number
// proposal), the writes and the export behind files:<perm>:add, :edit, :export and :delete.
template <class C>
static void AddKindRoutes(std::vector<ApiRoute>& routes,
                          const std::vector<std::pair<std::string, http::HandlerFunc>>& extraReads = {}) {
  using R = typename C::Record;
  const auto& kind = service::files::KindOf<R>();
  const std::string base = "/files/" + std::string(kind.route) + "/";
  const std::string name(kind.name), perm = "files:" + std::string(kind.perm) + ":";
  routes.push_back({"GET", base + "list", {}, {}, Handler(&C::List)});
  // An empty proposalRoute means the kind has no number proposal and adds no route. This is a
  // runtime test, so every controller passed as C must still have GetNumberAutoSet to compile.
  if (!kind.proposalRoute.empty())
    routes.push_back({"GET", base + std::string(kind.proposalRoute), {}, {}, Handler(&C::GetNumberAutoSet)});
  for (const auto& [path, handler] : extraReads) routes.push_back({"GET", base + path, {}, {}, handler});
  routes.push_back({"GET", base + ":id", {}, {}, Handler(&C::Detail)});
  // The kind's name follows the verb directly: route "a", name "B" and perm "c" give POST
  // "/files/a/addB" behind "files:c:add".
  routes.push_back({"POST", base + "add" + name, {perm + "add"}, {}, Handler(&C::Create)});
  routes.push_back({"POST", base + "update" + name, {perm + "edit"}, {}, Handler(&C::Update)});
  routes.push_back({"POST", base + "export", {perm + "export"}, {}, Handler(&C::Export)});
  routes.push_back({"DELETE", base + ":ids", {perm + "delete"}, {}, Handler(&C::Delete)});
}

std::vector<ApiRoute> ContractRecordRoutes() {
  std::vector<ApiRoute> routes;
  AddKindRoutes<PaymentHistoryController>(routes, {{"getSjjeSum", GetSjjeSum}});
  AddKindRoutes<ContractExecutionController>(routes);
  AddKindRoutes<ContractAmendmentController>(routes);
  AddKindRoutes<ContractBreachController>(routes);
  AddKindRoutes<ContractClaimController>(routes);
  return routes;
}

}  // namespace cv::router
