#pragma once
// The workbook import of the name and people lists, in its checking steps: the upload and
// its header first, then every row, all errors together; the caller inserts the names
// only when nothing was refused.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::service::baseset {

// The untrimmed first cells of the first sheet's rows below the header, in sheet order
// (rows after the last one holding any value are no data). Refusals, in this order: an
// empty upload, no "PK" at the start, a workbook that does not open ("读取Excel文件失败: "),
// an unreadable A1 ("读取Excel表头失败: "), a blank A1, an A1 other than `noun` exactly,
// unreadable rows ("读取Excel数据失败: " and the reader's reason, a cap it met named), names
// past KeptTexts' cap, and no row below the header. The sheet is read a row at a time.
Result<std::vector<std::string>> ReadNameColumn(std::string_view bytes, std::string_view noun);

// Whether the list already stores that exact name; a failed read is an error.
using NameStored = std::function<Result<bool>(const std::string& name)>;

// The names to insert, in order, when every line passes: line n (the name's index + 2)
// fails when its trimmed name is empty, when `stored` finds it, or when an earlier line
// holds the same name. Otherwise the refusal "导入失败，共 N 条数据错误，错误如下：<br/>"
// with every error as "k、错误：…", joined by "<br/>". A failed read answers its text.
Result<std::vector<std::string>> CheckNames(const std::vector<std::string>& names, std::string_view noun,
                                            const NameStored& stored);

}  // namespace cv::service::baseset
