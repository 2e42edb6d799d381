#pragma once
// Reads the sheets of an uploaded .xlsx workbook as the texts its cells display.
//
// Every failure is a Status whose message can be shown to the user as it stands (see
// reader_messages.h). A Workbook is used by one thread at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/excel/read_limits.h"
#include "common/excel/sheet_reader.h"
#include "framework/result.h"

namespace cv::excel {

using SheetRows = std::vector<std::vector<std::string>>;

class Workbook {
 public:
  // Opens the workbook held in bytes: an empty upload answers kEmptyFile, bytes that do
  // not start with "PK" or are no readable zip kNotAWorkbook, a zip without its workbook
  // part MissingPartMessage. Reads the sheet list, shared strings and styles now; sheets
  // are read when asked for, within limits: a file past limits.max_file_bytes answers
  // TooLargeFileMessage, relationships, sheet list and styles that would keep more than
  // limits.max_structure_bytes TooMuchStructureMessage.
  static Result<Workbook> Open(std::string bytes, ReadLimits limits = {});
  // The same over bytes that the caller keeps, unchanged, until the workbook is gone, so
  // that an upload is not held twice.
  static Result<Workbook> OpenBorrowed(std::string_view bytes, ReadLimits limits = {});

  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;
  ~Workbook();

  // Sheet names in workbook order (the order of the tabs); the first is the one imports read.
  const std::vector<std::string>& SheetNames() const;

  // Every row of the sheet as cell texts, rows placed by their numbers (index 0 = row 1,
  // blank rows between kept as empty rows, blank rows at the end dropped), cells placed by
  // their references (gaps "", blank cells at the end dropped). An empty sheet gives no
  // rows. Unknown sheet: SheetNotFoundMessage.
  Result<SheetRows> Rows(std::string_view sheet) const;
  // The same for the sheet at 0-based position index in SheetNames().
  Result<SheetRows> RowsAt(std::size_t index) const;

  // The same rows handed to sink one at a time, so that a large sheet is never held whole.
  Status ReadRows(std::string_view sheet, const RowSink& sink) const;
  Status ReadRowsAt(std::size_t index, const RowSink& sink) const;

  // The text of one cell, e.g. "B3"; "" for a blank cell or one past the sheet's end.
  // A reference that is no cell answers BadCellReferenceMessage.
  Result<std::string> Cell(std::string_view sheet, std::string_view reference) const;

 private:
  struct Impl;
  explicit Workbook(std::unique_ptr<Impl> impl);
  // Opens borrowed, or owned when borrowed is empty.
  static Result<Workbook> OpenOver(std::string_view borrowed, std::string owned, const ReadLimits& limits);
  Status ReadSheet(std::size_t index, const RowSink& sink) const;
  Result<SheetRows> Collect(std::size_t index) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv::excel
