#include "common/excel/uploaded_workbook.h"

namespace cv::excel {

Result<Workbook> OpenUploadedWorkbook(std::string_view bytes) {
  if (bytes.empty()) return Status::Error("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。");
  if (!bytes.starts_with("PK")) {
    return Status::Error(
        "文件格式不正确：仅支持 .xlsx（Excel 2007 及以上）格式。若选择的是 .xls 老格式文件，请先用 Excel 另存为 .xlsx "
        "后再导入。");
  }
  auto workbook = Workbook::OpenBorrowed(bytes);
  if (!workbook) return Status::Error("读取Excel文件失败: " + workbook.error());
  return workbook;
}

}  // namespace cv::excel
