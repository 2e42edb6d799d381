#include "app/service/database/restored_file.h"

#include <fstream>

#include "app/service/database/durable_file.h"
#include "app/service/database/restore_candidate.h"
#include "app/service/database/restore_page_menus.h"
#include "app/service/database/shipped_schema.h"
#include "framework/dal/database.h"

namespace cv::service::database {

namespace {

Status failed(const Status& s) { return Status::Error("恢复数据库失败: " + s.message()); }

std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char ch : name) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

// SQLite's "NOT NULL constraint failed: t.c" and "UNIQUE constraint failed: t.c, t.d" in
// the user's words; anything else as SQLite says it.
std::string reasonOf(const std::string& error) {
  for (const auto& [prefix, words] : {std::pair<std::string, std::string>{"NOT NULL constraint failed: ", "不能为空"},
                                      {"UNIQUE constraint failed: ", "不能重复"}})
    if (error.rfind(prefix, 0) == 0) return error.substr(prefix.size()) + " " + words;
  return error;
}

Status notShipped(const std::string& table, const Status& s) {
  return Status::Error("备份文件中表 " + table + " 的数据不符合本系统的数据库结构，不能恢复：" + reasonOf(s.message()));
}

Status copyTable(dal::Conn& c, const std::string& table) {
  auto columns = c.Query("SELECT name FROM pragma_table_info(?, 'main') ORDER BY cid", {table});
  if (!columns) return failed(columns.status());
  std::string list;
  for (const auto& r : *columns) list += (list.empty() ? "" : ", ") + quoted(dal::ToText(r.values[0]));
  auto copied = c.Exec("INSERT INTO main." + quoted(table) + " (" + list + ") SELECT " + list + " FROM candidate." +
                       quoted(table));
  return copied ? Status::Ok() : notShipped(table, copied.status());
}

// After the rows: each counter is the higher of the backup's and the highest id copied.
constexpr const char* kCarryCounters[] = {
    R"(INSERT INTO main.sqlite_sequence (name, seq)
       SELECT t.name, 0 FROM main.sqlite_master t
       WHERE t.type = 'table' AND t.sql LIKE '%AUTOINCREMENT%'
         AND NOT EXISTS (SELECT 1 FROM main.sqlite_sequence m WHERE m.name = t.name))",
    R"(UPDATE main.sqlite_sequence SET seq = max(seq, coalesce(
         (SELECT max(c.seq) FROM candidate.sqlite_sequence c
          WHERE c.name = main.sqlite_sequence.name COLLATE NOCASE AND typeof(c.seq) = 'integer'), 0)))",
};

// The shipped indexes are made again once the rows are in: filling a table and then
// indexing it is several times faster than keeping its indexes up row by row.
Status copyRows(dal::Conn& c) {
  auto indexes = c.Query(
      "SELECT name, tbl_name, sql FROM main.sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid");
  if (!indexes) return failed(indexes.status());
  for (const auto& r : *indexes)
    if (auto dropped = c.Exec("DROP INDEX main." + quoted(dal::ToText(r.values[0]))); !dropped)
      return failed(dropped.status());

  auto tables = c.Query(
      "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
      "ORDER BY rowid");
  if (!tables) return failed(tables.status());
  for (const auto& r : *tables)
    if (auto s = copyTable(c, dal::ToText(r.values[0])); !s) return s;
  for (const auto& r : *indexes)
    if (auto made = c.Exec(dal::ToText(r.values[2])); !made) return notShipped(dal::ToText(r.values[1]), made.status());

  auto counters = c.Scalar("SELECT count(*) FROM candidate.sqlite_master WHERE name = 'sqlite_sequence'");
  if (!counters) return failed(counters.status());
  if (dal::ToText(*counters) == "0") return Status::Ok();
  for (const char* sql : kCarryCounters)
    if (auto done = c.Exec(sql); !done) return failed(done.status());
  return Status::Ok();
}

Result<RestoredFile> build(const std::string& candidate, const std::string& target) {
  // The connection opens only a file that exists; an empty one is an empty database.
  if (!std::ofstream(target, std::ios::binary | std::ios::trunc)) return failed(Status::Error("create " + target));
  dal::Database built;
  if (auto s = built.Open(target); !s) return failed(s);
  // The file is new and removed on any failure: no log is needed, and it is synced below.
  for (const char* pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF"})
    if (auto r = built.Run([&](dal::Conn& c) { return c.Exec(pragma); }); !r) return failed(r.status());
  if (auto s = built.AttachReadOnly(candidate, "candidate"); !s)
    return Status::Error("备份文件已损坏，无法恢复：" + s.message());

  RestoredFile result;
  Status s = built.Transaction([&](dal::Conn& c) -> Status {
    if (auto made = RunShippedSql(c, ShippedSchemaSql()); !made) return failed(made);
    if (auto checked = CheckRestoreCandidate(c); !checked) return checked;
    if (auto copied = copyRows(c); !copied) return copied;
    auto menus = PutBackRestorePageMenus(c);
    if (!menus) return failed(menus.status());
    result.MenusPutBack = std::move(*menus);
    return Status::Ok();
  });
  if (!s) return s;
  if (auto closed = built.Close(); !closed) return failed(closed);
  if (auto synced = syncFile(target); !synced) return failed(synced);
  return result;
}

}  // namespace

Result<RestoredFile> BuildRestoredFile(const std::string& candidate, const std::string& target) {
  removeDatabaseFile(target);
  auto built = build(candidate, target);
  if (!built) removeDatabaseFile(target);
  return built;
}

}  // namespace cv::service::database
