#include <algorithm>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "app/service/chart/report.h"
#include "app/service/scan_rows.h"
#include "common/utils/format_export_value.h"
#include "framework/dal/database.h"
#include "framework/dal/day_of.h"
#include "framework/dal/kept_facts.h"
#include "framework/dal/record_json_text.h"
#include "framework/datetime/datetime.h"
#include "framework/trim_space.h"

namespace cv::service::chart {
namespace {

// Conditions of one WHERE or HAVING, in the order added.
struct Conditions {
  std::vector<std::string> parts;
  std::vector<dal::Value> args;

  void Where(std::string cond, std::vector<dal::Value> values = {}) {
    parts.push_back("(" + std::move(cond) + ")");
    for (auto& v : values) args.push_back(std::move(v));
  }
  std::string Sql(std::string_view keyword) const {
    std::string sql;
    for (size_t i = 0; i < parts.size(); ++i) sql += (i ? " AND " : std::string(keyword)) + parts[i];
    return sql;
  }
};

std::string Clause(std::string_view keyword, std::string_view text) {
  return text.empty() ? std::string() : std::string(keyword) + std::string(text);
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1))
    pieces.push_back(text.substr(0, comma));
  pieces.push_back(text);
  return pieces;
}

bool Chosen(const ReportRequest& r) { return !r.Selections.empty() && r.Selections != "all"; }

// The reminder window: today up to today + N days, in the computer's time zone, compared
// with the stored value's own day so that its time and offset never shift it.
void AddWindow(Conditions& where, std::string_view column, int64_t remindDays) {
  if (column.empty()) return;
  auto today = datetime::Date::Today();
  long lastDay = datetime::Date::FromYmd(9999, 12, 31)->DaysSinceEpoch();
  long days = long(std::clamp<int64_t>(remindDays > 0 ? remindDays : 7, 0, lastDay - today.DaysSinceEpoch()));
  auto last = datetime::Date::FromDaysSinceEpoch(today.DaysSinceEpoch() + days);
  std::string day = dal::DayOf(column);
  where.Where(std::string(column) + " IS NOT NULL AND " + day + " >= ? AND " + day + " <= ?",
              {today.Format(), last.Format()});
}

// Chosen pairs of parties, an unset party and an empty one alike; a text that is not an
// array of such pairs chooses nothing.
void AddPartnerPairs(Conditions& where, const std::string& text) {
  auto pairs = nlohmann::json::parse(text, nullptr, false);
  if (!pairs.is_array() || pairs.empty()) return;
  std::string cond;
  std::vector<dal::Value> args;
  for (const auto& pair : pairs) {
    if (!pair.is_object()) return;
    for (const char* side : {"htjf", "htyf"}) {
      auto it = pair.find(side);
      if (it == pair.end() || it->is_null()) {
        args.push_back(std::string());
      } else if (it->is_string()) {
        args.push_back(it->get<std::string>());
      } else {
        return;
      }
    }
    cond += (cond.empty() ? "" : " OR ") + std::string("(COALESCE(c.htjf, '') = ? AND COALESCE(c.htyf, '') = ?)");
  }
  where.Where(cond, std::move(args));
}

void AddSelection(Conditions& where, const Selection& selection, const ReportRequest& r) {
  if (!Chosen(r)) return;
  std::vector<dal::Value> values;
  switch (selection.pick) {
    case Pick::kIds:
      for (int64_t id : parseIds(r.Selections)) values.push_back(id);
      break;
    case Pick::kTrimmedTexts:
      for (auto piece : SplitAtCommas(r.Selections))
        if (!TrimSpace(piece).empty()) values.push_back(std::string(TrimSpace(piece)));
      break;
    case Pick::kTexts:
      for (auto piece : SplitAtCommas(r.Selections)) values.push_back(std::string(piece));
      break;
    case Pick::kPartnerPairs:
      return AddPartnerPairs(where, r.Selections);
  }
  if (values.empty()) return;
  std::string cond = std::string(selection.column) + " IN (" + Placeholders(values.size()) + ")";
  where.Where(std::move(cond), std::move(values));
}

