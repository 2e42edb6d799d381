#pragma once
// Statements whose rows are read into records by the records' field descriptors, for the
// joins the query builder does not write.
#include <string_view>
#include <vector>

#include "framework/dal/database.h"
#include "framework/dal/record.h"

namespace cv::service {

// Runs `sql` and reads every row into an R (columns the record lacks are skipped).
template <class R>
Result<std::vector<R>> ScanRows(dal::Conn& c, std::string_view sql, const std::vector<dal::Value>& args) {
  std::vector<R> out;
  auto s = c.Each(sql, args, [&](const dal::Row& row) {
    R r{};
    if (auto st = dal::ScanRow(row, r); !st) return st;
    out.push_back(std::move(r));
    return Status::Ok();
  });
  if (!s) return s;
  return out;
}

// The first column of every row as text.
inline Result<std::vector<std::string>> ScanTexts(dal::Conn& c, std::string_view sql,
                                                  const std::vector<dal::Value>& args) {
  std::vector<std::string> out;
  auto s = c.Each(sql, args, [&](const dal::Row& row) {
    out.push_back(row.values.empty() ? std::string() : dal::ToText(row.values.front()));
    return Status::Ok();
  });
  if (!s) return s;
  return out;
}

// "?,?,?" for n placeholders.
inline std::string Placeholders(size_t n) {
  std::string marks;
  for (size_t i = 0; i < n; ++i) marks += i ? ",?" : "?";
  return marks;
}

}  // namespace cv::service
