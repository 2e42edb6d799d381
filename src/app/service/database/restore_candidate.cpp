#include "app/service/database/restore_candidate.h"

#include <vector>

#include "framework/dal/database.h"

namespace cv::service::database {

namespace {

constexpr const char* kNotOurs = "所选文件不是本系统的备份文件：";
constexpr size_t kNamesShown = 3;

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

std::string joined(const std::vector<std::string>& items, size_t shown) {
  std::string out;
  for (size_t i = 0; i < items.size() && i < shown; ++i) out += (out.empty() ? "" : "、") + items[i];
  if (items.size() > shown) out += " 等 " + std::to_string(items.size() - shown) + " 项";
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

constexpr const char* kMissingColumns = R"(
  SELECT s.name || '.' || p.name FROM main.sqlite_master s JOIN pragma_table_info(s.name, 'main') p
  WHERE s.type = 'table' AND s.name NOT LIKE 'sqlite\_%' ESCAPE '\'
    AND NOT EXISTS (SELECT 1 FROM pragma_table_info(s.name, 'candidate') q WHERE q.name = p.name COLLATE NOCASE)
  ORDER BY s.rowid, p.cid)";

// Without it nobody can log in to the restored data.
constexpr const char* kAdministratorHash = R"(
  SELECT count(*) FROM candidate.sys_user
  WHERE user_id = 1 AND typeof(password) = 'text' AND length(password) = 60
    AND substr(password, 1, 4) IN ('$2a$', '$2b$', '$2y$'))";

// The login turns away a user whose status is not "0"; no program of ours disables user 1.
constexpr const char* kAdministratorEnabled =
    "SELECT count(*) FROM candidate.sys_user WHERE user_id = 1 AND CAST(status AS TEXT) = '0'";

Status refusedIfAny(Result<std::vector<std::string>> found, const std::string& what) {
  if (!found) return damaged(found.status());
  if (found->empty()) return Status::Ok();
  return Status::Error(kNotOurs + what + joined(*found, kNamesShown));
}

Status countIsOne(dal::Conn& c, std::string_view sql, const std::string& refusal) {
  auto n = c.Scalar(sql);
  if (!n) return damaged(n.status());
  return dal::ToText(*n) == "1" ? Status::Ok() : Status::Error(refusal);
}

}  // namespace

Status CheckRestoreCandidate(dal::Conn& c) {
  auto quick = c.Scalar("PRAGMA candidate.quick_check");
  if (!quick) return damaged(quick.status());
  if (dal::ToText(*quick) != "ok") return damaged(Status::Error(dal::ToText(*quick)));

  auto code = texts(c, kForeignCode);
  if (!code) return damaged(code.status());
  if (!code->empty())
    return Status::Error("备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复：" +
                         joined(*code, code->size()));

  if (auto s = refusedIfAny(texts(c, kMissingTables), "缺少表 "); !s) return s;
  if (auto s = refusedIfAny(texts(c, kMissingColumns), "缺少列 "); !s) return s;
  if (auto s = countIsOne(c, kAdministratorHash, kNotOurs + std::string("没有管理员用户（用户 1）或其密码")); !s)
    return s;
  return countIsOne(c, kAdministratorEnabled, "备份中的超级管理员账号已停用，恢复后将无法登录，已取消恢复");
}

}  // namespace cv::service::database
