/*
 * Builds a list route and an export route for each chart report. The key shapes the paths and the
 * permission string, and a ReportOf picks the report definition for a request.
 */
#include "app/controller/chart/report_endpoints.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::chart::ReportOf;
namespace report = service::chart;

namespace {

// GET "/chart/<key>/list", unguarded, and POST "/chart/<key>/export", guarded by
// "chart:<key>:export".
void AddReport(std::vector<ApiRoute>& routes, const std::string& key, const ReportOf& of) {
  // The lambdas copy `of`, because the reference may be to a temporary that is gone once AddReport
  // returns.
  routes.push_back(
      {"GET", "/chart/" + key + "/list", {}, {}, [of](http::Context& ctx) { controller::chart::ReportList(ctx, of); }});
  routes.push_back({"POST", "/chart/" + key + "/export", {"chart:" + key + ":export"}, {}, [of](http::Context& ctx) {
                      controller::chart::ReportExport(ctx, of);
                    }});
}

// Adapts a definition function without arguments to the signature that takes a request, which it
// ignores.
template <const report::ReportDef& (*Def)()>
const report::ReportDef& Always(const report::ReportRequest&) {
  return Def();
}

}  // namespace

// For "paymentInfo" this yields "/chart/paymentInfo/list" and an export guarded by
// "chart:paymentInfo:export". contractRemind is passed without Always, so its function sees the
// request.
std::vector<ApiRoute> ChartRoutes() {
  std::vector<ApiRoute> routes;
  AddReport(routes, "paymentInfo", Always<report::PaymentInfoReport>);
  AddReport(routes, "paymentSum", Always<report::PaymentSumReport>);
  AddReport(routes, "partnerSum", Always<report::PartnerSumReport>);
  AddReport(routes, "salespersonSum", Always<report::SalespersonSumReport>);
  AddReport(routes, "executionInfo", Always<report::ExecutionInfoReport>);
  AddReport(routes, "amendmentInfo", Always<report::AmendmentInfoReport>);
  AddReport(routes, "breachInfo", Always<report::BreachInfoReport>);
  AddReport(routes, "claimInfo", Always<report::ClaimInfoReport>);
  AddReport(routes, "contractRemind", report::ContractRemindReport);
  return routes;
}

}  // namespace cv::router
