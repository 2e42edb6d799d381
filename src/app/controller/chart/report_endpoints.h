#pragma once
// The two endpoints every report has: the paged list and the workbook export.
#include <functional>

#include "app/service/chart/report.h"

namespace cv::http {
class Context;
}

namespace cv::controller::chart {

// The definition that answers a request (the reminders pick one by type).
using ReportOf = std::function<const service::chart::ReportDef&(const service::chart::ReportRequest&)>;

// GET …/list: binds the request from the query (a failure, also an "htsfgd" that is no
// boolean word: code 500 with the binding error) and answers code 200 with "rows" (an array, never null) and "total"; a
// failed read answers code 500 with the database's text.
void ReportList(http::Context& ctx, const ReportOf& report);

// POST …/export: binds the request from the query and the form as the list does and sends
// the matching rows (the requested page when "isCurrent" is true) as the download
// "<key>_<ms>.xlsx"; no rows: code 500 with the report's empty-export message; a failed
// read or workbook: code 500 with its text. Rows stream from the database into the file.
void ReportExport(http::Context& ctx, const ReportOf& report);

}  // namespace cv::controller::chart
