/*
 * Judges a database file by attaching it as "candidate" to a throwaway in-memory database. The
 * file's pages are checked first; then the shipped schema is built in the in-memory main, and SQL
 * queries compare the two sqlite_master tables. Each query returns what is wrong, so an empty
 * result means that step is passed, and the first step that finds something ends the check with
 * its message.
 */
#include "app/service/database/restore_candidate.h"

#include <sqlite3.h>

#include <vector>

#include "app/service/database/shipped_schema.h"
#include "framework/dal/database.h"

namespace cv::service::database {

namespace {

constexpr const char* kNotOurs = "不是本系统的数据库：";

// A file whose schema cannot even be read is no whole database.
Status damaged(const Status& s) { return Status::Error("备份文件已损坏，无法恢复：" + s.message()); }

// The first column of a query's rows, as texts.
Result<std::vector<std::string>> texts(dal::Conn& c, std::string_view sql) {
  auto rows = c.Query(sql);
  if (!rows) return rows.status();
  std::vector<std::string> out;
  for (const auto& r : *rows) out.push_back(dal::ToText(r.values.at(0)));
  return out;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : "、") + item;
  return out;
}

// Triggers, views and virtual tables (a table without pages) that the shipped schema has
// not word for word: they would run their own code on the restored data.
constexpr const char* kForeignCode = R"(
  SELECT CASE WHEN c.type = 'trigger' THEN '触发器 ' WHEN c.type = 'view' THEN '视图 ' ELSE '虚拟表 ' END || c.name
  FROM candidate.sqlite_master c
  WHERE (c.type IN ('trigger', 'view') OR (c.type = 'table' AND c.rootpage = 0))
    AND NOT EXISTS (SELECT 1 FROM main.sqlite_master s WHERE s.type = c.type AND s.name = c.name AND s.sql IS c.sql)
  ORDER BY c.rowid)";

// Names are compared without case, as SQLite itself resolves them. The escaped underscore keeps
// the skip to SQLite's own tables, such as sqlite_sequence. Extra tables in the candidate are not
// reported.
constexpr const char* kMissingTables = R"(
  SELECT s.name FROM main.sqlite_master s
  WHERE s.type = 'table' AND s.name NOT LIKE 'sqlite\_%' ESCAPE '\'
    AND NOT EXISTS (SELECT 1 FROM candidate.sqlite_master c WHERE c.type = 'table' AND c.name = s.name COLLATE NOCASE)
  ORDER BY s.rowid)";

// The join gives one row per column of each shipped table. Only names are compared, not types or
// constraints. A table absent from the candidate would show up with all its columns, so
// kMissingTables has to run first.
constexpr const char* kMissingColumns = R"(
  SELECT s.name, p.name FROM main.sqlite_master s JOIN pragma_table_info(s.name, 'main') p
  WHERE s.type = 'table' AND s.name NOT LIKE 'sqlite\_%' ESCAPE '\'
    AND NOT EXISTS (SELECT 1 FROM pragma_table_info(s.name, 'candidate') q WHERE q.name = p.name COLLATE NOCASE)
  ORDER BY s.rowid, p.cid)";

// Without it nobody can log in to the restored data.
constexpr const char* kAdministratorHash = R"(
  SELECT count(*) FROM candidate.sys_user
  WHERE user_id = 1 AND typeof(password) = 'text' AND length(password) = 60
    AND substr(password, 1, 4) IN ('$2a$', '$2b$', '$2y$'))";

// Expects the candidate attached to `c` and an empty main, which it fills with the shipped schema.
Status checkSchema(dal::Conn& c) {
  auto users = c.Scalar("SELECT count(*) FROM candidate.sqlite_master WHERE type = 'table' AND name = 'sys_user'");
  if (!users) return damaged(users.status());
  if (dal::ToText(*users) != "1") return Status::Error("备份文件中没有用户表（sys_user），不是本系统的数据库");

  const std::string shipped(ShippedSchemaSql());
  char* error = nullptr;
  // Unqualified CREATE statements land in main, so the candidate is not changed. A failure here
  // says nothing about the file and is therefore not reported as damage.
  if (sqlite3_exec(c.raw(), shipped.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    Status s = Status::Error(std::string("shipped schema: ") + (error ? error : ""));
    // SQLite allocated the message; it is freed only after the Status has copied its text.
    sqlite3_free(error);
    return s;
  }

  // Comes before the administrator query: a virtual table also has type 'table', so a foreign one
  // named sys_user passes the count above and must be refused before its rows are read.
  auto code = texts(c, kForeignCode);
  if (!code) return damaged(code.status());
  if (!code->empty())
    return Status::Error("备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复：" + joined(*code));

  auto tables = texts(c, kMissingTables);
  if (!tables) return damaged(tables.status());
  if (!tables->empty()) return Status::Error(kNotOurs + std::string("缺少表 ") + joined(*tables));

  auto columns = c.Query(kMissingColumns);
  if (!columns) return damaged(columns.status());
  if (!columns->empty()) {
    std::string text, table;
    for (const auto& r : *columns) {  // ordered by table
      const std::string name = dal::ToText(r.values[0]), column = dal::ToText(r.values[1]);
      // Rows (a, x), (a, y), (b, z) become "表 a 缺少列 x、y；表 b 缺少列 z"; this relies on the rows of one
      // table being adjacent.
      if (name == table) {
        text += "、" + column;
        continue;
      }
      text += (text.empty() ? "表 " : "；表 ") + name + " 缺少列 " + column;
      table = name;
    }
    return Status::Error(kNotOurs + text);
  }

  auto admin = c.Scalar(kAdministratorHash);
  if (!admin) return damaged(admin.status());
  if (dal::ToText(*admin) != "1") return Status::Error(kNotOurs + std::string("没有管理员用户（用户 1）或其密码"));
  return Status::Ok();
}

}  // namespace

Status CheckRestoreCandidate(const std::string& path) {
  dal::Database check;
  if (auto s = check.OpenInMemory(); !s) return damaged(s);
  if (auto s = check.AttachReadOnly(path, "candidate"); !s) return damaged(s);
  auto quick = check.Run([](dal::Conn& c) { return c.Scalar("PRAGMA candidate.quick_check"); });
  if (!quick) return damaged(quick.status());
  // quick_check answers "ok" for a sound file and otherwise describes the problem, which becomes
  // the reason in the message. It has to pass before the schema queries rely on the file's
  // contents.
  if (dal::ToText(*quick) != "ok") return damaged(Status::Error(dal::ToText(*quick)));
  return check.Run([](dal::Conn& c) { return checkSchema(c); });
}

}  // namespace cv::service::database
