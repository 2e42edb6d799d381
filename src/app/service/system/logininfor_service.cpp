#include "app/service/system/logininfor_service.h"

#include "app/service/system/list_order.h"
#include "app/service/system/log_removal.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::LogininforListRequest;
using dto::system::LogininforListResponse;
using Rows = dal::Query<LogininforListResponse>;

LogininforService NewLogininforService() { return LogininforService(dal::AppDB()); }

ListPage<LogininforListResponse> LogininforService::GetLogininforList(bool page,
                                                                     const LogininforListRequest& request) const {
  Rows query;
  if (!request.UserName.empty()) query.Where("user_name LIKE ?", {"%" + request.UserName + "%"});
  if (!request.Status.empty()) query.Where("status = ?", {request.Status});
  WhereTimeBetween(query, "login_time", request.LoginTimeBegin, request.LoginTimeEnd);
  query.Order(OrderClause(request, {"info_id", "user_name", "status", "msg", "login_time"}, "login_time"));
  return DB.Run([&](dal::Conn& c) {
    return FindSelected(c, query, "info_id", request.Selections, page, request.PageNum, request.PageSize);
  });
}

Status LogininforService::DeleteLogininfor(const std::vector<int64_t>& ids) {
  return DeleteLogRows<LogininforListResponse>(DB, "info_id", ids);
}

Status LogininforService::CleanHistoryLogininfor(const datetime::Datetime& cutoff) {
  return DeleteLogRowsUpTo<LogininforListResponse>(DB, "login_time", cutoff);
}

}  // namespace cv::service::system
