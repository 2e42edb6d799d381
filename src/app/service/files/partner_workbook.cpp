/*
 * Holds the column table, widths and sample rows of the partner workbooks, and turns an uploaded
 * workbook into stored partners. The import resolves the header into column positions once, and
 * both passes over the sheet use that mapping. The first pass collects refusals without writing
 * anything. The second runs inside the batch insert of the partner service, so a failure there
 * undoes the rows already inserted.
 */
#include "app/service/files/partner_workbook.h"

#include <algorithm>
#include <map>

#include "app/service/files/partner_management_service.h"
#include "app/service/workbook_rows.h"
#include "common/excel/uploaded_workbook.h"

namespace cv::service::files {

using dto::files::SavePartnerManagement;

static const std::vector<defaultPartnerFieldShow>& PartnerColumns() {
  // The labels "单位编号" and "单位名称" are also spelled out in ImportColumns; renaming one here alone
  // would make the import refuse workbooks that carry the new title.
  static const std::vector<defaultPartnerFieldShow> columns{{"dwbh", "单位编号", true, 1},
                                                            {"dwmc", "单位名称", true, 2},
                                                            {"pyjm", "拼音简码", true, 3},
                                                            {"flmc", "单位分类", true, 4},
                                                            {"lxr", "联系人", true, 5},
                                                            {"lxdh", "联系电话", true, 6},
                                                            {"mobile", "手机号码", true, 7},
                                                            {"lxcz", "传真号码", true, 8},
                                                            {"lxdz", "联系地址", true, 9},
                                                            {"email", "电子邮件", true, 10},
                                                            {"yhzh", "银行账号", true, 11},
                                                            {"gsfr", "法人代表", true, 12},
                                                            {"shuihao", "统一社会信用代码", true, 13},
                                                            {"remarks", "备注", true, 14}};
  return columns;
}

std::vector<defaultPartnerFieldShow> getPartnerExportFields(bool all) {
  std::vector<defaultPartnerFieldShow> out;
  for (const auto& c : PartnerColumns())
    if (all || c.IsShow) out.push_back(c);
  // The sort is stable, so entries of equal IndexId keep their table order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.IndexId < b.IndexId; });
  return out;
}

double PartnerColumnWidth(const std::string& fieldName) {
  // Names in neither list fall through to the default: "dwmc" gives 30, "email" 22, "lxr" 15.
  for (const char* wide : {"dwmc", "lxdz", "remarks"})
    if (fieldName == wide) return 30;
  for (const char* middle : {"flmc", "yhzh", "email", "shuihao"})
    if (fieldName == middle) return 22;
  return 15;
}

std::vector<SavePartnerManagement> PartnerTemplateRows() {
  SavePartnerManagement first;
  first.Dwbh = "0001";
  first.Dwmc = "示例供应商公司";
  first.Pyjm = "slgys";
  first.Flmc = "供货商";
  first.Lxr = "张三";
  first.Lxdh = "010-12345678";
  first.Mobile = "13800000000";
  first.Lxcz = "010-12345679";
  first.Lxdz = "北京市朝阳区示例路1号";
  first.Email = "sample@example.com";
  first.Yhzh = "6222000000000000000";
  first.Gsfr = "李四";
  first.Shuihao = "91110000000000000X";
  first.Remarks = "这是一个测试数据";
  // Only the number and the name are filled in, the two fields the import insists on.
  SavePartnerManagement second;
  second.Dwbh = "0002";
  second.Dwmc = "示例客户公司";
  return {first, second};
}

namespace {

// The columns of the header row: the number, the name and every shown label found.
struct ImportColumns {
  std::map<std::string, size_t> at;  // header label -> column; the last of repeated labels counts
  // Pairs each shown field with its column in the sheet; a label the header lacks gets no entry,
  // so that field keeps its default in every imported partner.
  std::vector<std::pair<const dal::Field<SavePartnerManagement>*, size_t>> mapped;

