#pragma once
// Caps on what one workbook read may cost, so that a hostile upload fails with a message
// instead of taking the process's memory.
#include <cstdint>

namespace cv::excel {

struct ReadLimits {
  // Uncompressed bytes of the parts read at open (workbook, relationships, shared strings,
  // styles) plus the one sheet being read. Our own export of 100,000 rows of 40 columns
  // inflates to about 230 MiB, and must come back in.
  std::uint64_t max_uncompressed_bytes = 1024ull << 20;
  // Sheet rows up to the last row that holds a value.
  std::uint32_t max_rows = 1'000'000;
  // Cells held at once by Rows(), blanks in gaps included; the streaming read holds one row.
  std::uint64_t max_cells = 10'000'000;
  // Bytes of texts held at once: the shared strings, counted before they are kept, and
  // the cell texts (HeldBytes) of the whole sheet for Rows(), of one row for the streaming
  // read. Cells may all name one long shared string, so the cell count alone does not
  // bound memory. Rows() of our export of 100,000 rows x 40 columns fits.
  std::uint64_t max_held_bytes = 256ull << 20;
};

}  // namespace cv::excel
