/*
 * Turns references such as "B3" into 0-based positions. ReadLetters reads the column for both
 * public functions: ParseColumn ignores whatever follows the letters, while ParseCellReference
 * requires a row number that runs to the end of the text.
 */
#include "common/excel/cell_reference.h"

namespace cv::excel {
namespace {

// Reads the letters at the start of text; returns how many characters they took.
std::size_t ReadLetters(std::string_view text, std::uint32_t& column, bool& ok) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  std::uint64_t value = 0;
  std::size_t letters = 0;
  for (; i < text.size(); ++i, ++letters) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    // Base 26 with digits 1 to 26 and no zero: "AB" gives 1 * 26 + 2 = 28, which is column 27
    // counted from 0.
    value = value * 26 + static_cast<std::uint64_t>(c - 'A' + 1);
    // Stopping past the limit keeps long text from overflowing, and value stays too large for ok
    // to be set.
    if (value > kMaxColumns) break;
  }
  ok = letters > 0 && value >= 1 && value <= kMaxColumns;
  column = static_cast<std::uint32_t>(value - 1);
  return i;
}

}  // namespace

std::optional<std::uint32_t> ParseColumn(std::string_view reference) {
  std::uint32_t column = 0;
  bool ok = false;
  ReadLetters(reference, column, ok);
  if (!ok) return std::nullopt;
  return column;
}

std::optional<CellPosition> ParseCellReference(std::string_view reference) {
  CellPosition position;
  bool ok = false;
  std::size_t i = ReadLetters(reference, position.column, ok);
  if (!ok) return std::nullopt;
  if (i < reference.size() && reference[i] == '$') ++i;
  // A column without a row, such as "B" or "B$", is no cell.
  if (i == reference.size()) return std::nullopt;
  std::uint64_t row = 0;
  for (; i < reference.size(); ++i) {
    char c = reference[i];
    if (c < '0' || c > '9') return std::nullopt;
    row = row * 10 + static_cast<std::uint64_t>(c - '0');
    if (row > kMaxRows) return std::nullopt;
  }
  if (row == 0) return std::nullopt;
  position.row = static_cast<std::uint32_t>(row - 1);
  return position;
}

}  // namespace cv::excel
