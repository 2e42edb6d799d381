#pragma once
// Removing log rows: chosen ones, all of them, or those older than a cut-off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

// Deletes the rows of R whose `idColumn` is one of `ids`; an empty list deletes every row.
template <class R>
Status DeleteLogRows(dal::Database& db, std::string_view idColumn, const std::vector<int64_t>& ids) {
  dal::Query<R> query;
  if (ids.empty()) {
    query.Where(std::string(idColumn) + " > 0");
  } else {
    query.WhereIn(idColumn, std::vector<dal::Value>(ids.begin(), ids.end()));
  }
  auto deleted = db.Run([&](dal::Conn& c) { return query.Delete(c); });
  return deleted ? Status::Ok() : deleted.status();
}

// In one transaction, deletes the rows of R whose `timeColumn` text is at or before the
// cut-off's yyyy-mm-dd hh:mm:ss, so a row of the cut-off's own second goes too.
template <class R>
Status DeleteLogRowsUpTo(dal::Database& db, std::string_view timeColumn, const datetime::Datetime& cutoff) {
  return db.Transaction([&](dal::Conn& c) {
    auto deleted = dal::Query<R>().Where(std::string(timeColumn) + " <= ?", {cutoff.Format()}).Delete(c);
    return deleted ? Status::Ok() : deleted.status();
  });
}

}  // namespace cv::service::system
