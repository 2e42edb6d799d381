#pragma once
// Cell references such as "B3" as 0-based positions.
#include <cstdint>
#include <optional>
#include <string_view>

namespace cv::excel {

inline constexpr std::uint32_t kMaxColumns = 16384;  // A … XFD
inline constexpr std::uint32_t kMaxRows = 1048576;

struct CellPosition {
  std::uint32_t column = 0;  // 0 = A
  std::uint32_t row = 0;     // 0 = row 1
};

// The position of reference (letters in either case, then the row number, "$" marks
// allowed); empty when it is not a reference inside the sheet's bounds.
std::optional<CellPosition> ParseCellReference(std::string_view reference);

// The column of a reference's letters alone ("B3" and "B" give 1); empty when there are
// none or they lie past XFD.
std::optional<std::uint32_t> ParseColumn(std::string_view reference);

}  // namespace cv::excel
