#pragma once
// What every workbook import shares: the first sheet read a row at a time with the
// refusals of its row count, trimmed cells, blank rows, the bound on what an import keeps
// across rows and the one reply that lists the faulty rows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/excel/workbook_reader.h"
#include "framework/result.h"

namespace cv::service {

// The text without leading and trailing white space.
std::string Trimmed(std::string_view text);

// Whether every cell of the row is blank after trimming (a row of no cells is blank).
bool IsBlankRow(const std::vector<std::string>& row);

// Hands the rows of the workbook's first sheet to `onRow` one at a time, header first (sheet
// row n as n - 1), while it answers true, and counts them. A failed read is "读取Excel行数据失败: "
// with the reader's reason.
Result<size_t> ReadFirstSheet(const excel::Workbook& workbook, const excel::RowSink& onRow);

// The refusal of a sheet of `rows` rows that holds no data: "Excel文件为空！" without rows,
// "Excel文件只有表头，没有数据！" with the header alone; ok otherwise.
Status CheckDataRows(size_t rows);

// The trimmed cell of `column`, "" when the row is shorter or there is no such column.
std::string CellAt(const std::vector<std::string>& row, size_t column);

// The texts an import keeps from row to row (row messages, the numbers and names it has
// met), charged against one cap: a sheet may repeat one long text in every row, and what
// it costs must not grow with that.
class KeptTexts {
 public:
  static constexpr uint64_t kCap = 64ull << 20;
  // Charges one kept text; false once the total passes the cap.
  bool Keep(std::string_view text);
  // "导入时保存的错误信息和查重数据超过 64 MB 的上限".
  static std::string CapMessage();

 private:
  uint64_t bytes_ = 0;
};

// "导入失败，共 N 条数据错误：<br/>1、…<br/>2、…", the messages numbered in order.
std::string RowErrorsMessage(const std::vector<std::string>& messages);

}  // namespace cv::service
