#pragma once
// The login log: its list, removal and history cleaning. Rows are written by
// CreateSysLogininfor (logininfor_writes.h).
#include <cstdint>
#include <vector>

#include "app/dto/system/logininfor_list.h"
#include "app/service/list_query.h"
#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class LogininforService {
 public:
  explicit LogininforService(dal::Database& db) : DB(db) {}

  // The rows matching the request's filters in its order (a column of the rows, else
  // login_time), selected as FindList says; paged only when `page`.
  Result<ListPage<dto::system::LogininforListResponse>> GetLogininforList(
      bool page, const dto::system::LogininforListRequest& request) const;

  // Deletes the rows of those ids; an empty list deletes every row, the logins still being
  // written included.
  Status DeleteLogininfor(const std::vector<int64_t>& ids);

  // In one transaction, deletes the rows stamped up to `cutoff` (to the second).
  Status CleanHistoryLogininfor(const datetime::Datetime& cutoff);

  dal::Database& DB;
};

// A service over the process-wide database.
LogininforService NewLogininforService();

}  // namespace cv::service::system
