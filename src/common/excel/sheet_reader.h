#pragma once
// Streams the rows of one worksheet part as cell texts, a row at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class CellFormatter;
class ZipArchive;

// Receives rows in sheet order: row is 0-based (sheet row 1 is 0), cells the row's texts
// placed by their references (the sink may move them out). Return false to stop reading.
using RowSink = std::function<bool(std::size_t row, std::vector<std::string>& cells)>;

// The memory a row of cell texts takes: each cell's text and string object, and the row's own.
std::uint64_t HeldBytes(const std::vector<std::string>& cells);

struct SheetCaps {
  std::uint32_t max_rows = 0;
  // HeldBytes of one row, the cell whose text is being read included.
  std::uint64_t max_row_bytes = 0;
  // The cap a refusal names: the row's share of it is what the shared strings leave.
  std::uint64_t max_text_bytes = 0;
};

// Reads the worksheet at part and hands every row from the first up to the last one that
// holds a text to sink: rows between are handed as empty rows, blank rows after the last
// are dropped. In a row, a cell without a reference follows the one before it, gaps are
// filled with "", blank cells at the end are dropped. Fails on a malformed part, a bad
// reference, rows out of order, a text in a row past max_rows, or a row whose HeldBytes
// pass max_row_bytes (TooMuchTextMessage of max_text_bytes).
Status ReadSheetRows(const ZipArchive& archive, std::string_view part, ByteBudget& budget, CellFormatter& formatter,
                     const SheetCaps& caps, const RowSink& sink);

}  // namespace cv::excel
