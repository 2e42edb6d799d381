#include "app/service/workbook_rows.h"

#include <algorithm>
#include <limits>

#include "common/utils/trim_space.h"

namespace cv::service {

std::string Trimmed(std::string_view text) { return std::string(utils::TrimSpace(text)); }

bool IsBlankRow(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return Trimmed(cell).empty(); });
}

Result<excel::SheetRows> ReadUploadedRows(const std::string& bytes) {
  if (bytes.empty()) return Status::Error("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。");
  if (bytes.size() < 2 || bytes.compare(0, 2, "PK") != 0) {
    return Status::Error(
        "文件格式不正确：仅支持 .xlsx（Excel 2007 及以上）格式。若选择的是 .xls 老格式文件，请先用 Excel 另存为 .xlsx "
        "后再导入。");
  }
  auto workbook = excel::Workbook::Open(bytes);
  if (!workbook) return Status::Error("读取Excel文件失败: " + workbook.error());
  auto rows = workbook->RowsAt(0);
  if (!rows) return Status::Error("读取Excel行数据失败: " + rows.error());
  if (rows->empty()) return Status::Error("Excel文件为空！");
  if (rows->size() == 1) return Status::Error("Excel文件只有表头，没有数据！");
  return rows;
}

std::string CellAt(const std::vector<std::string>& row, size_t column) {
  return column < row.size() ? Trimmed(row[column]) : std::string();
}

std::string RowErrorsMessage(const std::vector<std::string>& messages) {
  std::string joined;
  for (size_t k = 0; k < messages.size(); ++k) joined += (k ? "<br/>" : "") + std::to_string(k + 1) + "、" + messages[k];
  return "导入失败，共 " + std::to_string(messages.size()) + " 条数据错误：<br/>" + joined;
}

}  // namespace cv::service
