#include "app/controller/chart/report_endpoints.h"

#include <algorithm>

#include "app/controller/replies.h"
#include "common/utils/excel_exporter.h"
#include "framework/dal/database.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::chart {

using service::chart::ReportRequest;

namespace {

// The request from the query (and the form); "htsfgd" is kept as text to tell an absent
// flag from false, and must be a boolean word when given.
Status BindReport(const http::Context& ctx, ReportRequest& request) {
  if (auto s = http::Bind(ctx, request); !s) return s;
  bool flag = false;
  return dal::detail::Named(dal::detail::FromText(request.Htsfgd, flag), "htsfgd");
}

}  // namespace

void ReportList(http::Context& ctx, const ReportOf& report) {
  ReportRequest request;
  if (auto s = BindReport(ctx, request); !s) return Fail(ctx, s.message());
  auto page = service::chart::FindReport(dal::AppDB(), report(request), request, true);
  if (!page) return Fail(ctx, page.error());
  response::NewSuccess().SetPageText(std::move(page->RowsJson), page->Total).Json(ctx);
}

void ReportExport(http::Context& ctx, const ReportOf& report) {
  ReportRequest request;
  if (auto s = BindReport(ctx, request); !s) return Fail(ctx, s.message());
  const auto& def = report(request);
  std::vector<utils::ExportColumn> columns;
  for (const auto& column : def.columns)
    if (!column.title.empty()) columns.push_back({std::string(column.title), std::string(column.key), column.width});
  auto exporter = utils::NewExcelExporter();
  exporter.SetOptions(utils::StandardExportOptions());
  exporter.SetColumns(columns);
  utils::EachRow<utils::ExportCells> each = [&](const std::function<Status(const utils::ExportCells&)>& onRow) {
    auto rows = service::chart::EachExportRow(dal::AppDB(), def, request, request.IsCurrent, onRow);
    if (!rows) return rows.status();
    // An empty result is refused before a workbook goes out.
    return *rows ? Status::Ok() : Status::Error(std::string(def.emptyMessage));
  };
  exporter.SetRows(std::move(each), utils::ByPosition(exporter.Fields));
  SendWorkbook(ctx, def.key, exporter);
}

}  // namespace cv::controller::chart
