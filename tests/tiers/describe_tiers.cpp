// Prints, as one JSON object, the server's descriptions that the pages repeat: the reference
// lists, the contract record kinds, the reports, the batch fields, the route table's
// permission strings and those of the database given as the one argument. tiers_agree.mjs compares the pages to it.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/router/route_families.h"
#include "app/service/baseset/reference_lists.h"
#include "app/service/chart/report.h"
#include "app/service/files/contract_batch_fields.h"
#include "app/service/files/contract_record_kind.h"
#include "app/service/scan_rows.h"
#include "framework/dal/database.h"

using namespace cv;
using nlohmann::json;
using service::baseset::NameField;

namespace {

// The JSON values are built from owned strings, so the views are copied here.
std::string Text(std::string_view s) { return std::string(s); }

// A template, so the trees and the plain name lists go through the same code as long as their kind
// has these members. The name key is not stored as such: NameField derives it from kind.name.
template <class Kind>
json Reference(const Kind& kind) {
  // Each inner pair starts with a string, which is what makes the library build an object here and
  // not an array of arrays.
  return {{"noun", Text(kind.noun)},
          {"base", Text(kind.prefix)},
          {"perm", Text(kind.perm)},
          {"nameKey", Text(NameField(kind.name).json)},
          {"addPath", Text(kind.addPath)}};
}

// The record type alone selects the description: KindOf looks it up, so callers pass no argument.
template <class R>
json Record() {
  const auto& kind = service::files::KindOf<R>();
  // Starting from an explicit array makes an empty column list print as [] and not as null.
  json columns = json::array();
  for (const auto& c : kind.exportColumns) columns.push_back({{"key", Text(c.field)}, {"title", Text(c.title)}});
  return {{"route", Text(kind.route)},
          {"perm", Text(kind.perm)},
          {"noun", Text(kind.noun)},
          {"number", Text(kind.numberColumn)},
          {"proposal", Text(kind.proposalRoute)},
          {"columns", columns}};
}

// Columns keep the order of the definition, so a comparison can check their sequence as well as
// their names.
json Report(const service::chart::ReportDef& def) {
  json columns = json::array();
  for (const auto& c : def.columns) columns.push_back({{"key", Text(c.key)}, {"title", Text(c.title)}});
  return {{"key", Text(def.key)}, {"columns", columns}};
}

}  // namespace

// A throw (out of memory) ends the tool with the runtime's message, and the test that runs it fails.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  // Wrong usage exits with 2, a database failure further down with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: describe_tiers <database>\n");
    return 2;
  }
  namespace b = service::baseset;
  namespace m = model::files;
  namespace r = service::chart;
  // This json type sorts object keys, so the printed order is alphabetical whatever the order of
  // the assignments below.
  json out;
  // The elements are objects, not string-led pairs, so this braced list becomes a JSON array.
  out["trees"] = {Reference(b::kContractCategories), Reference(b::kLiableDepartments), Reference(b::kProjectTypes),
                  Reference(b::kPartnerCategories)};
  out["nameLists"] = {Reference(b::kStatuses),      Reference(b::kForms),    Reference(b::kPerformances),
                      Reference(b::kCurrencytypes), Reference(b::kPayments), Reference(b::kLiableParties),
                      Reference(b::kSalespersons)};
  out["records"] = {Record<m::PaymentHistory>(), Record<m::ContractExecution>(), Record<m::ContractAmendment>(),
                    Record<m::ContractBreach>(), Record<m::ContractClaim>()};
  out["reports"] = {Report(r::PaymentInfoReport()),   Report(r::PaymentSumReport()),
                    Report(r::PartnerSumReport()),    Report(r::SalespersonSumReport()),
                    Report(r::ExecutionInfoReport()), Report(r::AmendmentInfoReport()),
                    Report(r::BreachInfoReport()),    Report(r::ClaimInfoReport())};
  // The reminder report is built from a request, so it is described once per type and filed under
  // that type's name.
  json reminders = json::object();
  for (const char* type : {"starting", "ending", "expiring"}) {
    r::ReportRequest request;
    request.RemindType = type;
    reminders[type] = Report(r::ContractRemindReport(request));
  }
  out["reminders"] = reminders;
  json batch = json::array();
  for (const auto& field : service::files::BatchFields())
    batch.push_back(
        {{"name", Text(field.name)}, {"column", Text(field.column)}, {"titlePiece", Text(field.titlePiece)}});
  out["batchFields"] = batch;
  // One flat list over all routes; a permission used by several routes appears once for each of
  // them.
  json routePerms = json::array();
  for (const auto& route : router::BusinessRoutes())
    for (const auto& perm : route.perms) routePerms.push_back(perm);
  out["routePerms"] = routePerms;

  dal::Database db;
  // Nothing has been printed yet, so a failure here or in the query leaves standard output empty
  // and the reason on standard error.
  if (auto s = db.Open(argv[1]); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  // The condition drops rows with NULL permissions as well as empty ones, because comparing NULL
  // with <> is not true in SQL.
  auto perms =
      db.Run([](dal::Conn& c) { return service::ScanTexts(c, "SELECT perms FROM sys_menu WHERE perms <> ''", {}); });
  if (!perms) {
    std::fprintf(stderr, "%s\n", perms.error().c_str());
    return 1;
  }
  out["seedPerms"] = *perms;
  // The whole object is written in one go, indented by one space per level; puts adds the final
  // newline.
  std::puts(out.dump(1).c_str());
  return 0;
}
