#include "app/service/list_query.h"

#include <charconv>
#include <cstdlib>

#include "common/utils/trim_space.h"

namespace cv::service {

std::vector<int64_t> parseIds(std::string_view text) {
  std::vector<int64_t> ids;
  while (true) {
    size_t comma = text.find(',');
    std::string_view item = utils::TrimSpace(text.substr(0, comma));
    int64_t id = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
    if (!item.empty() && ec == std::errc() && end == item.data() + item.size()) ids.push_back(id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::string ConditionSql(const Condition& cond) {
  static const char* const kOps[] = {" = ?", " LIKE ?", " >= ?", " <= ?"};
  std::string sql;
  for (auto column : cond.columns) {
    if (!sql.empty()) sql += " OR ";
    sql += cond.dayOnly ? "substr(" + std::string(column) + ", 1, 10)" : std::string(column);
    sql += kOps[cond.op];
  }
  return sql;
}

dal::Value AsNumber(const std::string& text) {
  char* end = nullptr;
  double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return text;
  return n;
}

}  // namespace cv::service
