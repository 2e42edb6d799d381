/*
 * Lists and removes operation-log rows by handing shared helpers the row type, the column names
 * and the request. The service itself holds only a database reference, so the database must
 * outlive it.
 */
#include "app/service/system/operlog_service.h"

#include "app/service/system/log_removal.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::OperLogListRequest;
using dto::system::OperLogListResponse;

OperLogService NewOperLogService() { return OperLogService(dal::AppDB()); }

static const ListSpec<OperLogListRequest>& OperLogList() {
  using R = OperLogListRequest;
  // Built on the first call and shared by later ones, so it must hold nothing of a single request;
  // the member pointers read the values from whichever request is passed. The oper_time filter
  // takes two of them, the begin and the end of the range.
  static const ListSpec<R> spec{.filters = {{"title", &R::Title},
                                            {"oper_name", &R::OperName},
                                            {"business_type", &R::BusinessType, Match::kEquals},
                                            {"status", &R::Status, Match::kEquals},
                                            {"oper_time", &R::OperTimeBegin, Match::kDayBetween, &R::OperTimeEnd}},
                                .idColumn = "oper_id",
                                .sortKey = "operTime"};
  return spec;
}

Result<ListPage<OperLogListResponse>> OperLogService::GetOperLogList(bool page,
                                                                     const OperLogListRequest& request) const {
  return FindList<OperLogListResponse>(DB, OperLogList(), request, page);
}

Status OperLogService::DeleteOperLog(const std::vector<int64_t>& ids) {
  return DeleteLogRows<OperLogListResponse>(DB, "oper_id", ids);
}

Status OperLogService::CleanHistoryOperLog(const datetime::Datetime& cutoff) {
  // The cutoff is held against the time of the operation, which WriteOperLog sets when it builds
  // the row.
  return DeleteLogRowsUpTo<OperLogListResponse>(DB, "oper_time", cutoff);
}

}  // namespace cv::service::system
