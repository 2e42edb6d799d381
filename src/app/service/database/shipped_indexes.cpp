#include "app/service/database/shipped_indexes.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>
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
    auto present = c.Query("SELECT name FROM sqlite_master WHERE type = 'index'");
    if (!present) {
      logLine("读取数据库的索引失败：" + present.error());
      return;
    }
    std::set<std::string> names;
    for (const auto& r : *present) names.insert(folded(dal::ToText(r.values[0])));
    for (const auto& index : *shipped) {
      const std::string name = dal::ToText(index.values[0]);
      if (names.contains(folded(name))) continue;
      if (auto made = c.Exec(dal::ToText(index.values[1])); !made)
        logLine("未能建立索引 " + name + "，程序照常运行，只是相关的查询较慢：" + made.error());
    }
  });
}

}  // namespace cv::service::database
