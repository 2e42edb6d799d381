#pragma once
// The download of records under a list of columns chosen at run time (a layout or a fixed
// table): each cell is the record's field of the column as an export shows it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controller/replies.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/format_export_value.h"
#include "framework/http/context.h"

namespace cv::controller {

using utils::ExportColumn;

// Hands each record to the given function, in order, and answers the first failure.
template <class R>
using EachRecord = utils::EachRow<R>;

// Answers the records `each` gives as the workbook "<prefix>_<ms>.xlsx" with these columns
// (their fields: the record's field names, FindFieldByName; none gives empty cells) and
// options, one record held at a time; a failure to read or write answers code 500 with its text.
template <class R>
void AnswerRecordExport(http::Context& ctx, std::string_view prefix, EachRecord<R> each,
                        const std::vector<ExportColumn>& columns, utils::ExportOptions options) {
  auto exporter = utils::NewExcelExporter();
  exporter.SetFileName(utils::ExportFileName(prefix));
  exporter.SetOptions(std::move(options));
  exporter.SetColumns(columns);
  exporter.SetRows(std::move(each), utils::ByField<R>(utils::PutExportField<R>));
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}

// The same for records already read.
template <class R>
void AnswerRecordExport(http::Context& ctx, std::string_view prefix, std::vector<R> rows,
                        const std::vector<ExportColumn>& columns, utils::ExportOptions options) {
  AnswerRecordExport(ctx, prefix, utils::EachOf(std::move(rows)), columns, std::move(options));
}

}  // namespace cv::controller
