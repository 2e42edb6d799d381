/*
 * Renders conditions as SQL with bound arguments and carries out list plans. RunList tries the
 * in-memory copy first when the plan allows it, and otherwise runs the plan's count and row
 * statements. KeyOf condenses the same plan into the key under which FindList keeps a page.
 */
#include "app/service/list_query.h"

#include <charconv>
#include <cstdlib>

#include "app/service/scan_rows.h"
#include "framework/dal/day_of.h"
#include "framework/trim_space.h"

namespace cv::service {

std::vector<int64_t> parseIds(std::string_view text) {
  std::vector<int64_t> ids;
  while (true) {
    size_t comma = text.find(',');
    std::string_view item = TrimSpace(text.substr(0, comma));
    int64_t id = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
    // The whole item must be read and fit: "3, x,4a,5" gives 3 and 5, and an overflowing number is
    // dropped.
    if (!item.empty() && ec == std::errc() && end == item.data() + item.size()) ids.push_back(id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::string ConditionSql(const Condition& cond) {
  // Indexed by the operator, so the order must follow the enum's.
  static const char* const kOps[] = {" = ?", " LIKE ?", " >= ?", " <= ?"};
  std::string sql;
  for (const auto& term : cond.terms) {
    if (!sql.empty()) sql += " OR ";
    sql += term.dayOnly ? dal::DayOf(term.column) : std::string(term.column);
    sql += kOps[term.op];
  }
  return sql;
}

std::vector<dal::Value> ConditionArgs(const Condition& cond) {
  std::vector<dal::Value> args;
  // One value per term in term order, matching the placeholders of ConditionSql.
  for (const auto& term : cond.terms) args.push_back(term.value);
  return args;
}

std::string KeyOf(const ListPlan& plan) {
  std::string key(plan.table);
  key += plan.fromCopy ? "|copy " : "|sql ";
  key += std::to_string(plan.offset) + " " + std::to_string(plan.limit);
  key += plan.listed ? "|listed" : "";
  key += plan.totalIsRead ? "|read" : "";
  for (const auto& cond : plan.conditions) dal::AppendStatementKey(key, ConditionSql(cond), ConditionArgs(cond));
  for (const auto& st : {plan.count, plan.rows}) {
    // The "-" marks an absent statement, so a plan without a count differs from one without rows.
    key += st ? "|" : "|-";
    if (st) dal::AppendStatementKey(key, st->sql, st->args);
  }
  return key;
}

Result<int64_t> RunList(dal::Conn& c, const ListPlan& plan, const std::function<Status(dal::Row&)>& onRow) {
  if (plan.fromCopy) {
    if (auto found = FindCachedPage(c, plan.table, plan.idColumn, plan.conditions, plan.offset, plan.limit)) {
      // A page past the end has no rows to fetch, but its total stands.
      if (found->Ids.empty()) return found->Total;
      std::string id(plan.idColumn);
      std::string sql = "SELECT * FROM " + std::string(plan.table) + " WHERE (" + id + " IN (" +
                        Placeholders(found->Ids.size()) + ")) ORDER BY " + id;
      // The ids already are the page, so no limit is needed; the ORDER BY is, since IN promises no
      // order.
      if (auto s = c.Each(sql, std::vector<dal::Value>(found->Ids.begin(), found->Ids.end()), onRow); !s) return s;
      return found->Total;
    }
  }
  int64_t total = 0, read = 0;
  if (plan.count) {
    auto n = c.Scalar(plan.count->sql, plan.count->args);
    if (!n) return n.status();
    dal::detail::Convert(*n, total);
  }
  if (plan.rows) {
    auto s = c.Each(plan.rows->sql, plan.rows->args, [&](dal::Row& row) {
      ++read;
      return onRow(row);
    });
    if (!s) return s;
  }
  if (plan.listed) total = 0;
  // Comes after the listed case so that the number of rows read replaces its 0.
  if (plan.totalIsRead) total = read;
  return total;
}

dal::Value AsNumber(const std::string& text) {
  char* end = nullptr;
  double n = std::strtod(text.c_str(), &end);
  // "12" becomes 12.0; "12a" and an empty text stay text.
  if (end == text.c_str() || *end != '\0') return text;
  return n;
}

}  // namespace cv::service