  // The refusal of a header without the number or the name column, else "".
  std::string Read(const std::vector<std::string>& titles) {
    // Titles are trimmed before they become keys, so spaces around a label do not hide its column.
    for (size_t i = 0; i < titles.size(); ++i) at[Trimmed(titles[i])] = i;
    if (!at.count("单位编号")) return "Excel表头中未找到“单位编号”这一列！";
    if (!at.count("单位名称")) return "Excel表头中未找到“单位名称”这一列！";
    for (const auto& c : getPartnerExportFields(false))
      if (auto it = at.find(c.FName); it != at.end())
        mapped.emplace_back(dal::FindField<SavePartnerManagement>(c.FieldName), it->second);
    return {};
  }
  // Needs a header that Read accepted: at() throws when the label is missing. The same holds for
  // Name.
  std::string Number(const std::vector<std::string>& row) const { return CellAt(row, at.at("单位编号")); }
  std::string Name(const std::vector<std::string>& row) const { return CellAt(row, at.at("单位名称")); }
  SavePartnerManagement PartnerOf(const std::vector<std::string>& row) const {
    SavePartnerManagement partner;
    for (const auto& [field, column] : mapped)
      if (field) (void)dal::SetValue(partner, *field, dal::Value(CellAt(row, column)));
    return partner;
  }
};

}  // namespace

// The first sheet is read twice, a row at a time, so that the import holds no more than a
// row of it: once to check every row, then, when all are sound, to insert them.
Result<int64_t> ImportPartners(const PartnerManagementService& partners, std::string_view bytes) {
  auto workbook = excel::OpenUploadedWorkbook(bytes);
  if (!workbook) return workbook.status();

  ImportColumns columns;
  std::string headerRefusal;
  std::vector<std::string> messages;
  std::map<std::string, size_t> seen;  // numbers of this file and the row that first had them
  KeptTexts kept;
  bool overCap = false;
  size_t valid = 0;
  // The cap counts these messages together with the numbers kept in `seen`, since both grow with
  // the sheet.
  auto refuse = [&](std::string message) {
    overCap = !kept.Keep(message);
    messages.push_back(std::move(message));
  };
  // Returning false stops the reading. Row 0 is the header, and a refused header still returns
  // true here, so the stop comes at the following row.
  auto check = [&](size_t i, std::vector<std::string>& row) {
    if (i == 0) {
      headerRefusal = columns.Read(row);
      return true;
    }
    if (!headerRefusal.empty()) return false;  // the header refusal needs no further row
    if (IsBlankRow(row)) return true;
    // Rows are counted from 0 but reported as a spreadsheet shows them: the first row under the
    // header has i = 1 and is named row 2.
    std::string n = std::to_string(i + 1);
    std::string number = columns.Number(row);
    // The order matters: the database is asked only about a number that is given and new to this
    // file. If rows 2, 5 and 8 share a new number, rows 5 and 8 are both reported as repeating row
    // 2.
    if (number.empty()) {
      refuse("第 " + n + " 行的单位编号为空！");
    } else if (auto earlier = seen.find(number); earlier != seen.end()) {
      refuse("第 " + n + " 行的单位编号 " + number + " 与第 " + std::to_string(earlier->second) + " 行重复！");
    } else if (partners.GetPartnerByDwbhExists(number)) {
      refuse("第 " + n + " 行的单位编号 " + number + " 已存在，不能重复导入！");
    } else {
      overCap = !kept.Keep(number);
      // Recorded before the name is checked, so a later row with the same number is reported as a
      // repeat even when this row is refused for its empty name.
      seen.emplace(std::move(number), i + 1);
      if (columns.Name(row).empty()) {
        refuse("第 " + n + " 行的单位名称为空！");
      } else {
        ++valid;
      }
    }
    return !overCap;
  };
  auto rows = ReadFirstSheet(*workbook, check);
  // The results are judged in a fixed order: read failure, the data row check, header, cap, row
  // messages, no valid row. Passing the cap therefore replaces the row messages collected so far.
  if (!rows) return rows.status();
  if (auto s = CheckDataRows(*rows); !s) return s;
  if (!headerRefusal.empty()) return Status::Error(headerRefusal);
  if (overCap) return Status::Error(KeptTexts::CapMessage());
  if (!messages.empty()) return Status::Error(RowErrorsMessage(messages));
  // Reached without messages when every row under the header is blank.
  if (valid == 0) return Status::Error("没有有效数据需要导入！");
  // The second pass does not look at the numbers, so their memory is released before the inserts.
  seen.clear();

  auto inserted = partners.BatchCreatePartner([&](const PartnerManagementService::InsertPartner& insert) -> Status {
    Status failed = Status::Ok();
    auto read = ReadFirstSheet(*workbook, [&](size_t i, std::vector<std::string>& row) {
      // Must skip the same rows as the check above, or a row that was never checked would be
      // inserted.
      if (i == 0 || IsBlankRow(row)) return true;
      failed = insert(columns.PartnerOf(row));
      // A failed insert ends the reading early; its status is kept in `failed` because the read
      // itself still counts as successful.
      return failed.ok();
    });
    return read ? failed : read.status();
  });
  // Covers a failed insert as well as a failed second read, as both come back through the batch.
  if (!inserted) return Status::Error("导入失败：" + inserted.error());
  return *inserted;
}

}  // namespace cv::service::files
