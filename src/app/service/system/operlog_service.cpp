#include "app/service/system/operlog_service.h"

#include "app/service/system/list_order.h"
#include "app/service/system/log_removal.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::OperLogListRequest;
using dto::system::OperLogListResponse;
using Rows = dal::Query<OperLogListResponse>;

OperLogService NewOperLogService() { return OperLogService(dal::AppDB()); }

ListPage<OperLogListResponse> OperLogService::GetOperLogList(bool page, const OperLogListRequest& request) const {
  Rows query;
  if (!request.Title.empty()) query.Where("title LIKE ?", {"%" + request.Title + "%"});
  if (!request.OperName.empty()) query.Where("oper_name LIKE ?", {"%" + request.OperName + "%"});
  if (!request.BusinessType.empty()) query.Where("business_type = ?", {request.BusinessType});
  if (!request.Status.empty()) query.Where("status = ?", {request.Status});
  WhereTimeBetween(query, "oper_time", request.OperTimeBegin, request.OperTimeEnd);
  query.Order(OrderClause(request, {"oper_id", "title", "business_type", "oper_name", "status", "oper_time"},
                          "oper_time"));
  return DB.Run([&](dal::Conn& c) {
    return FindSelected(c, query, "oper_id", request.Selections, page, request.PageNum, request.PageSize);
  });
}

Status OperLogService::DeleteOperLog(const std::vector<int64_t>& ids) {
  return DeleteLogRows<OperLogListResponse>(DB, "oper_id", ids);
}

Status OperLogService::CleanHistoryOperLog(const datetime::Datetime& cutoff) {
  return DeleteLogRowsUpTo<OperLogListResponse>(DB, "oper_time", cutoff);
}

}  // namespace cv::service::system
