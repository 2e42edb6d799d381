/*
 * Builds the routes of the reference-data pages from descriptions called kinds. A kind supplies
 * the path prefix, the permission string and the path pieces that vary, and AddNameList or AddTree
 * turns it into a full set of rows. On binds a controller method to its kind, so one controller
 * template serves many pages. BasesetRoutes collects these rows and adds the custom field routes,
 * which have no kind.
 */
#include "app/controller/baseset/custom_field_controller.h"
#include "app/controller/baseset/reference_names.h"
#include "app/router/route_families.h"

namespace cv::router {

namespace {

using namespace controller::baseset;
using namespace service::baseset;

// The handler that runs `method` of the controller C made over `kind`.
template <template <class> class C, class Kind, class M>
http::HandlerFunc On(const Kind& kind, void (C<M>::*method)(http::Context&) const) {
  // The kind is held by reference, so it must outlive the routes: pass a namespace-scope constant,
  // never a local or a temporary. The controller itself is built afresh for each request and keeps
  // nothing between calls.
  return [&kind, method](http::Context& ctx) { (C<M>(kind).*method)(ctx); };
}

// The page's string guards the guarded read and every write; the pick-list reads, the
// node and row reads and the export stay open to every logged-in user.
template <class M>
void AddTree(std::vector<ApiRoute>& routes, const TreeKind<M>& kind) {
  using C = TreeController<M>;
  std::string at(kind.prefix);
  std::vector<std::string> guard{std::string(kind.perm)};
  // These rows leave out the own-request test, so it stays null and the guard rests on the
  // permission string alone.
  routes.push_back({"GET", at + "/tree", guard, {}, On<TreeController>(kind, &C::Tree)});
  if (kind.searchable) routes.push_back({"GET", at + "/search", {}, {}, On<TreeController>(kind, &C::Search)});
  routes.push_back({"GET", at + std::string(kind.listPath), {}, {}, On<TreeController>(kind, &C::List)});
  routes.push_back({"POST", at + std::string(kind.addPath), guard, {}, On<TreeController>(kind, &C::Add)});
  routes.push_back({"GET", at + "/:" + std::string(kind.detailParam), {}, {}, On<TreeController>(kind, &C::Detail)});
  routes.push_back({"PUT", at, guard, {}, On<TreeController>(kind, &C::Update)});
  routes.push_back(
      {"DELETE", at + "/:" + std::string(kind.removeParam), guard, {}, On<TreeController>(kind, &C::Remove)});
  // This path has two segments after the prefix, which keeps it apart from the remove route with
  // its single parameter.
  routes.push_back({"DELETE", at + "/clearAll/all", guard, {}, On<TreeController>(kind, &C::ClearAll)});
}

// Flat lists differ from trees in having export and import but no search or clear-all.
template <class M>
void AddNameList(std::vector<ApiRoute>& routes, const NameListKind<M>& kind) {
  using C = NameListController<M>;
  std::string at(kind.prefix);
  std::vector<std::string> guard{std::string(kind.perm)};
  // List is registered twice, behind the guard at "/list" and without it at kind.listPath, so a
  // change to that method shows at both addresses.
  routes.push_back({"GET", at + "/list", guard, {}, On<NameListController>(kind, &C::List)});
  routes.push_back({"GET", at + std::string(kind.listPath), {}, {}, On<NameListController>(kind, &C::List)});
  routes.push_back({"POST", at + std::string(kind.addPath), guard, {}, On<NameListController>(kind, &C::Add)});
  routes.push_back(
      {"GET", at + "/:" + std::string(kind.detailParam), {}, {}, On<NameListController>(kind, &C::Detail)});
  routes.push_back({"PUT", at, guard, {}, On<NameListController>(kind, &C::Update)});
  routes.push_back(
      {"DELETE", at + "/:" + std::string(kind.removeParam), guard, {}, On<NameListController>(kind, &C::Remove)});
  routes.push_back({"POST", at + "/export", {}, {}, On<NameListController>(kind, &C::Export)});
  routes.push_back({"POST", at + "/importData", guard, {}, On<NameListController>(kind, &C::ImportData)});
}

}  // namespace

std::vector<ApiRoute> BasesetRoutes() {
  std::vector<ApiRoute> routes;
  AddNameList(routes, kStatuses);
  AddNameList(routes, kForms);
  AddNameList(routes, kPerformances);
  AddNameList(routes, kCurrencytypes);
  AddNameList(routes, kPayments);
  AddNameList(routes, kLiableParties);
  AddNameList(routes, kSalespersons);
  AddTree(routes, kLiableDepartments);
  AddTree(routes, kProjectTypes);
  AddTree(routes, kPartnerCategories);
  AddTree(routes, kContractCategories);
  // The one string covers the guarded read and both writes, so granting it for viewing also grants
  // update and reset.
  const std::vector<std::string> labels{"baseset:customField:list"};
  routes.push_back({"GET", "/baseset/customField/list", labels, {}, Handler(&CustomFieldController::List)});
  routes.push_back(
      {"GET", "/baseset/customField/listCustomFieldNoPermission", {}, {}, Handler(&CustomFieldController::List)});
  routes.push_back({"PUT", "/baseset/customField", labels, {}, Handler(&CustomFieldController::Update)});
  routes.push_back({"PUT", "/baseset/customField/resetAll/all", labels, {}, Handler(&CustomFieldController::ResetAll)});
  return routes;
}

}  // namespace cv::router
