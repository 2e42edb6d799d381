/*
 * Gives an import its row handling: rows stream from the reader through a counting wrapper to the
 * caller's sink, and the count then decides whether the sheet holds data. The remaining helpers
 * clean cells, bound memory and join the row messages into one reply.
 */
#include "app/service/workbook_rows.h"

#include <algorithm>

#include "framework/trim_space.h"

namespace cv::service {

std::string Trimmed(std::string_view text) { return std::string(TrimSpace(text)); }

bool IsBlankRow(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return Trimmed(cell).empty(); });
}

Result<size_t> ReadFirstSheet(const excel::Workbook& workbook, const excel::RowSink& onRow) {
  size_t rows = 0;
  Status read = workbook.ReadRowsAt(0, [&](size_t i, std::vector<std::string>& row) {
    // Counts by position before the sink runs, so a row at which the sink stops the read is
    // included.
    rows = i + 1;
    return onRow(i, row);
  });
  if (!read) return Status::Error("读取Excel行数据失败: " + read.message());
  return rows;
}

Status CheckDataRows(size_t rows) {
  if (rows == 0) return Status::Error("Excel文件为空！");
  if (rows == 1) return Status::Error("Excel文件只有表头，没有数据！");
  return Status::Ok();
}

std::string CellAt(const std::vector<std::string>& row, size_t column) {
  return column < row.size() ? Trimmed(row[column]) : std::string();
}

bool KeptTexts::Keep(std::string_view text) {
  // The string object is charged besides its text, so many empty texts still reach the cap.
  bytes_ += text.size() + sizeof(std::string);
  return bytes_ <= kCap;
}

std::string KeptTexts::CapMessage() {
  return "导入时保存的错误信息和查重数据超过 " + std::to_string(kCap >> 20) + " MB 的上限";
}

std::string RowErrorsMessage(const std::vector<std::string>& messages) {
  // Built in place: the messages may be many, and are not held a second and third time.
  std::string text = "导入失败，共 " + std::to_string(messages.size()) + " 条数据错误：<br/>";
  size_t size = text.size();
  // 32 bytes cover what is added per message: 5 for the break, 3 for the mark and at most 20
  // digits.
  for (const auto& m : messages) size += m.size() + 32;
  text.reserve(size);
  for (size_t k = 0; k < messages.size(); ++k) {
    if (k) text += "<br/>";
    text += std::to_string(k + 1);
    text += "、";
    text += messages[k];
  }
  return text;
}

}  // namespace cv::service
