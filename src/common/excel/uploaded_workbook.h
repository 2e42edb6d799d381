#pragma once
// An uploaded workbook as every import takes it in, with the refusals the pages show.
#include <string_view>

#include "common/excel/workbook_reader.h"
#include "framework/result.h"

namespace cv::excel {

// Opens the upload's bytes. Refused, in this order: an empty upload, bytes that do not
// start with "PK" (so no .xlsx; an old .xls is told how to convert), and a workbook that
// does not open ("读取Excel文件失败: " and the reader's reason). The workbook reads from
// bytes, which the caller keeps until the workbook is gone.
Result<Workbook> OpenUploadedWorkbook(std::string_view bytes);

}  // namespace cv::excel
