#pragma once
// The operation log: its list, removal and history cleaning. Rows are written by
// WriteOperLog (app/service/system/oper_log_writer.h).
#include <cstdint>
#include <vector>

#include "app/dto/system/operlog_list.h"
#include "app/service/list_query.h"
#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class OperLogService {
 public:
  explicit OperLogService(dal::Database& db) : DB(db) {}

  // The rows matching the request's filters in its order (a column of the rows, else
  // oper_time), selected as FindList says; paged only when `page`.
  Result<ListPage<dto::system::OperLogListResponse>> GetOperLogList(
      bool page, const dto::system::OperLogListRequest& request) const;

  // Deletes the rows of those ids; an empty list deletes every row.
  Status DeleteOperLog(const std::vector<int64_t>& ids);

  // In one transaction, deletes the rows stamped up to `cutoff` (to the second).
  Status CleanHistoryOperLog(const datetime::Datetime& cutoff);

  dal::Database& DB;
};

// A service over the process-wide database.
OperLogService NewOperLogService();

}  // namespace cv::service::system