constexpr std::string_view kInnerWhere = "{where}";

struct Statement {
  std::string sql;
  std::vector<dal::Value> args;
};

// What a statement of the report selects.
enum class Selecting {
  kColumns,
  kColumnsAndTotal,  // the number of all matching rows as one more column of every row
  kNothing,          // a bare 1 per row, for counting: no column is read that need not be
};

// The contract numbers that more than one contract holds (NULL as one number), with how many.
constexpr std::string_view kSharedNumbers =
    "SELECT htbh, count(*) AS k FROM contract GROUP BY htbh HAVING count(*) > 1";

// Where a regrouped report's per-contract rows come from (ReportDef).
enum class PerContract { kGrouped, kOnce, kInKeyOrder };

// The matching rows, neither ordered nor paged; read in key order, those of the groups that
// `keysOf` adds to ReportDef::inKeyOrder's WHERE.
Statement Build(const ReportDef& def, const ReportRequest& r, Selecting selecting,
                PerContract per = PerContract::kGrouped, std::string_view keysOf = {}) {
  bool once = per != PerContract::kGrouped;
  Conditions inner, where, having;
  AddFilters(inner, def.innerFilters, r);
  std::string from(def.from);
  if (auto mark = from.find(kInnerWhere); mark != std::string::npos)
    from.replace(mark, kInnerWhere.size(), inner.Sql(" WHERE "));
  AddFilters(where, def.filters, r);
  AddWindow(where, def.window, r.RemindDays);
  AddSelection(where, def.selection, r);
  AddFilters(having, def.having, r);
  std::string select;
  for (const auto& column : def.columns) select += (select.empty() ? "" : ", ") + std::string(column.sql);
  if (selecting == Selecting::kColumnsAndTotal) select += ", COUNT(*) OVER ()";
  if (selecting == Selecting::kNothing) select = "1";
  std::string rowsOf = " FROM " + from + where.Sql(" WHERE ") + (once ? "" : Clause(" GROUP BY ", def.groupBy));
  Statement st;
  if (def.perContract.empty()) {
    st.sql = "SELECT " + select + rowsOf + having.Sql(" HAVING ");
  } else {
    std::string rows = per == PerContract::kInKeyOrder
                           ? std::string(def.inKeyOrder) + std::string(keysOf)
                           : std::string(once ? def.perContractOnce : def.perContract) + rowsOf;
    st.sql = "SELECT " + select + " FROM (SELECT " + rows + ") AS t" + Clause(" GROUP BY ", def.regroupBy) +
             having.Sql(" HAVING ");
  }
  st.args = std::move(inner.args);
  st.args.insert(st.args.end(), where.args.begin(), where.args.end());
  st.args.insert(st.args.end(), having.args.begin(), having.args.end());
  return st;
}

// Which rows a request reads.
struct Reading {
  bool whole = false;  // every match, unpaged
  bool none = false;   // a page of size 0
};

Reading ReadingOf(const ReportDef& def, const ReportRequest& r, bool paged) {
  bool whole = !paged || (def.choiceReadsAll && Chosen(r));
  return {whole, !whole && r.PageSize <= 0};
}

// The rows before the page (PageSize > 0), at most the largest offset.
int64_t Skipped(const ReportRequest& r) {
  int64_t pages = r.PageNum > 1 ? r.PageNum - 1 : 0;
  return pages > std::numeric_limits<int64_t>::max() / r.PageSize ? std::numeric_limits<int64_t>::max()
                                                                  : pages * r.PageSize;
}

std::string Limit(int64_t rows, int64_t skipped) {
  return " LIMIT " + std::to_string(rows) + " OFFSET " + std::to_string(skipped);
}

