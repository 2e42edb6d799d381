#pragma once
// A list described as data. A ListSpec says which request text filters which column and
// how, how the rows are ordered, and what the total counts when rows are selected; one
// engine turns a spec and a request into bound SQL, the count and the page.
//
// Invariant: only column names and order texts written in a spec, or found among the
// listed record's own columns, reach the SQL text; every request text is a bound argument.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/sorted_page_request.h"
#include "app/service/list_cache.h"
#include "app/service/list_condition.h"
#include "app/service/list_order.h"
#include "framework/dal/kept_facts.h"
#include "framework/dal/query.h"

namespace cv::service {

template <class R>
struct ListPage {
  std::vector<R> Rows;
  int64_t Total = 0;
};

// Splits at ",", trims each item and keeps the items that read as whole numbers; the
// rest are dropped without a word.
std::vector<int64_t> parseIds(std::string_view text);

enum class Match {
  kEquals,      // column = text
  kContains,    // column LIKE %text%; a "%" or "_" inside keeps its wildcard meaning
  kByMode,      // kEquals or kContains, as the list's match mode decides
  kPathByMode,  // kByMode on a "/"-joined path, where exact takes the path and every path below
  kYesNo,       // "是": column = 1; "否": column = 0; any other text: nothing
  kDayFrom,     // column >= text, a bound of ten characters against the stored day (below)
  kDayTo,       // column <= text, likewise
  kDayBetween,  // both bounds given: column >= text AND column <= textEnd, likewise; else nothing
  kNumberFrom,  // column >= the text as a number (text that is none is bound as it is)
  kNumberTo,    // column <= likewise
  kFlag,        // a boolean word (as a form boolean binds it): column = 1 or 0; other text: nothing
};

// One filter: an empty text adds nothing, any other text is used untrimmed. A day bound of
// ten characters, yyyy-mm-dd (kDayFrom, kDayTo, kDayBetween), is compared with the stored
// value's first ten, so it takes in its whole day whatever time and offset are stored; any
// other bound is compared with the whole stored text.
template <class Req>
struct Filter {
  std::string_view column;  // a column of the listed table, or an expression written in code
  std::string Req::*text;
  Match match = Match::kContains;
  std::string Req::*textEnd = nullptr;  // kDayBetween's upper bound
};

// What the total says once the request selects rows ("all" or ids).
enum class SelectedTotal {
  kCounted,   // "all": the count of every match; listed ids: 0
  kRowsRead,  // "all" and listed ids alike: the number of rows answered
};

template <class Req>
struct ListSpec {
  std::vector<Filter<Req>> filters{};
  std::string_view idColumn = "id";  // what listed ids in the selections name
  // A fixed ORDER BY; when sortKey is set too it breaks ties after the request's choice.
  std::string_view order{};
  // Sortable lists (Req derives from SortedPageRequest): the key sorted by when the
  // request names none or one that is not a column of the rows.
  std::string_view sortKey{};
  // Quick search: a non-empty keyword is the only filter (the selection still applies),
  // matched by containment in any of the columns.
  std::string Req::*keyword = nullptr;
  std::vector<std::string_view> keywordColumns{};
  // kByMode filters match exactly when (*mode == modeWord) == modeWordIsExact.
  std::string Req::*mode = nullptr;
  std::string_view modeWord{};
  bool modeWordIsExact = true;
  SelectedTotal selectedTotal = SelectedTotal::kCounted;
  // pageSize 0 reads no rows (the count still runs) instead of every row; a negative one
  // still reads every row.
  bool zeroPageSizeReadsNone = false;
  // A page is found as its ids first (the filters, order, limit and offset over idColumn
  // alone, which a narrow index can serve), then its rows by those ids: a deep page of a
  // wide table then skips index entries instead of whole rows.
  bool pageByIds = false;
  // Pages without a selection, ordered by the id alone, are found in a copy of the filtered
  // columns in memory (list_cache.h) whenever it can answer them exactly: for large tables
  // whose filters SQLite can only answer by reading every row.
  bool pageFromCopy = false;
};

namespace list_detail {

// A boolean word (as a form boolean reads it), or nothing.
inline std::optional<bool> FlagOf(const std::string& text) {
  bool flag = false;
  if (!dal::detail::FromText(text, flag)) return std::nullopt;
  return flag;
}

template <class Req>
const std::string& SelectionsOf(const Req& request) {
  static const std::string none;
  if constexpr (requires { request.Selections; }) {
    return request.Selections;
  } else {
    return none;
  }
}

}  // namespace list_detail

// The list's filters for `request`, as conditions that all must hold.
template <class Req>
std::vector<Condition> ResolveFilters(const ListSpec<Req>& spec, const Req& request) {
  using Op = Term::Op;
  std::vector<Condition> out;
  if (spec.keyword && !(request.*spec.keyword).empty()) {
    Condition any;
    for (auto column : spec.keywordColumns) any.terms.push_back({column, Op::kLike, "%" + request.*spec.keyword + "%"});
    out.push_back(std::move(any));
    return out;
  }
  auto one = [&](std::string_view column, Op op, dal::Value value) {
    out.push_back({{{column, op, std::move(value)}}});
  };
  auto bound = [&](std::string_view column, Op op, const std::string& text) {
    out.push_back({{{column, op, text, text.size() == 10}}});
  };
  bool exact = spec.mode && ((request.*spec.mode == spec.modeWord) == spec.modeWordIsExact);
  for (const auto& f : spec.filters) {
    const std::string& text = request.*f.text;
    if (text.empty()) continue;
    Match match = f.match;
    if (match == Match::kByMode || (match == Match::kPathByMode && !exact))
      match = exact ? Match::kEquals : Match::kContains;
    switch (match) {
      case Match::kPathByMode:
        out.push_back({{{f.column, Op::kEq, text}, {f.column, Op::kLike, text + "/%"}}});
        break;
      case Match::kEquals:
        one(f.column, Op::kEq, text);
        break;
      case Match::kContains:
        one(f.column, Op::kLike, "%" + text + "%");
        break;
      case Match::kYesNo:
        if (text == "是" || text == "否") one(f.column, Op::kEq, int64_t(text == "是"));
        break;
      case Match::kDayFrom:
        bound(f.column, Op::kGe, text);
        break;
      case Match::kDayTo:
        bound(f.column, Op::kLe, text);
        break;
      case Match::kDayBetween:
        if (const std::string& end = request.*f.textEnd; !end.empty()) {
          bound(f.column, Op::kGe, text);
          bound(f.column, Op::kLe, end);
        }
        break;
      case Match::kNumberFrom:
        one(f.column, Op::kGe, AsNumber(text));
        break;
      case Match::kNumberTo:
        one(f.column, Op::kLe, AsNumber(text));
        break;
      case Match::kFlag:
        if (auto flag = list_detail::FlagOf(text)) one(f.column, Op::kEq, int64_t(*flag));
        break;
      case Match::kByMode:
        break;
    }
  }
  return out;
}

// Adds the list's filters for `request` to `query` (anything with Where(cond, args)).
template <class Q, class Req>
void AddFilters(Q& query, const ListSpec<Req>& spec, const Req& request) {
  for (const auto& cond : ResolveFilters(spec, request)) query.Where(ConditionSql(cond), ConditionArgs(cond));
}

// The matching rows of Row's table: the filters and, when the selections list ids of which
// at least one reads, those ids. No order, no paging.
template <class Row, class Req>
dal::Query<Row> BuildListQuery(const ListSpec<Req>& spec, const Req& request) {
  dal::Query<Row> query;
  AddFilters(query, spec, request);
  const std::string& selections = list_detail::SelectionsOf(request);
  if (!selections.empty() && selections != "all") {
    auto ids = parseIds(selections);
    if (!ids.empty()) query.WhereIn(spec.idColumn, std::vector<dal::Value>(ids.begin(), ids.end()));
  }
  return query;
}

// The ORDER BY of the list for this request.
template <class Row, class Req>
std::string ListOrder(const ListSpec<Req>& spec, const Req& request) {
  if constexpr (std::is_base_of_v<dto::SortedPageRequest, Req>) {
    if (!spec.sortKey.empty()) {
      std::string order = OrderClause<Row>(request.OrderByColumn, request.IsAsc, spec.sortKey);
      return spec.order.empty() ? order : order + ", " + std::string(spec.order);
    }
  }
  return std::string(spec.order);
}

// What a list request reads, planned from its spec and the request before the connection
// is taken; RunList carries it out. FindList and the export share it, so a page and its
// export are read by the same statements.
struct ListStatement {
  std::string sql;
  std::vector<dal::Value> args;
};

struct ListPlan {
  std::string_view table{}, idColumn{};
  // Try the copy in memory first (list_cache.h): these conditions, `limit` ids from `offset`.
  bool fromCopy = false;
  std::vector<Condition> conditions{};
  int64_t offset = 0, limit = 0;
  std::optional<ListStatement> count{};  // the count of every match; none: not counted
  std::optional<ListStatement> rows{};   // the rows in the list's order; none: none read
  bool listed = false;                   // ids were listed: the total is 0 ...
  bool totalIsRead = false;              // ... unless it is the number of rows read
};

// Carries out the plan on the connection: the copy's page when it answers (its rows read by
// their ids), else the count and the rows. Each row read goes to onRow, whose failure stops
// the read. Returns the total as the plan says. A failed count or read is an error.
Result<int64_t> RunList(dal::Conn& c, const ListPlan& plan, const std::function<Status(dal::Row&)>& onRow);

// Which parts of a list a plan reads.
enum class ListReading {
  kPage,      // the total and the page, as a list answers
  kRowsOnly,  // the rows alone, uncounted, as an export streams them
};

// The plan of the list: without a selection (or with "all") the matches are counted, then
// the page is read when `paged`; listed ids give those rows (every match when none reads),
// unpaged and uncounted. The total then follows spec.selectedTotal.
template <class Row, class Req>
ListPlan PlanList(const ListSpec<Req>& spec, const Req& request, bool paged, ListReading reading = ListReading::kPage) {
  const std::string& selections = list_detail::SelectionsOf(request);
  bool listed = !selections.empty() && selections != "all";
  bool counted = reading == ListReading::kPage;
  ListPlan plan{.table = Row::kTable, .idColumn = spec.idColumn, .listed = listed};
  plan.totalIsRead = !selections.empty() && spec.selectedTotal == SelectedTotal::kRowsRead;
  if (counted && spec.pageFromCopy && paged && request.PageSize > 0 && selections.empty() &&
      spec.order == spec.idColumn && spec.sortKey.empty()) {
    plan.fromCopy = true;
    plan.conditions = ResolveFilters(spec, request);
    plan.offset = request.PageNum > 1 ? (request.PageNum - 1) * request.PageSize : 0;
    plan.limit = request.PageSize;
  }
  auto query = BuildListQuery<Row>(spec, request);
  query.Order(ListOrder<Row>(spec, request));
  if (!listed) {
    if (counted)
      plan.count = ListStatement{"SELECT count(*) FROM " + std::string(Row::kTable) + query.WhereSql(), query.Args()};
    if (paged && request.PageSize == 0 && spec.zeroPageSizeReadsNone) return plan;
    if (paged && spec.pageByIds && request.PageSize > 0) {
      dal::Query<Row> ids = query;
      ids.Columns(std::string(spec.idColumn)).Page(request.PageNum, request.PageSize);
      query = dal::Query<Row>();
      query.Where(std::string(spec.idColumn) + " IN (" + ids.SelectSql() + ")", ids.Args())
          .Order(ListOrder<Row>(spec, request));
    } else if (paged) {
      query.Page(request.PageNum, request.PageSize);
    }
  }
  plan.rows = ListStatement{query.SelectSql(), query.Args()};
  return plan;
}

// The rows read, as records (columns the record lacks are skipped).
template <class Row>
Result<std::vector<Row>> ScanAll(const std::vector<dal::Row>& read) {
  std::vector<Row> out(read.size());
  const std::vector<std::string>* named = nullptr;
  std::vector<const dal::Field<Row>*> fields;
  for (size_t i = 0; i < read.size(); ++i) {
    if (read[i].columns && read[i].columns.get() != named) {
      named = read[i].columns.get();
      fields = dal::FieldsOfColumns<Row>(*named);
    }
    if (auto s = dal::ScanRow(read[i], out[i], fields); !s) return s;
  }
  return out;
}

// What tells one plan's answer from another's: its statements, values and flags.
std::string KeyOf(const ListPlan& plan);

// Pages of at most this many rows are kept while the data stamp holds (kept_facts.h): the
// pages' own sizes. A larger read is read afresh each time.
inline constexpr size_t kKeptPageRows = 50;
inline constexpr size_t kKeptPages = 64;  // of each kind of row

// The list as its plan reads it: the page kept under the data stamp when there is one, else
// read. The connection is held while the statements run and their cells are moved out; the
// rows become records after it is let go, so that other requests need not wait for that.
template <class Row, class Req>
Result<ListPage<Row>> FindList(dal::Database& db, const ListSpec<Req>& spec, const Req& request, bool paged) {
  static dal::KeptFacts<std::string, ListPage<Row>> keptPages(kKeptPages);
  ListPlan plan = PlanList<Row>(spec, request, paged);
  std::string key = KeyOf(plan);
  // A kept page is found without waiting for a statement that another request runs.
  dal::DataStamp stamp = db.Stamp();
  if (auto kept = keptPages.Find(stamp, key)) return *kept;
  std::vector<dal::Row> read;
  auto total = db.Run([&](dal::Conn& c) {
    return RunList(c, plan, [&](dal::Row& row) {
      read.push_back({row.columns, std::move(row.values)});
      return Status::Ok();
    });
  });
  if (!total) return total.status();
  auto rows = ScanAll<Row>(read);
  if (!rows) return rows.status();
  ListPage<Row> page{std::move(*rows), *total};
  if (page.Rows.size() <= kKeptPageRows) keptPages.Keep(stamp, key, std::make_shared<ListPage<Row>>(page));
  return page;
}

// The rows FindList answers, in its order, handed to onRow one at a time and never held
// (nothing is counted): an export of a large list streams them.
template <class Row, class Req, class OnRow>
Status EachListRow(dal::Conn& c, const ListSpec<Req>& spec, const Req& request, bool paged, OnRow&& onRow) {
  ListPlan plan = PlanList<Row>(spec, request, paged, ListReading::kRowsOnly);
  const std::vector<std::string>* named = nullptr;
  std::vector<const dal::Field<Row>*> fields;
  auto read = RunList(c, plan, [&](const dal::Row& row) {
    if (row.columns && row.columns.get() != named) {
      named = row.columns.get();
      fields = dal::FieldsOfColumns<Row>(*named);
    }
    Row r{};
    if (auto st = dal::ScanRow(row, r, fields); !st) return st;
    return onRow(r);
  });
  return read ? Status::Ok() : read.status();
}

}  // namespace cv::service
