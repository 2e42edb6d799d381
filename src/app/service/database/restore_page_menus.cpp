/*
 * Builds the shipped menu tree in a throwaway in-memory database, reads the restore page's row and
 * its ancestors from it, and compares each with the row of the same menu_id in the caller's main
 * database. A row that is missing or differs in a leading column is written back whole. The first
 * error ends the walk, and no transaction is opened here, so undoing earlier rows is up to the
 * caller.
 */
#include "app/service/database/restore_page_menus.h"

#include "app/service/database/shipped_schema.h"
#include "framework/dal/database.h"

namespace cv::service::database {

namespace {

// The restore page's row in the shipped menu tree.
constexpr int64_t kRestorePageMenu = 502;

// UNION, unlike UNION ALL, drops ids already found, so a loop of parents still ends. A parent id
// without a row adds nothing. Parents come first only while their ids are smaller than their
// children's.
constexpr const char* kShippedChain = R"(
  WITH RECURSIVE chain(id) AS (
    SELECT ? UNION SELECT m.parent_id FROM sys_menu m JOIN chain ON m.menu_id = chain.id)
  SELECT m.* FROM sys_menu m JOIN chain ON m.menu_id = chain.id ORDER BY m.menu_id)";

// What the router reads to build the way to a page.
constexpr const char* kLeadingColumns[] = {"parent_id", "path",    "component", "menu_type",
                                           "is_frame",  "visible", "status"};

Result<std::vector<dal::Row>> shippedChain() {
  dal::Database shipped;
  if (auto s = shipped.OpenInMemory(); !s) return s;
  return shipped.Run([](dal::Conn& c) -> Result<std::vector<dal::Row>> {
    if (auto s = RunShippedSql(c, ShippedSchemaSql()); !s) return s;
    if (auto s = RunShippedSql(c, ShippedSeedSql()); !s) return s;
    return c.Query(kShippedChain, {kRestorePageMenu});
  });
}

Result<bool> leadsAsShipped(dal::Conn& c, const dal::Row& shipped) {
  std::string sql = "SELECT count(*) FROM main.sys_menu WHERE menu_id = ?";
  std::vector<dal::Value> args{shipped.Get("menu_id")};
  for (const char* column : kLeadingColumns) {
    // IS matches NULL with NULL; "=" would make a NULL column look changed every time.
    sql += std::string(" AND ") + column + " IS ?";
    args.push_back(shipped.Get(column));
  }
  auto n = c.Scalar(sql, args);
  if (!n) return n.status();
  // A missing row counts 0 just like a changed one.
  return dal::ToText(*n) == "1";
}

Status putBack(dal::Conn& c, const dal::Row& shipped) {
  std::string columns, marks;
  for (const auto& column : *shipped.columns) {
    columns += (columns.empty() ? "" : ", ") + column;
    marks += marks.empty() ? "?" : ", ?";
  }
  auto r = c.Exec("INSERT OR REPLACE INTO main.sys_menu (" + columns + ") VALUES (" + marks + ")", shipped.values);
  return r ? Status::Ok() : r.status();
}

}  // namespace

Result<std::vector<std::string>> PutBackRestorePageMenus(dal::Conn& c) {
  auto chain = shippedChain();
  if (!chain) return chain.status();
  std::vector<std::string> putBackNames;
  for (const auto& row : *chain) {
    auto same = leadsAsShipped(c, row);
    if (!same) return same.status();
    // Changes to other columns, such as menu_name, survive here.
    if (*same) continue;
    if (auto s = putBack(c, row); !s) return s;
    putBackNames.push_back(dal::ToText(row.Get("menu_name")));
  }
  return putBackNames;
}

}  // namespace cv::service::database