std::string PageClause(const ReportRequest& r) { return Limit(r.PageSize, Skipped(r)); }

std::string Ordered(const Statement& st, const ReportDef& def, const ReportRequest& r, Reading reading) {
  return st.sql + Clause(" ORDER BY ", def.order) + (reading.whole ? "" : PageClause(r));
}

Result<dal::Value> Typed(const dal::Value& v, Cell cell) {
  auto as = [&]<class T>(T out) -> Result<dal::Value> {
    if (auto s = dal::detail::Convert(v, out); !s) return s;
    return dal::Value(std::move(out));
  };
  switch (cell) {
    case Cell::kInteger:
      return as(int64_t(0));
    case Cell::kAmount:
      return as(Decimal());
    case Cell::kDate:
      return as(datetime::Date());
    case Cell::kFlag:
      return as(false);
    case Cell::kText:
      break;
  }
  return as(std::string());
}

// The rows as the text of a JSON array, each row an object under the columns' keys.
Result<std::string> RowsJson(const ReportDef& def, const std::vector<dal::Row>& rows) {
  std::vector<std::string_view> keys;
  for (const auto& column : def.columns) keys.push_back(column.key);
  std::vector<size_t> order = dal::detail::KeyOrder(keys);
  std::string out = "[";
  for (const auto& row : rows) {
    if (out.size() > 1) out += ',';
    out += '{';
    bool first = true;
    for (size_t i : order) {
      if (i >= row.values.size()) continue;
      auto v = Typed(row.values[i], def.columns[i].cell);
      if (!v) return v.status();
      if (!first) out += ',';
      first = false;
      dal::detail::AppendJsonString(out, def.columns[i].key);
      out += ':';
      dal::detail::AppendJsonValue(out, *v);
    }
    out += '}';
  }
  return out + "]";
}

bool NamesContract(const Filter<ReportRequest>& f) { return f.column.starts_with("c."); }

// The count of the records alone (ReportDef::records), or no statement when a condition of
// the request names the contract or a sum.
Statement RecordsCount(const ReportDef& def, const ReportRequest& r) {
  if (def.records.empty() || !def.perContract.empty() || !def.window.empty()) return {};
  auto side = [&](bool contract) {
    ListSpec<ReportRequest> spec = def.filters;
    std::erase_if(spec.filters, [&](const auto& f) { return NamesContract(f) != contract; });
    return spec;
  };
  Conditions contract, having, where;
  AddFilters(contract, side(true), r);
  AddFilters(having, def.having, r);
  if (!contract.parts.empty() || !having.parts.empty() || def.selection.pick == Pick::kPartnerPairs ||
      def.selection.column.starts_with("c."))
    return {};
  AddFilters(where, side(false), r);
  AddSelection(where, def.selection, r);
  std::string records = std::string(def.records) + where.Sql(" WHERE ");
  if (!def.groupBy.empty())
    return {"SELECT count(*) FROM (SELECT 1 FROM " + records + " GROUP BY " + std::string(def.groupBy) + ")",
            where.args};
  // a number held by k contracts joins its records k times; repeats come only from a foreign
  // file, so this second sum is mostly over nothing
  std::string repeats = std::string(def.records) + " JOIN (" + std::string(kSharedNumbers) + ") AS d ON " +
                        std::string(def.recordNumber) + " = d.htbh" + where.Sql(" WHERE ");
  Statement st{
      "SELECT (SELECT count(*) FROM " + records + ") + (SELECT COALESCE(SUM(d.k - 1), 0) FROM " + repeats + ")",
      where.args};
  st.args.insert(st.args.end(), where.args.begin(), where.args.end());
  return st;
}

