#pragma once
// Reads the rows of a workbook's first sheet into import records whose fields carry an
// `excel` tag. It checks nothing beyond the tag's syntax: the import handlers check and
// store the records themselves.
//
//   struct CurrencyImport { std::string Name;
//     static const excel::ImportFields<CurrencyImport>& importFields() {
//       static const excel::ImportFields<CurrencyImport> f{{"name:货币类型;", &CurrencyImport::Name}};
//       return f; } };
#include <string>
#include <string_view>
#include <vector>

#include "common/excel/model/excel_tag.h"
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

// The row loop over one sheet: row `titleRow` gives the titles, every row from
// `firstDataRow` on one record (empty rows too), appended to `target`. A sheet that
// cannot be read is the error sheet name + "工作表不存在"; a tag without a recognisable
// item ends the import with "未匹配到值" (records of earlier rows stay appended).
template <class R>
Status importData(const Workbook& workbook, std::vector<R>& target, std::string_view sheet, size_t titleRow,
                  size_t firstDataRow) {
  auto rows = sheet.empty() ? Result<SheetRows>(Status::Error("")) : workbook.Rows(sheet);
  if (!rows) return Status::Error(std::string(sheet) + "工作表不存在");
  std::vector<std::string> titles;
  for (size_t j = 0; j < rows->size(); ++j) {
    const auto& cells = (*rows)[j];
    if (j == titleRow) titles = cells;
    if (j < firstDataRow) continue;
    R record{};
    for (const auto& field : R::importFields()) {
      if (field.excelTag.empty()) continue;
      model::ExcelTag tag;
      if (auto s = tag.GetTag(field.excelTag); !s) return s;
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
    target.push_back(std::move(record));
  }
  return Status::Ok();
}

// importData over the workbook's first sheet.
template <class R>
Status ImportExcel(const Workbook& workbook, std::vector<R>& target, size_t titleRow, size_t firstDataRow) {
  const auto& names = workbook.SheetNames();
  return importData(workbook, target, names.empty() ? std::string_view() : std::string_view(names.front()),
                    titleRow, firstDataRow);
}

}  // namespace cv::excel
