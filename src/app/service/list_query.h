#pragma once
// A list described as data. A ListSpec says which request text filters which column and
// how, how the rows are ordered, and what the total counts when rows are selected; one
// engine turns a spec and a request into bound SQL, the count and the page.
//
// Invariant: only column names and order texts written in a spec, or found among the
// listed record's own columns, reach the SQL text; every request text is a bound argument.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/sorted_page_request.h"
#include "app/service/list_cache.h"
#include "app/service/list_condition.h"
#include "app/service/list_order.h"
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
  kFrom,        // column >= text
  kTo,          // column <= text
  kBetween,     // both bounds given: column >= text AND column <= textEnd; else nothing
  kNumberFrom,  // column >= the text as a number (text that is none is bound as it is)
  kNumberTo,    // column <= likewise
  kFlag,        // a boolean word (as a form boolean binds it): column = 1 or 0; other text: nothing
};

// One filter: an empty text adds nothing, any other text is used untrimmed. A date bound
// of yyyy-mm-dd alone (kFrom, kTo, kBetween) is compared with the stored value's first ten
// characters, so it takes in its whole day whatever time and offset are stored.
template <class Req>
struct Filter {
  std::string_view column;  // a column of the listed table, or an expression written in code
  std::string Req::*text;
  Match match = Match::kContains;
  std::string Req::*textEnd = nullptr;  // kBetween's upper bound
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
  auto one = [&](std::string_view column, Op op, dal::Value value) { out.push_back({{{column, op, std::move(value)}}}); };
  auto bound = [&](std::string_view column, Op op, const std::string& text) {
    out.push_back({{{column, op, text, text.size() == 10}}});
  };
  bool exact = spec.mode && ((request.*spec.mode == spec.modeWord) == spec.modeWordIsExact);
  for (const auto& f : spec.filters) {
    const std::string& text = request.*f.text;
    if (text.empty()) continue;
    Match match = f.match;
    if (match == Match::kByMode || (match == Match::kPathByMode && !exact)) match = exact ? Match::kEquals : Match::kContains;
    switch (match) {
      case Match::kPathByMode: out.push_back({{{f.column, Op::kEq, text}, {f.column, Op::kLike, text + "/%"}}}); break;
      case Match::kEquals: one(f.column, Op::kEq, text); break;
      case Match::kContains: one(f.column, Op::kLike, "%" + text + "%"); break;
      case Match::kYesNo:
        if (text == "是" || text == "否") one(f.column, Op::kEq, int64_t(text == "是"));
        break;
      case Match::kFrom: bound(f.column, Op::kGe, text); break;
      case Match::kTo: bound(f.column, Op::kLe, text); break;
      case Match::kBetween:
        if (const std::string& end = request.*f.textEnd; !end.empty()) {
          bound(f.column, Op::kGe, text);
          bound(f.column, Op::kLe, end);
        }
        break;
      case Match::kNumberFrom: one(f.column, Op::kGe, AsNumber(text)); break;
      case Match::kNumberTo: one(f.column, Op::kLe, AsNumber(text)); break;
      case Match::kFlag:
        if (auto flag = list_detail::FlagOf(text)) one(f.column, Op::kEq, int64_t(*flag));
        break;
      case Match::kByMode: break;
    }
  }
  return out;
}

// Adds the list's filters for `request` to `query` (anything with Where(cond, args)).
template <class Q, class Req>
void AddFilters(Q& query, const ListSpec<Req>& spec, const Req& request) {
  for (const auto& cond : ResolveFilters(spec, request))
    query.Where(ConditionSql(cond), ConditionArgs(cond));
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

// The list: without a selection (or with "all") the matches are counted, then the page is
// read when `paged`; listed ids give those rows (every match when none reads), unpaged and
// uncounted. The total then follows spec.selectedTotal. A failed count or read is an error.
namespace list_detail {

// The page from the copy in memory, or nothing when the copy cannot answer it.
template <class Row, class Req>
std::optional<Result<ListPage<Row>>> PageFromCopy(dal::Conn& c, const ListSpec<Req>& spec, const Req& request) {
  int64_t offset = request.PageNum > 1 ? (request.PageNum - 1) * request.PageSize : 0;
  auto found = FindCachedPage(c, Row::kTable, spec.idColumn, ResolveFilters(spec, request), offset, request.PageSize);
  if (!found) return std::nullopt;
  ListPage<Row> out;
  out.Total = found->Total;
  if (found->Ids.empty()) return out;
  auto rows = dal::Query<Row>()
                  .WhereIn(spec.idColumn, std::vector<dal::Value>(found->Ids.begin(), found->Ids.end()))
                  .Order(std::string(spec.idColumn))
                  .Find(c);
  if (!rows) return rows.status();
  out.Rows = std::move(*rows);
  return out;
}

}  // namespace list_detail

template <class Row, class Req>
Result<ListPage<Row>> FindList(dal::Conn& c, const ListSpec<Req>& spec, const Req& request, bool paged) {
  if (spec.pageFromCopy && paged && request.PageSize > 0 && list_detail::SelectionsOf(request).empty() &&
      spec.order == spec.idColumn && spec.sortKey.empty()) {
    if (auto page = list_detail::PageFromCopy<Row>(c, spec, request)) return std::move(*page);
  }
  auto query = BuildListQuery<Row>(spec, request);
  query.Order(ListOrder<Row>(spec, request));
  const std::string& selections = list_detail::SelectionsOf(request);
  bool listed = !selections.empty() && selections != "all";
  ListPage<Row> out;
  bool readNone = false;
  if (!listed) {
    auto total = query.Count(c);
    if (!total) return total.status();
    out.Total = *total;
    readNone = paged && request.PageSize == 0 && spec.zeroPageSizeReadsNone;
    if (paged && spec.pageByIds && request.PageSize > 0) {
      dal::Query<Row> ids = query;
      ids.Columns(std::string(spec.idColumn)).Page(request.PageNum, request.PageSize);
      query = dal::Query<Row>();
      query.Where(std::string(spec.idColumn) + " IN (" + ids.SelectSql() + ")", ids.Args()).Order(ListOrder<Row>(spec, request));
    } else if (paged) {
      query.Page(request.PageNum, request.PageSize);
    }
  }
  if (!readNone) {
    auto rows = query.Find(c);
    if (!rows) return rows.status();
    out.Rows = std::move(*rows);
  }
  if (listed) out.Total = 0;
  if (!selections.empty() && spec.selectedTotal == SelectedTotal::kRowsRead) out.Total = int64_t(out.Rows.size());
  return out;
}

// The rows FindList answers, in its order, handed to onRow one at a time and never held
// (nothing is counted): an export of a large list streams them.
template <class Row, class Req, class OnRow>
Status EachListRow(dal::Conn& c, const ListSpec<Req>& spec, const Req& request, bool paged, OnRow&& onRow) {
  auto query = BuildListQuery<Row>(spec, request);
  query.Order(ListOrder<Row>(spec, request));
  const std::string& selections = list_detail::SelectionsOf(request);
  bool listed = !selections.empty() && selections != "all";
  if (!listed && paged) {
    if (request.PageSize == 0 && spec.zeroPageSizeReadsNone) return Status::Ok();
    query.Page(request.PageNum, request.PageSize);
  }
  return query.Each(c, onRow);
}

// FindList on the database, under its lock.
template <class Row, class Req>
Result<ListPage<Row>> FindList(dal::Database& db, const ListSpec<Req>& spec, const Req& request, bool paged) {
  return db.Run([&](dal::Conn& c) { return FindList<Row>(c, spec, request, paged); });
}

}  // namespace cv::service