Result<int64_t> CountAll(dal::Conn& c, const ReportDef& def, const ReportRequest& r) {
  auto st = RecordsCount(def, r);
  if (st.sql.empty()) {
    st = Build(def, r, Selecting::kNothing);
    st.sql = "SELECT count(*) FROM (" + st.sql + ")";
  }
  auto n = c.Scalar(st.sql, st.args);
  if (!n) return n.status();
  int64_t total = 0;
  dal::detail::Convert(*n, total);
  return total;
}

// A savepoint over the statements of one reading, released when the reading ends, also when
// a row's handler throws: the one connection is never left inside a transaction.
class OneSnapshot {
 public:
  explicit OneSnapshot(dal::Conn& c) : c_(c), begun_(c.Exec("SAVEPOINT report_rows").status()) {}
  ~OneSnapshot() {
    if (begun_ && !ended_) c_.Exec("RELEASE report_rows");
  }
  OneSnapshot(const OneSnapshot&) = delete;
  OneSnapshot& operator=(const OneSnapshot&) = delete;
  const Status& begun() const { return begun_; }
  Status End() {
    ended_ = true;
    return c_.Exec("RELEASE report_rows").status();
  }

 private:
  dal::Conn& c_;
  Status begun_;
  bool ended_ = false;
};

// Hands the rows of `sql` to `onRow`; for a report with per-contract rows read once, those of
// `once` when no two contracts share a number. The check and the rows read one snapshot (a
// savepoint), so no number comes to be shared between them.
Status EachRow(dal::Conn& c, const ReportDef& def, const std::string& sql, const std::string& once,
               const std::vector<dal::Value>& args, const std::function<Status(dal::Row&)>& onRow) {
  if (def.perContractOnce.empty()) return c.Each(sql, args, onRow);
  OneSnapshot snapshot(c);
  if (!snapshot.begun()) return snapshot.begun();
  auto shared = c.Query(std::string(kSharedNumbers) + " LIMIT 1");
  Status read = shared ? c.Each(shared->empty() ? once : sql, args, onRow) : shared.status();
  Status released = snapshot.End();
  if (!read) return read;
  return released;
}

// No filter, window, choice nor range of the request applies.
bool Unfiltered(const ReportDef& def, const ReportRequest& r) {
  Conditions all;
  AddFilters(all, def.innerFilters, r);
  AddFilters(all, def.filters, r);
  AddWindow(all, def.window, r.RemindDays);
  AddSelection(all, def.selection, r);
  AddFilters(all, def.having, r);
  return all.parts.empty();
}

// A paid number that more than one contract holds.
const std::string kSharedPaidNumber =
    "SELECT 1 FROM (" + std::string(kSharedNumbers) +
    ") AS d WHERE EXISTS (SELECT 1 FROM payment_history AS p WHERE p.htbh = d.htbh) LIMIT 1";
// A paid number that no contract holds (a NULL number included), found by merging the two
// indexes of numbers in their order rather than by a look-up per number.
constexpr std::string_view kUnheldPaidNumber =
    "SELECT htbh FROM payment_history EXCEPT SELECT htbh FROM contract WHERE htbh IS NOT NULL ORDER BY 1 LIMIT 1";

// The parts of a page whose groups have one key (ReportDef::keyColumn), read side by side.
constexpr int64_t kKeyOrderParts = 4;

struct KeyedPage {
  std::vector<dal::Row> rows;
  int64_t total = 0;
};

// `read` run on a connection of the pool (ReadAside), on a thread of its own.
template <class F>
auto Aside(dal::Database& db, F read) {
  return std::async(std::launch::async, [&db, read = std::move(read)] { return db.ReadAside(read); });
}

auto RowsOf(std::string sql) {
  return [sql = std::move(sql)](dal::Conn& c) { return c.Query(sql); };
}

