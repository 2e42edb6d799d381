/*
 * Turns an uploaded workbook into a list of names in two passes. ReadNameColumn checks the header
 * cell and collects the first column; CheckNames then tests such a list against stored names and
 * against itself. Reading stops at the first failure, while checking gathers the faulty rows into
 * one message, so a single bad row rejects the whole import.
 */
#include "app/service/baseset/name_import.h"

#include <map>

#include "app/service/baseset/reference_kinds.h"
#include "app/service/workbook_rows.h"
#include "common/excel/import_excel.h"
#include "common/excel/uploaded_workbook.h"
#include "framework/trim_space.h"

namespace cv::service::baseset {
namespace {

// One name per row: the row's first cell.
struct NameCell {
  std::string Name;
  static const excel::ImportFields<NameCell>& importFields() {
    static const excel::ImportFields<NameCell> f{{"index:0;", &NameCell::Name}};
    return f;
  }
};

}  // namespace

Result<std::vector<std::string>> ReadNameColumn(std::string_view bytes, std::string_view noun) {
  auto workbook = excel::OpenUploadedWorkbook(bytes);
  if (!workbook) return workbook.status();
  const auto& sheets = workbook->SheetNames();
  std::string sheet = sheets.empty() ? std::string() : sheets.front();
  auto header = workbook->Cell(sheet, "A1");
  if (!header) return Status::Error("读取Excel表头失败: " + header.error());
  if (TrimSpace(*header).empty()) return Status::Error("读取的Excel表头为空！请检查。");
  // Compared untrimmed: a header with a trailing space passes the blank test above but is refused
  // here.
  if (*header != noun) {
    return Status::Error("Excel表头不正确，期望第一列的表头名称为 " + std::string(noun) + "，而实际为 " + *header +
                         "，请修改成期望的名称。");
  }
  std::vector<std::string> names;
  KeptTexts kept;
  bool overCap = false;
  auto keep = [&](NameCell&& cell) {
    // The text that breaks the cap is still appended, but returning false asks the import to stop,
    // and the flag then discards the whole list.
    overCap = !kept.Keep(cell.Name);
    names.push_back(std::move(cell.Name));
    return !overCap;
  };
  if (auto s = excel::ImportExcelRecords<NameCell>(*workbook, keep, 0, 1); !s)
    return Status::Error("读取Excel数据失败: " + s.message());
  if (overCap) return Status::Error(KeptTexts::CapMessage());
  if (names.empty()) return Status::Error("导入的Excel数据不能为空！请检查。");
  return names;
}

Result<std::vector<std::string>> CheckNames(const std::vector<std::string>& names, std::string_view noun,
                                            const NameStored& stored) {
  const std::string what(noun);
  std::vector<std::string> errors, accepted;
  // The keys are views into `names`, which outlives the map; views into `accepted` could dangle
  // when that vector grows.
  std::map<std::string_view, size_t> firstLine;  // names accepted so far and their lines
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Index 0 is sheet row 2, just below the header.
    const std::string line = std::to_string(i + 2);
    if (TrimSpace(name).empty()) {
      errors.push_back("第 " + line + " 行的 " + what + " 列数据为空！");
      continue;
    }
    // A failed lookup ends the check at once and drops the errors gathered so far.
    auto found = stored(name);
    if (!found) return found.status();
    if (*found) {
      errors.push_back("第 " + line + " 行的" + what + " " + name + " 已存在");
    } else if (auto earlier = firstLine.find(name); earlier != firstLine.end()) {
      // Add and rename keep names unique; a workbook must not bring the same name twice.
      errors.push_back("第 " + line + " 行的" + what + " " + name + " 与第 " + std::to_string(earlier->second) +
                       " 行重复");
    } else {
      // Only the first occurrence is recorded: the same new name at indexes 0, 3 and 5 reports
      // rows 5 and 7, both against row 2.
      firstLine.emplace(name, i + 2);
      accepted.push_back(name);
    }
  }
  if (errors.empty()) return accepted;
  std::string joined;
  for (size_t k = 0; k < errors.size(); ++k)
    joined += (k ? "<br/>" : "") + std::to_string(k + 1) + "、错误：" + errors[k];
  return Status::Error("导入失败，共 " + std::to_string(errors.size()) + " 条数据错误，错误如下：<br/>" + joined);
}

}  // namespace cv::service::baseset
