#pragma once
// The one workbook exporter that every list download goes through: one sheet, a header
// row, typed and styled data rows. Rows stream from their source into a temporary file
// (the writer keeps one row in memory), so an export of any length needs the same memory.
//
//   ExcelExporter e = NewExcelExporter();
//   e.SetFileName(ExportFileName("用户数据"));
//   e.SetRows(EachOf(std::move(users)), ByField<SysUser>());
//   e.SetOptions(StandardExportOptions());
//   e.SetAutoHeadersFromStruct<SysUser>();
//   if (auto s = e.ExportAndDownload(reply); !s) { /* envelope 500 with s.message() */ }
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/utils/export_column.h"
#include "common/utils/export_options.h"
#include "common/utils/export_rows.h"
#include "common/utils/export_tag.h"
#include "common/utils/find_field_value.h"
#include "common/utils/member_name.h"
#include "common/utils/row_pipe.h"
#include "framework/dal/record.h"
#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::http {
struct Response;
class Writer;
}  // namespace cv::http

namespace cv::utils {

class ExcelExporter {
 public:
  std::string SheetName;             // "" means "Sheet1"
  std::string Title;                 // when set, a merged title row above everything else
  std::string FileName;              // the download name without ".xlsx"
  std::vector<std::string> Headers;  // column titles, column 1 = A
  std::vector<std::string> Fields;   // per column, the field name or map key of its cells
  ExportOptions Options;

  void SetFileName(std::string name) { FileName = std::move(name); }
  // Replaces the layout options.
  void SetOptions(ExportOptions options) { Options = std::move(options); }
  // Sets Headers, Fields and Options.ColumnWidths from the columns, in order (so after
  // SetOptions, which replaces the widths).
  void SetColumns(const std::vector<ExportColumn>& columns);

  // The data: rows pulled from `rows` while the workbook is written, each column's cell read
  // by `column` of its field (resolved once per export). An empty source unsets the data.
  // The source runs on a thread of its own: the export must not be started while holding
  // the database's lock, which a source may take to read.
  template <class Row>
  void SetRows(EachRow<Row> rows, ColumnOf<Row> column);

  // SetColumns of R's export tags, in declaration order: a field is a column when its tag
  // has a "name"; its cells come from its member name (MemberName), left out when listed in
  // Options.ExcludeFields (exact match); the width is the tag's, else
  // Options.DefaultColumnWidth. Returns the exporter.
  template <class R>
  ExcelExporter& SetAutoHeadersFromStruct();

  // Writes the workbook to `path` (replacing the file). Errors: "数据不能为空" without data,
  // "表头或字段名不能为空" without headers or fields, a bad option, "写入单元格 X 失败: ..."
  // for a cell the workbook cannot hold, a failure of the row source as it is, and
  // "写入Excel缓冲区失败: ..." when the file cannot be written. No file is left on failure.
  // Fills the empty alignment options in (ExportOptions::setDefaults).
  Status ExportToFile(const std::string& path);
  // The workbook's bytes, through a temporary file that is removed again; errors as above.
  Result<std::string> ExportToBytes();
  // Writes the workbook to a temporary file and makes it the reply through `writer` (a
  // handler passes ctx.writer()): status 200, the workbook type, "Content-Disposition" =
  // "attachment; filename=\"NAME.xlsx\"" (quotes, backslashes and control characters of
  // the name become "_"), "Access-Control-Expose-Headers" = "Content-Disposition", and the
  // file as the body, deleted after sending. On error nothing is written and no file
  // remains; the handler answers the error in the envelope.
  Status ExportAndDownload(http::Writer& writer);
  // The same straight into a reply (its body, if any, is dropped on success).
  Status ExportAndDownload(http::Response& reply);

 private:
  Status WriteWorkbook(const std::string& path);

  // Rows as their cells in the order of `fields`.
  using CellSink = std::function<Status(const std::vector<dal::Value>& cells)>;
  using CellSource = std::function<Status(const std::vector<std::string>& fields, const CellSink& sink)>;
  CellSource data_;
};

// A new exporter: no data, no columns, the default options.
ExcelExporter NewExcelExporter();

// The download name of an export: the prefix, "_" and the milliseconds since 1970
// ("用户数据_1700000000000"); the download adds ".xlsx".
std::string ExportFileName(std::string_view prefix);

template <class Row>
void ExcelExporter::SetRows(EachRow<Row> rows, ColumnOf<Row> column) {
  if (!rows) {
    data_ = nullptr;
    return;
  }
  data_ = [rows = std::move(rows), column = std::move(column)](const std::vector<std::string>& fields,
                                                               const CellSink& sink) -> Status {
    std::vector<PutColumn<Row>> columns;
    for (const auto& field : fields) columns.push_back(column(field));
    // The rows are read and their cells made while the rows before them are written.
    auto make = [&](RowPipe& pipe) {
      return rows([&](const Row& row) {
        std::vector<dal::Value>* cells = pipe.Next();
        if (!cells) return Status::Error("导出已停止");
        for (size_t k = 0; k < columns.size(); ++k) columns[k](row, (*cells)[k]);
        return Status::Ok();
      });
    };
    return PipeRows(fields.size(), make, sink);
  };
}

template <class R>
ExcelExporter& ExcelExporter::SetAutoHeadersFromStruct() {
  std::vector<ExportColumn> columns;
  const auto& descriptors = R::fields();
  const auto& members = MemberNames<R>();
  for (size_t i = 0; i < descriptors.size(); ++i) {
    const std::string_view tag = descriptors[i].exportTag;
    std::string title = parseExportTag(tag, "name");
    if (title.empty()) continue;
    bool excluded = false;
    for (const auto& name : Options.ExcludeFields) excluded = excluded || name == members[i];
    if (excluded) continue;
    columns.push_back({std::move(title), members[i], ExportTagWidth(tag, Options.DefaultColumnWidth)});
  }
  SetColumns(columns);
  return *this;
}

}  // namespace cv::utils