// The statements of the page read in key order: the page itself, or for groups of one key
// its parts, each the groups of its share of the page's keys, in order.
std::vector<std::string> KeyedParts(const ReportDef& def, const ReportRequest& r) {
  Reading whole{.whole = true};
  auto part = [&](std::string_view keysOf, Reading reading) {
    return Ordered(Build(def, r, Selecting::kColumns, PerContract::kInKeyOrder, keysOf), def, r, reading);
  };
  if (def.keyColumn.empty()) return {part({}, {})};
  std::vector<std::string> parts;
  int64_t share = r.PageSize / kKeyOrderParts + (r.PageSize % kKeyOrderParts != 0);
  int64_t skipped = Skipped(r);
  // counted in parts, so that no sum passes the largest page
  for (int64_t i = 0; i < kKeyOrderParts && i * share < r.PageSize; ++i) {
    int64_t taken = i * share;
    if (skipped > std::numeric_limits<int64_t>::max() - taken) break;
    std::string keysOf = " AND " + std::string(def.keyColumn) + " IN (" + std::string(def.groupKeys) + " ORDER BY 1" +
                         Limit(std::min(share, r.PageSize - taken), skipped + taken) + ")";
    parts.push_back(part(keysOf, whole));
  }
  return parts;
}

// The page of an unfiltered request read in key order (ReportDef::inKeyOrder) with its total,
// its parts and the checks that make that reading the report's (every paid number held by
// exactly one contract) read side by side, each in a snapshot of its own begun after the
// stamp. When the stamp still holds after all, nothing was committed between: all read the
// same data. No page when a check fails, when a write came between, or when this thread
// reads already (inside a transaction its own writes would not be seen).
Result<std::optional<KeyedPage>> ReadInKeyOrder(dal::Database& db, const ReportDef& def, const ReportRequest& r) {
  if (db.ThisThreadReads()) return std::optional<KeyedPage>();
  dal::DataStamp stamp = db.Stamp();
  if (stamp.openId == 0) return std::optional<KeyedPage>();
  auto shared = Aside(db, RowsOf(std::string(kSharedPaidNumber)));
  auto unheld = Aside(db, RowsOf(std::string(kUnheldPaidNumber)));
  auto total = Aside(
      db, [sql = "SELECT count(*) FROM (" + std::string(def.groupKeys) + ")"](dal::Conn& c) { return c.Scalar(sql); });
  std::vector<std::future<Result<std::vector<dal::Row>>>> parts;
  for (auto& sql : KeyedParts(def, r)) parts.push_back(Aside(db, RowsOf(std::move(sql))));
  KeyedPage page;
  Status failed = Status::Ok();
  bool heldOnce = true;
  for (auto* check : {&shared, &unheld}) {
    auto found = check->get();
    if (!found) failed = found.status();
    else if (!found->empty()) heldOnce = false;
  }
  for (auto& part : parts) {
    auto rows = part.get();
    if (!rows) failed = rows.status();
    else std::move(rows->begin(), rows->end(), std::back_inserter(page.rows));
  }
  auto counted = total.get();
  if (!counted) failed = counted.status();
  else dal::detail::Convert(*counted, page.total);
  if (!failed) return failed;
  if (!heldOnce || db.Stamp() != stamp) return std::optional<KeyedPage>();
  return std::optional<KeyedPage>(std::move(page));
}

}  // namespace

