#include "common/excel/sheet_reader.h"

#include <algorithm>
#include <charconv>

#include "common/excel/cell_formatter.h"
#include "common/excel/cell_reference.h"
#include "common/excel/part_parser.h"
#include "common/excel/reader_messages.h"
#include "common/excel/rich_text.h"
#include "common/excel/xml_stream.h"

namespace cv::excel {
namespace {

std::uint64_t ReadNumber(std::string_view text, bool& ok) {
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  ok = error == std::errc() && end == text.data() + text.size();
  return n;
}

// The capacity a growing text takes: the cap halved as often as `need` still fits, so
// that the last growth copies at most half the cap into the cap (doubling from just
// below the cap would hold nearly twice it while copying).
std::size_t GrownCapacity(std::size_t need, std::uint64_t cap) {
  std::uint64_t capacity = cap;
  while (capacity / 2 >= need && capacity / 2 >= 64) capacity /= 2;
  return static_cast<std::size_t>(std::max<std::uint64_t>(capacity, need));
}

class SheetHandler : public XmlHandler {
 public:
  SheetHandler(CellFormatter& formatter, const SheetCaps& caps, const RowSink& sink)
      : formatter_(formatter),
        max_rows_(caps.max_rows),
        max_row_bytes_(caps.max_row_bytes),
        max_text_bytes_(caps.max_text_bytes),
        sink_(sink) {}

  void Start(std::string_view name, const XmlAttributes& a) override {
    if (in_inline_) return inline_.Start(name);
    if (!in_sheet_data_) {
      in_sheet_data_ = name == "sheetData";
    } else if (name == "c") {  // the most frequent first
      StartCell(a);
    } else if (name == "v") {
      in_value_ = in_cell_;
    } else if (name == "row") {
      StartRow(a);
    } else if (name == "is") {
      in_inline_ = in_cell_;
      if (in_inline_) value_.clear();
    }
  }

  void End(std::string_view name) override {
    if (in_inline_) {
      if (name == "is") {
        in_inline_ = false;
        inline_.Reset();
        DecodeEscapes(value_);
      } else {
        inline_.End(name);
      }
      return;
    }
    if (!in_sheet_data_) return;
    if (name == "v") in_value_ = false;
    else if (name == "c") EndCell();
    else if (name == "row") EndRow();
    else if (name == "sheetData") in_sheet_data_ = false;
  }

  void Text(std::string_view text) override {
    if (in_inline_ ? !inline_.Shown() : !in_value_) return;
    // Counted as it inflates: a cell's text is refused before it is held past the cap.
    std::size_t need = value_.size() + text.size();
    if (row_bytes_ + need > max_row_bytes_) return Refuse(TooMuchTextMessage(max_text_bytes_));
    if (need > value_.capacity()) value_.reserve(GrownCapacity(need, max_row_bytes_));
    value_.append(text);
  }

 private:
  void StartRow(const XmlAttributes& a) {
    std::string_view r = a.Get("r");
    std::uint64_t number = last_row_number_ + 1;
    if (!r.empty()) {
      bool ok = false;
      number = ReadNumber(r, ok);
      if (!ok || number == 0 || number > kMaxRows) return Fail("行号无效：" + std::string(r));
    }
    if (number <= last_row_number_) return Fail("行号顺序错误：" + std::to_string(number));
    last_row_number_ = number;
    in_row_ = true;
    cells_.clear();
    row_bytes_ = 0;
    next_column_ = 0;
  }

  void StartCell(const XmlAttributes& a) {
    std::string_view r = a.Get("r");
    column_ = next_column_;
    if (!r.empty()) {
      std::optional<std::uint32_t> column = ParseColumn(r);
      if (!column) return Fail(BadCellReferenceMessage(r));
      column_ = *column;
    }
    if (column_ >= kMaxColumns) return Fail(BadCellReferenceMessage(r));
    type_ = a.Get("t");
    bool ok = false;
    std::string_view s = a.Get("s");
    style_ = s.empty() ? 0 : ReadNumber(s, ok);
    value_.clear();
    in_cell_ = true;
  }

  void EndCell() {
    if (!in_cell_) return;
    in_cell_ = false;
    next_column_ = column_ + 1;
    // The shown text is made while its source is still held: both count.
    if (row_bytes_ + value_.size() + formatter_.SourceSize(type_, value_) > max_row_bytes_) {
      return Refuse(TooMuchTextMessage(max_text_bytes_));
    }
    if (!formatter_.Text(type_, value_, style_, text_)) {
      return Fail("共享字符串编号无效：" + value_);
    }
    if (text_.empty()) return;
    if (cells_.size() <= column_) {
      // Counted before the gap is filled, so that neither blanks nor texts outgrow the cap.
      row_bytes_ += (column_ + 1 - cells_.size()) * sizeof(std::string);
      cells_.resize(column_ + 1);
    }
    row_bytes_ += text_.size();
    if (row_bytes_ > max_row_bytes_) return Refuse(TooMuchTextMessage(max_text_bytes_));
    cells_[column_] = std::move(text_);
    text_.clear();
  }

  void EndRow() {
    if (!in_row_) return;
    in_row_ = false;
    while (!cells_.empty() && cells_.back().empty()) cells_.pop_back();
    if (cells_.empty()) return;  // blank: handed on only when a later row holds text
    std::size_t index = static_cast<std::size_t>(last_row_number_ - 1);
    if (index >= max_rows_) return Refuse(TooManyRowsMessage(max_rows_));
    std::vector<std::string> blank;
    for (; delivered_ < index; ++delivered_) {
      if (!sink_(delivered_, blank)) return Finish();
      blank.clear();
    }
    ++delivered_;
    if (!sink_(index, cells_)) Finish();
  }

  CellFormatter& formatter_;
  std::uint32_t max_rows_;
  std::uint64_t max_row_bytes_, max_text_bytes_;
  const RowSink& sink_;

  bool in_sheet_data_ = false, in_row_ = false, in_cell_ = false, in_value_ = false;
  bool in_inline_ = false;
  std::uint64_t last_row_number_ = 0;  // 1-based; 0 before the first row
  std::size_t delivered_ = 0;          // rows handed to the sink so far
  std::uint32_t next_column_ = 0, column_ = 0;
  std::string type_;
  std::size_t style_ = 0;
  std::string value_, text_;
  RichText inline_;
  std::vector<std::string> cells_;
  std::uint64_t row_bytes_ = 0;  // HeldBytes of cells_ but the row's own
};

}  // namespace

std::uint64_t HeldBytes(const std::vector<std::string>& cells) {
  // The vector's own bytes, then its elements': sizeof on the container is meant.
  // NOLINTNEXTLINE(bugprone-sizeof-container)
  std::uint64_t bytes = sizeof(cells) + cells.size() * sizeof(std::string);
  for (const std::string& text : cells) bytes += text.size();
  return bytes;
}

Status ReadSheetRows(const ZipArchive& archive, std::string_view part, ByteBudget& budget, CellFormatter& formatter,
                     const SheetCaps& caps, const RowSink& sink) {
  SheetHandler handler(formatter, caps, sink);
  return ParsePart(archive, part, budget, handler);
}

}  // namespace cv::excel
