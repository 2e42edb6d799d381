/*
 * Lists and deletes login-log rows by handing the shared list and removal templates this log's
 * column names and row type. The rows arrive from background inserts, so emptying the log has to
 * be coordinated with those writers.
 */
#include "app/service/system/logininfor_service.h"

#include "app/service/system/log_removal.h"
#include "app/service/system/logininfor_writes.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::LogininforListRequest;
using dto::system::LogininforListResponse;

LogininforService NewLogininforService() { return LogininforService(dal::AppDB()); }

static const ListSpec<LogininforListRequest>& LoginLogList() {
  using R = LogininforListRequest;
  // Built on the first call and shared by later ones, so it must hold nothing that belongs to a
  // single request.
  static const ListSpec<R> spec{.filters = {{"user_name", &R::UserName},
                                            {"status", &R::Status, Match::kEquals},
                                            {"login_time", &R::LoginTimeBegin, Match::kDayBetween, &R::LoginTimeEnd}},
                                .idColumn = "info_id",
                                .sortKey = "loginTime"};
  return spec;
}

Result<ListPage<LogininforListResponse>> LogininforService::GetLogininforList(
    bool page, const LogininforListRequest& request) const {
  return FindList<LogininforListResponse>(DB, LoginLogList(), request, page);
}

Status LogininforService::DeleteLogininfor(const std::vector<int64_t>& ids) {
  // The wait must come before the delete, otherwise a pending insert could land afterwards and
  // survive the clean. Deleting chosen ids needs no wait, as those rows already exist.
  if (ids.empty()) DrainLoginLogWrites();  // a login made before the clean is still on its way in
  return DeleteLogRows<LogininforListResponse>(DB, "info_id", ids);
}

Status LogininforService::CleanHistoryLogininfor(const datetime::Datetime& cutoff) {
  return DeleteLogRowsUpTo<LogininforListResponse>(DB, "login_time", cutoff);
}

}  // namespace cv::service::system
