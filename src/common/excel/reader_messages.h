#pragma once
// The texts with which a workbook read fails; callers show them to the user as they stand.
#include <cstdint>
#include <string>
#include <string_view>

namespace cv::excel {

// Not a zip container at all (no "PK" at the start, or unreadable as a zip).
inline constexpr std::string_view kNotAWorkbook = "文件不是有效的 Excel 工作簿（.xlsx）";
// An upload of zero bytes.
inline constexpr std::string_view kEmptyFile = "文件内容为空，不是有效的 Excel 工作簿（.xlsx）";

// A zip without the part that every workbook has, for example "xl/workbook.xml".
std::string MissingPartMessage(std::string_view part);
// A part that cannot be inflated or parsed; detail says where and why.
std::string CorruptPartMessage(std::string_view part, std::string_view detail);
// The workbook file is larger than the cap.
std::string TooLargeFileMessage(std::uint64_t max_bytes);
// The parts read would inflate beyond the cap.
std::string TooLargeMessage(std::uint64_t max_bytes);
// Relationships, sheet list and styles together would keep more than the cap.
std::string TooMuchStructureMessage(std::uint64_t max_bytes);
// One tag, comment or other piece of markup is longer than the cap.
std::string TooLongMarkupMessage(std::uint64_t max_bytes);
// A number format code is longer than the cap.
std::string TooLongFormatMessage(std::uint32_t max_chars);
// A sheet with values beyond the row cap.
std::string TooManyRowsMessage(std::uint32_t max_rows);
// A sheet whose rows, gaps filled, hold more cells than Rows() keeps.
std::string TooManyCellsMessage(std::uint64_t max_cells);
// A sheet whose cell texts held at once would take more bytes than the cap.
std::string TooMuchTextMessage(std::uint64_t max_bytes);
// As many workbooks as may be read at once are open, and none closed in time.
std::string TooManyReadsMessage(int slots);
// No sheet of that name or position.
std::string SheetNotFoundMessage(std::string_view sheet);
// A cell reference such as "B3" that does not read as one.
std::string BadCellReferenceMessage(std::string_view reference);

}  // namespace cv::excel
