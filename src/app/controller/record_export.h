#pragma once
// The download of records under a list of columns chosen at run time (a layout or a fixed
// table): each cell is the record's field of the column as an export shows it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controller/replies.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/format_export_value.h"
#include "framework/http/context.h"

namespace cv::controller {

struct ExportColumn {
  std::string field;  // a field name of the record (FindFieldByName); none: empty cells
  std::string title;
  double width = 15;
};

// Answers the rows as the workbook "<prefix>_<ms>.xlsx" with these columns and options
// (their widths set from the columns); a failure to write answers code 500 with its text.
template <class R>
void AnswerRecordExport(http::Context& ctx, std::string_view prefix, std::vector<R> rows,
                        const std::vector<ExportColumn>& columns, utils::ExportOptions options) {
  std::vector<std::string> headers, fields;
  for (const auto& column : columns) {
    headers.push_back(column.title);
    fields.push_back(column.field);
    options.ColumnWidths.push_back(column.width);
  }
  auto exporter = utils::NewExcelExporter();
  exporter.SetFileName(utils::ExportFileName(prefix));
  exporter.SetOptions(std::move(options));
  exporter.SetHeadersAndFields(std::move(headers), std::move(fields));
  exporter.SetRowSource([rows = std::move(rows)](const utils::RowSink& sink) -> Status {
    for (const auto& record : rows) {
      auto s = sink([&](std::string_view field) {
        auto value = utils::FindFieldValue(record, field);
        return value ? utils::FormatExportValue(*value) : dal::Value();
      });
      if (!s) return s;
    }
    return Status::Ok();
  });
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}

}  // namespace cv::controller
