#pragma once
// Caps on what one workbook read may cost, so that a hostile upload fails with a message
// instead of taking the process's memory. The process as a whole stays under 300 MB with
// one hostile workbook and under 600 MB with three (two read at once, see ReadGate): its
// own 55-80 MiB, the upload as the request holds it, and a read that holds at most its
// file, its structure, its texts and one piece of markup (kMaxMarkupBytes), about 110 MiB,
// leave room for what the import itself keeps from row to row.
#include <cstdint>

namespace cv::excel {

struct ReadLimits {
  // The workbook file itself, held while it is read. Our own export of 100,000 rows of
  // 40 columns is about 17 MiB.
  std::uint64_t max_file_bytes = 32ull << 20;
  // Uncompressed bytes of the parts read at open (workbook, relationships, shared strings,
  // styles) plus the one sheet being read. Inflating costs time, not memory; our own export
  // of 100,000 rows of 40 columns inflates to about 230 MiB, and must come back in.
  std::uint64_t max_uncompressed_bytes = 1024ull << 20;
  // Sheet rows up to the last row that holds a value.
  std::uint32_t max_rows = 1'000'000;
  // Cells held at once by Rows(), blanks in gaps included; the streaming read holds one row.
  std::uint64_t max_cells = 10'000'000;
  // Bytes of texts held at once: the shared strings, counted before they are kept, and
  // the cell texts (HeldBytes) of the whole sheet for Rows(), of one row for the streaming
  // read. Cells may all name one long shared string, so the cell count alone does not
  // bound memory. The imports stream, so our largest export comes in row by row; Rows()
  // holds about 66 bytes a cell and takes a sheet of up to some 1 million cells.
  std::uint64_t max_held_bytes = 64ull << 20;
  // What the read keeps of the package's structure: relationships, the sheet list, the
  // cell styles and their parsed number formats. Real workbooks keep kilobytes.
  std::uint64_t max_structure_bytes = 8ull << 20;
};

}  // namespace cv::excel
