/*
 * These helpers hold the steps both logs share, while the caller's callback does the deleting on
 * its own table. Input is checked before the callback runs, so a bad id or day count changes
 * nothing.
 */
#include "app/controller/system/log_endpoints.h"

#include "app/controller/operation_log.h"
#include "app/controller/replies.h"
#include "app/service/system/log_history.h"
#include "common/utils/int_slice.h"
#include "framework/http/context.h"

namespace cv::controller::system {

void RemoveByPathIds(http::Context& ctx, std::string_view param,
                     const std::function<Status(const std::vector<int64_t>&)>& remove) {
  auto ids = utils::StringToIntSlice(ctx.Param(param), ",");
  if (!ids) return Fail(ctx, ids.error());
  AnswerStatus(ctx, remove(*ids));
}

void CleanHistoryByDays(http::Context& ctx, std::string_view logName,
                        const std::function<Status(const datetime::Datetime& cutoff)>& clean) {
  auto days = service::system::ParseHistoryDays(ctx.Query("days"));
  if (!days) return Fail(ctx, days.error());
  auto s = clean(service::system::HistoryCutoff(*days));
  // The log row is written only after a successful clean, and before the reply; a failed clean
  // goes straight to the failure answer.
  if (s) {
    LogOperation(ctx, "清理" + std::string(logName) + "[保留" + std::to_string(*days) + "天内]",
                 service::system::kBusinessClean);
  }
  AnswerStatus(ctx, s);
}

// The zero time is written out as fixed text, apart from the normal formatting.
std::string ExportTime(const datetime::Datetime& time) { return time.IsZero() ? "0001-01-01 00:00:00" : time.Format(); }

}  // namespace cv::controller::system
