#pragma once
// What every workbook import shares: the checks of the uploaded bytes before any row is
// read, trimmed cells, blank rows and the one reply that lists the faulty rows.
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

// The rows of the first sheet of an uploaded .xlsx, header first, each cell as the
// workbook displays it. Refusals, in the words the page shows: "上传的文件内容为空！…" for
// no bytes, "文件格式不正确：…" when the bytes are no zip, "读取Excel文件失败: " or
// "读取Excel行数据失败: " with the reader's reason, "Excel文件为空！" without rows and
// "Excel文件只有表头，没有数据！" with the header alone.
Result<excel::SheetRows> ReadUploadedRows(const std::string& bytes);

// The trimmed cell of `column`, "" when the row is shorter or there is no such column.
std::string CellAt(const std::vector<std::string>& row, size_t column);

// "导入失败，共 N 条数据错误：<br/>1、…<br/>2、…", the messages numbered in order.
std::string RowErrorsMessage(const std::vector<std::string>& messages);

}  // namespace cv::service
