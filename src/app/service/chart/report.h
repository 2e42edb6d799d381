#pragma once
// A report described as data: its select list, tables and joins, filters, reminder window,
// selections, grouping, ranges on sums, order and export columns. One engine turns a
// definition and a request into bound SQL, the page with its total, or the stream of rows.
//
// Invariant: only texts written in a definition reach the SQL text; every request text is
// a bound argument.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dto/chart/report_request.h"
#include "app/service/list_query.h"
#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::chart {

using dto::chart::ReportRequest;

// How a result column reads: the zero of its kind stands for NULL.
enum class Cell {
  kInteger,
  kText,
  kAmount,  // a decimal: shortest text in the list, two places in the export
  kDate,    // yyyy-mm-dd, or null when unset
  kFlag,
};

struct ReportColumn {
  std::string_view sql;  // an expression of the statement
  std::string_view key;  // the row's JSON key and the export's field name
  Cell cell = Cell::kText;
  std::string_view title = {};  // the export's column title; "": not exported
  double width = 15;
};

// What a "selections" text other than "" and "all" chooses.
enum class Pick {
  kIds,           // whole numbers at ",", trimmed, bad pieces dropped; none left: no choice
  kTrimmedTexts,  // texts at ",", trimmed, empty pieces dropped; none left: no choice
  kTexts,         // texts at ",", as sent, empty pieces kept
  kPartnerPairs,  // a JSON array of {"htjf", "htyf"}; anything else: no choice
};

struct Selection {
  Pick pick = Pick::kIds;
  std::string_view column{};  // kPartnerPairs: unused (the parties of c are matched)
};

struct ReportDef {
  std::string_view key;               // the route key, also the file name's prefix
  std::string_view emptyMessage;      // the export's answer when no row matches
  std::vector<ReportColumn> columns;  // the list's keys; those with a title are exported in order
  std::string_view from;              // tables and joins
  ListSpec<ReportRequest> filters{};  // text filters, bounds and the archived flag, in order
  // Filters of the rows a derived table in `from` reads, put in place of its "{where}".
  ListSpec<ReportRequest> innerFilters{};
  // When set, the day of this date column lies between today and today + remindDays.
  std::string_view window{};
  Selection selection;
  std::string_view groupBy{};
  // Reports summed over per-contract rows: the select list of those rows, which then form
  // the derived table t that `columns`, `regroupBy`, `having` and `order` speak of.
  std::string_view perContract{};
  // The same rows when no two contracts share a number: each payment number then joins at
  // most one contract, so its one row is read as it is, without grouping by number.
  std::string_view perContractOnce{};
  // The same rows read from the contracts in the order of regroupBy (an index gives it), each
  // with its payments summed by a look-up of its number: an unfiltered page then reads only its
  // own groups, none sorted, when every paid number is held by exactly one contract. The text
  // ends in its WHERE clause, to which the keys of a part of the page are added.
  std::string_view inKeyOrder{};
  // The keys of those groups, one row each, as the column k when there is one key; its count
  // is the unfiltered page's total.
  std::string_view groupKeys{};
  // When the groups have one key: that expression of the contract c. The page's keys are then
  // read in parts side by side, each part's groups alone.
  std::string_view keyColumn{};
  std::string_view regroupBy{};
  ListSpec<ReportRequest> having{};  // ranges on the group's sums, bound as numbers
  std::string_view order{};
  // Chosen rows are read whole (unpaged), their number being the total.
  bool choiceReadsAll = false;
  // Reports of records LEFT JOIN contract AS c on the records' number: the records alone
  // ("payment_history AS p") and that number column. When no condition names the contract
  // (c.) nor a sum, the total is counted from them without the join: a record counts once,
  // and once more for each further contract that holds its number (as the join counts it);
  // grouped, the groups of the records alone.
  std::string_view records{};
  std::string_view recordNumber{};
};

struct ReportPage {
  std::string RowsJson = "[]";  // the text of an array of objects under the columns' keys
  int64_t Total = 0;

  nlohmann::json Rows() const { return nlohmann::json::parse(RowsJson); }
};

// Filters whose kByMode texts match exactly when "seachModle" is "2", else as contained.
inline ListSpec<ReportRequest> ReportFilters(std::vector<Filter<ReportRequest>> filters) {
  return {.filters = std::move(filters), .mode = &ReportRequest::SeachModle, .modeWord = "2"};
}

// The page of the report (an empty array when none match) and the number of matching rows
// counted before paging (chosen rows of a choiceReadsAll report: their number). A report
// regrouped over per-contract rows aggregates once: the total rides on the page's rows. `paged` false reads every
// match; a page size of 0 reads none. A failed read is an error with the database's text.
Result<ReportPage> FindReport(dal::Database& db, const ReportDef& def, const ReportRequest& request, bool paged);

// Hands each matching row (paged as FindReport) to `onRow` as the export's cells, one per
// column with a title, and returns how many there were; stops at onRow's first failure.
// Cells: amounts as text with two places, other values as an export cell shows them.
Result<int64_t> EachExportRow(dal::Database& db, const ReportDef& def, const ReportRequest& request, bool paged,
                              const std::function<Status(const std::vector<dal::Value>&)>& onRow);

// The report definitions, each a ready value for the routes.
const ReportDef& AmendmentInfoReport();
const ReportDef& BreachInfoReport();
const ReportDef& ClaimInfoReport();
const ReportDef& ExecutionInfoReport();
const ReportDef& PaymentInfoReport();
const ReportDef& PaymentSumReport();
const ReportDef& PartnerSumReport();
const ReportDef& SalespersonSumReport();
// The reminder of the request's type: "expiring", "ending", else starting.
const ReportDef& ContractRemindReport(const ReportRequest& request);

}  // namespace cv::service::chart