Result<ReportPage> FindReport(dal::Database& db, const ReportDef& def, const ReportRequest& request, bool paged) {
  // First pages are kept while the data stamp holds (kept_facts.h); whole readings are not.
  static dal::KeptFacts<std::pair<const ReportDef*, std::string>, ReportPage> keptPages(kKeptPages);
  Reading reading = ReadingOf(def, request, paged);
  // A regrouped report sums every contract for any page, so its page carries the total
  // rather than summing twice. Rows grouped once come in the order of the payments' index:
  // their page stops after its last group and a narrow count does the rest.
  bool countAlong = !reading.whole && !reading.none && !def.perContract.empty();
  Selecting selecting = countAlong ? Selecting::kColumnsAndTotal : Selecting::kColumns;
  auto st = Build(def, request, selecting);
  std::string sql = reading.none ? st.sql : Ordered(st, def, request, reading);
  std::string once;
  if (!def.perContractOnce.empty()) {
    auto onceSt = Build(def, request, selecting, PerContract::kOnce);
    once = reading.none ? onceSt.sql : Ordered(onceSt, def, request, reading);
  }
  // An unfiltered page of a report with keyed rows reads its groups alone, in key order.
  bool inKeyOrder = !def.inKeyOrder.empty() && !reading.whole && !reading.none && Unfiltered(def, request);
  bool keeps = !reading.whole && request.PageSize <= int64_t(kKeptPageRows);
  std::pair<const ReportDef*, std::string> key{&def, reading.none ? "none" : "page"};
  dal::AppendStatementKey(key.second, sql, st.args);
  // The statements run and their cells are moved out under the connection's lock; the rows
  // are made JSON after it is let go.
  // A kept page is found without waiting for a statement that another request runs.
  dal::DataStamp stamp = keeps ? db.Stamp() : dal::DataStamp{};
  if (auto kept = keptPages.Find(stamp, key)) return *kept;
  std::vector<dal::Row> read;
  std::optional<KeyedPage> keyed;
  if (inKeyOrder) {
    auto page = ReadInKeyOrder(db, def, request);
    if (!page) return page.status();
    keyed = std::move(*page);
  }
  auto total = keyed ? Result<int64_t>(keyed->total) : db.Run([&](dal::Conn& c) -> Result<int64_t> {
    int64_t along = 0;
    if (!reading.none) {
      auto s = EachRow(c, def, sql, once, st.args, [&](dal::Row& row) -> Status {
        if (countAlong && !row.values.empty()) dal::detail::Convert(row.values.back(), along);
        read.push_back({row.columns, std::move(row.values)});
        return Status::Ok();
      });
      if (!s) return s;
    }
    if (reading.whole) return int64_t(read.size());
    if (countAlong && !read.empty()) return along;
    return CountAll(c, def, request);
  });
  if (!total) return total.status();
  auto rows = RowsJson(def, keyed ? keyed->rows : read);
  if (!rows) return rows.status();
  ReportPage page{std::move(*rows), *total};
  if (keeps) keptPages.Keep(stamp, key, std::make_shared<ReportPage>(page));
  return page;
}

Result<int64_t> EachExportRow(dal::Database& db, const ReportDef& def, const ReportRequest& request, bool paged,
                              const std::function<Status(const std::vector<dal::Value>&)>& onRow) {
  Reading reading = ReadingOf(def, request, paged);
  if (reading.none) return int64_t(0);
  std::vector<size_t> source;  // the result columns that are exported
  for (size_t i = 0; i < def.columns.size(); ++i)
    if (!def.columns[i].title.empty()) source.push_back(i);
  auto st = Build(def, request, Selecting::kColumns);
  std::string sql = Ordered(st, def, request, reading);
  std::string once = def.perContractOnce.empty()
                         ? ""
                         : Ordered(Build(def, request, Selecting::kColumns, PerContract::kOnce), def, request, reading);
  return db.Run([&](dal::Conn& c) -> Result<int64_t> {
    int64_t n = 0;
    std::vector<dal::Value> cells(source.size());
    auto s = EachRow(c, def, sql, once, st.args, [&](const dal::Row& row) -> Status {
      for (size_t k = 0; k < source.size(); ++k) {
        size_t i = source[k];
        auto v = Typed(i < row.values.size() ? row.values[i] : dal::Value(), def.columns[i].cell);
        if (!v) return v.status();
        auto amount = std::get_if<Decimal>(&*v);
        cells[k] = amount ? dal::Value(amount->ToFixed(2)) : utils::FormatExportValue(*v);
      }
      ++n;
      return onRow(cells);
    });
    if (!s) return s;
    return n;
  });
}

}  // namespace cv::service::chart
