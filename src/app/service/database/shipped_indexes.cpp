#include "app/service/database/shipped_indexes.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/service/database/shipped_schema.h"
#include "framework/dal/database.h"

namespace cv::service::database {

namespace {

constexpr const char* kIndexes =
    "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid";

void logLine(const std::string& text) { std::cerr << "[数据库索引] " << text << std::endl; }

// SQLite compares names without case.
std::string folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return name;
}

// The shipped indexes as SQLite reads them from the schema: name and statement.
Result<std::vector<dal::Row>> shippedIndexes() {
  dal::Database shipped;
  if (auto s = shipped.OpenInMemory(); !s) return s;
  return shipped.Run([](dal::Conn& c) -> Result<std::vector<dal::Row>> {
    if (auto s = RunShippedSql(c, ShippedSchemaSql()); !s) return s;
    return c.Query(kIndexes);
  });
}

}  // namespace

void AddMissingShippedIndexes(dal::Database& db) {
  auto shipped = shippedIndexes();
  if (!shipped) {
    logLine("读取本系统的索引失败：" + shipped.error());
    return;
  }
  db.Run([&](dal::Conn& c) {
    auto present = c.Query("SELECT name, sql FROM sqlite_master WHERE type = 'index'");
    if (!present) {
      logLine("读取数据库的索引失败：" + present.error());
      return;
    }
    std::map<std::string, std::string> statements;
    for (const auto& r : *present) statements[folded(dal::ToText(r.values[0]))] = dal::ToText(r.values[1]);
    for (const auto& index : *shipped) {
      const std::string name = dal::ToText(index.values[0]);
      const std::string sql = dal::ToText(index.values[1]);
      auto had = statements.find(folded(name));
      if (had != statements.end() && had->second == sql) continue;
      // An index holds nothing of its own: an earlier build's under a shipped name is
      // replaced, and kept when the shipped one cannot be built.
      auto rebuilt = [&]() -> Status {
        if (had != statements.end())
          if (auto s = c.Exec("DROP INDEX \"" + name + "\""); !s) return s.status();
        return c.Exec(sql).status();
      };
      if (auto s = c.Exec("SAVEPOINT shipped_index"); !s) return;
      Status s = rebuilt();
      if (!s) c.Exec("ROLLBACK TO shipped_index");
      c.Exec("RELEASE shipped_index");
      if (!s) logLine("未能建立索引 " + name + "，程序照常运行，只是相关的查询较慢：" + s.message());
    }
  });
}

}  // namespace cv::service::database
