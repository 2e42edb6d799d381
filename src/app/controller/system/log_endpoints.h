#pragma once
// The endpoints the login log and the operation log share: removal and the workbook.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controller/replies.h"
#include "common/utils/excel_exporter.h"
#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::http {
class Context;
}

namespace cv::controller::system {

// DELETE …/:ids — the path parameter `param` read as whole numbers joined by "," (any
// other item: code 500 with the conversion error, nothing removed), handed to `remove`.
void RemoveByPathIds(http::Context& ctx, std::string_view param,
                     const std::function<Status(const std::vector<int64_t>&)>& remove);

// DELETE …/cleanHistory?days=N — N must be a whole number of at least 1; `clean` gets the
// moment N days back; on success the operation log records "清理<logName>[保留N天内]".
void CleanHistoryByDays(http::Context& ctx, std::string_view logName,
                        const std::function<Status(const datetime::Datetime& cutoff)>& clean);

// An export cell of a time: yyyy-mm-dd hh:mm:ss; an unset time reads 0001-01-01 00:00:00.
std::string ExportTime(const datetime::Datetime& time);

// The rows (keyed by the member names of R) under the columns of R's export tags, sent as
// SendWorkbook does.
template <class R>
void SendLogWorkbook(http::Context& ctx, std::string_view prefix, std::vector<utils::ExportMapRow> rows) {
  auto exporter = utils::NewExcelExporter();
  exporter.SetRows(utils::EachOf(std::move(rows)), utils::ByKey());
  exporter.SetOptions(utils::StandardExportOptions());
  exporter.SetAutoHeadersFromStruct<R>();
  SendWorkbook(ctx, prefix, exporter);
}

}  // namespace cv::controller::system
