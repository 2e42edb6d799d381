#pragma once
// Reads the rows of a workbook's first sheet, a row at a time, into import records whose fields carry an
// `excel` tag. It checks nothing beyond the tag's syntax: the import handlers check and
// store the records themselves.
//
//   struct CurrencyImport { std::string Name;
//     static const excel::ImportFields<CurrencyImport>& importFields() {
//       static const excel::ImportFields<CurrencyImport> f{{"name:货币类型;", &CurrencyImport::Name}};
//       return f; } };
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/excel/model/excel_tag.h"
#include "common/excel/reader_messages.h"
#include "common/excel/workbook_reader.h"
#include "framework/dal/record.h"

namespace cv::excel {

template <class R>
struct ImportField {
  std::string_view excelTag;
  dal::Member<R> member;
};

template <class R>
using ImportFields = std::vector<ImportField<R>>;

// Whether `list` holds `text` exactly.
bool IsContain(const std::vector<std::string>& list, std::string_view text);

namespace detail {
// The cell text after the tag's replacements ("new_old" items, in order).
std::string Replaced(std::string text, const std::string& replace);
// Booleans from "1", "t", "T", "TRUE", "true", "True"; integers as signed decimals
// (unreadable 0, out of range the nearest bound); texts unchanged; other kinds untouched.
void Store(const std::string& text, bool& out);
void Store(const std::string& text, int64_t& out);
void Store(const std::string& text, int& out);
void Store(const std::string& text, std::string& out);
template <class T>
void Store(const std::string&, T&) {}
}  // namespace detail

// The row loop over one sheet, a row at a time: row `titleRow` gives the titles, every row
// from `firstDataRow` on one record (empty rows too), handed to `onRecord` as it is made (a
// false answer stops the loop with success). A sheet that is not there is the error sheet
// name + "工作表不存在"; one that fails to read, the reader's own reason (a cap met, a damaged
// part); a tag without a recognisable item ends the import with "未匹配到值" (records of
// earlier rows stay handed on).
template <class R, class OnRecord>
Status importRecords(const Workbook& workbook, OnRecord&& onRecord, std::string_view sheet, size_t titleRow,
                     size_t firstDataRow) {
  if (sheet.empty()) return Status::Error(SheetNotFoundMessage(sheet));
  std::vector<std::string> titles;
  Status failed = Status::Ok();
  Status read = workbook.ReadRows(sheet, [&](size_t j, std::vector<std::string>& cells) {
    if (j == titleRow) titles = cells;
    if (j < firstDataRow) return true;
    R record{};
    for (const auto& field : R::importFields()) {
      if (field.excelTag.empty()) continue;
      model::ExcelTag tag;
      if (failed = tag.GetTag(field.excelTag); !failed) return false;
      // The column: the tag's index, else the one whose title matches. (Reading the
      // field's own position instead would take another column's value whenever the
      // titles stand in another order than the fields.)
      std::optional<std::string> text;
      if (tag.Index >= 0) {
        if (size_t(tag.Index) < cells.size()) text = cells[size_t(tag.Index)];
      } else if (auto at = std::find(titles.begin(), titles.end(), tag.Name); at != titles.end()) {
        size_t column = size_t(at - titles.begin());
        if (column < cells.size()) text = cells[column];
      } else {
        text = std::string();
      }
      if (!text) continue;
      std::string value = tag.Replace.empty() ? *text : detail::Replaced(*text, tag.Replace);
      std::visit([&](auto m) { detail::Store(value, record.*m); }, field.member);
    }
    return bool(onRecord(std::move(record)));
  });
  return read ? failed : read;
}

// importRecords into `target`, each record appended.
template <class R>
Status importData(const Workbook& workbook, std::vector<R>& target, std::string_view sheet, size_t titleRow,
                  size_t firstDataRow) {
  return importRecords<R>(
      workbook,
      [&](R&& record) {
        target.push_back(std::move(record));
        return true;
      },
      sheet, titleRow, firstDataRow);
}

// The name of the sheet imports read: the first, "" when the workbook lists none.
inline std::string_view FirstSheet(const Workbook& workbook) {
  const auto& names = workbook.SheetNames();
  return names.empty() ? std::string_view() : std::string_view(names.front());
}

// importData over the workbook's first sheet.
template <class R>
Status ImportExcel(const Workbook& workbook, std::vector<R>& target, size_t titleRow, size_t firstDataRow) {
  return importData(workbook, target, FirstSheet(workbook), titleRow, firstDataRow);
}

// importRecords over the workbook's first sheet.
template <class R, class OnRecord>
Status ImportExcelRecords(const Workbook& workbook, OnRecord&& onRecord, size_t titleRow, size_t firstDataRow) {
  return importRecords<R>(workbook, std::forward<OnRecord>(onRecord), FirstSheet(workbook), titleRow, firstDataRow);
}

}  // namespace cv::excel
