/*
 * Builds each refusal as one finished Chinese sentence by splicing the part name, parser detail or
 * cap it is given into fixed text, so the number shown is the caller's own limit and nothing is
 * looked up here.
 */
#include "common/excel/reader_messages.h"

namespace cv::excel {

// The view is copied into a std::string first because operator+ does not join a literal with a
// string_view.
std::string MissingPartMessage(std::string_view part) { return "Excel 工作簿不完整：缺少 " + std::string(part); }

std::string CorruptPartMessage(std::string_view part, std::string_view detail) {
  return "Excel 工作簿已损坏（" + std::string(part) + "）：" + std::string(detail);
}

// The shift turns bytes into whole MB and drops the remainder: 1024ull << 20 prints as 1024, while
// a cap under 1 MB would print as 0.
std::string TooLargeMessage(std::uint64_t max_bytes) {
  return "Excel 工作簿解压后超过 " + std::to_string(max_bytes >> 20) + " MB 的上限";
}

std::string TooLargeFileMessage(std::uint64_t max_bytes) {
  return "Excel 工作簿文件超过 " + std::to_string(max_bytes >> 20) + " MB 的上限";
}

std::string TooMuchStructureMessage(std::uint64_t max_bytes) {
  return "Excel 工作簿的工作表、关系和样式信息超过 " + std::to_string(max_bytes >> 20) + " MB 的上限";
}

std::string TooLongMarkupMessage(std::uint64_t max_bytes) {
  return "Excel 工作簿中单个 XML 标记超过 " + std::to_string(max_bytes >> 20) + " MB 的上限";
}

std::string TooLongFormatMessage(std::uint32_t max_chars) {
  return "Excel 工作簿的数字格式超过 " + std::to_string(max_chars) + " 个字符的上限";
}

std::string TooManyRowsMessage(std::uint32_t max_rows) {
  return "工作表超过 " + std::to_string(max_rows) + " 行的上限";
}

std::string TooManyCellsMessage(std::uint64_t max_cells) {
  return "工作表超过 " + std::to_string(max_cells) + " 个单元格的上限";
}

std::string TooMuchTextMessage(std::uint64_t max_bytes) {
  return "工作表的单元格文字超过 " + std::to_string(max_bytes >> 20) + " MB 的上限";
}

std::string TooManyReadsMessage(int slots) {
  return "同时读取的 Excel 工作簿已达 " + std::to_string(slots) + " 个的上限，请稍后再试";
}

std::string SheetNotFoundMessage(std::string_view sheet) { return std::string(sheet) + "工作表不存在"; }

std::string BadCellReferenceMessage(std::string_view reference) { return "单元格地址无效：" + std::string(reference); }

}  // namespace cv::excel
