#pragma once
// The rows a list request selects: a page, every match, or the rows of listed ids.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/query.h"

namespace cv::service::system {

template <class R>
struct ListPage {
  std::vector<R> Rows;
  int64_t Total = 0;
};

// Splits at ",", trims each item and keeps the items that read as whole numbers; the
// rest are dropped without a word.
std::vector<int64_t> parseIds(std::string_view text);

// `selections` neither empty nor "all": the rows of the ids it holds (every match when it
// holds none), unpaged, total 0. Otherwise the matches are counted, then paged when `page`.
// A failed read gives what was read and counted so far.
template <class R>
ListPage<R> FindSelected(dal::Conn& c, dal::Query<R> query, std::string_view idColumn, const std::string& selections,
                         bool page, int64_t pageNum, int64_t pageSize) {
  ListPage<R> out;
  if (!selections.empty() && selections != "all") {
    auto ids = parseIds(selections);
    if (!ids.empty()) query.WhereIn(idColumn, std::vector<dal::Value>(ids.begin(), ids.end()));
  } else {
    if (auto total = query.Count(c)) out.Total = *total;
    if (page) query.Page(pageNum, pageSize);
  }
  if (auto rows = query.Find(c)) out.Rows = std::move(*rows);
  return out;
}

// Adds "column between begin and end", both ends included, when both are given. A bound
// of yyyy-mm-dd alone is compared with the stored value's first ten characters, so it
// takes in its whole day.
template <class R>
void WhereTimeBetween(dal::Query<R>& query, std::string_view column, const std::string& begin,
                      const std::string& end) {
  if (begin.empty() || end.empty()) return;
  auto side = [&](const std::string& bound) {
    return bound.size() == 10 ? "substr(" + std::string(column) + ", 1, 10)" : std::string(column);
  };
  query.Where(side(begin) + " >= ?", {begin});
  query.Where(side(end) + " <= ?", {end});
}

}  // namespace cv::service::system
