#include "app/service/files/partner_workbook.h"

#include <algorithm>
#include <map>

#include "app/service/files/partner_management_service.h"
#include "app/service/workbook_rows.h"

namespace cv::service::files {

using dto::files::SavePartnerManagement;

static const std::vector<defaultPartnerFieldShow>& PartnerColumns() {
  static const std::vector<defaultPartnerFieldShow> columns{
      {"dwbh", "单位编号", true, 1},   {"dwmc", "单位名称", true, 2},          {"pyjm", "拼音简码", true, 3},
      {"flmc", "单位分类", true, 4},   {"lxr", "联系人", true, 5},             {"lxdh", "联系电话", true, 6},
      {"mobile", "手机号码", true, 7}, {"lxcz", "传真号码", true, 8},          {"lxdz", "联系地址", true, 9},
      {"email", "电子邮件", true, 10}, {"yhzh", "银行账号", true, 11},         {"gsfr", "法人代表", true, 12},
      {"shuihao", "统一社会信用代码", true, 13}, {"remarks", "备注", true, 14}};
  return columns;
}

std::vector<defaultPartnerFieldShow> getPartnerExportFields(bool all) {
  std::vector<defaultPartnerFieldShow> out;
  for (const auto& c : PartnerColumns())
    if (all || c.IsShow) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.IndexId < b.IndexId; });
  return out;
}

double PartnerColumnWidth(const std::string& fieldName) {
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
  SavePartnerManagement second;
  second.Dwbh = "0002";
  second.Dwmc = "示例客户公司";
  return {first, second};
}

Result<int64_t> ImportPartners(const PartnerManagementService& partners, const std::string& bytes) {
  auto rows = ReadUploadedRows(bytes);
  if (!rows) return rows.status();

  // header label -> column; the last of repeated labels counts
  std::map<std::string, size_t> at;
  const auto& titles = rows->front();
  for (size_t i = 0; i < titles.size(); ++i) at[Trimmed(titles[i])] = i;
  if (!at.count("单位编号")) return Status::Error("Excel表头中未找到“单位编号”这一列！");
  if (!at.count("单位名称")) return Status::Error("Excel表头中未找到“单位名称”这一列！");
  std::vector<std::pair<const dal::Field<SavePartnerManagement>*, size_t>> mapped;
  for (const auto& c : getPartnerExportFields(false))
    if (auto it = at.find(c.FName); it != at.end())
      mapped.emplace_back(dal::FindField<SavePartnerManagement>(c.FieldName), it->second);
  size_t numberAt = at["单位编号"], nameAt = at["单位名称"];

  std::vector<std::string> messages;
  std::map<std::string, size_t> seen;  // numbers of this file and the row that first had them
  std::vector<SavePartnerManagement> valid;
  for (size_t i = 1; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    if (IsBlankRow(row)) continue;
    std::string n = std::to_string(i + 1);
    std::string number = CellAt(row, numberAt);
    if (number.empty()) {
      messages.push_back("第 " + n + " 行的单位编号为空！");
      continue;
    }
    if (auto earlier = seen.find(number); earlier != seen.end()) {
      messages.push_back("第 " + n + " 行的单位编号 " + number + " 与第 " + std::to_string(earlier->second) + " 行重复！");
      continue;
    }
    if (partners.GetPartnerByDwbhExists(number)) {
      messages.push_back("第 " + n + " 行的单位编号 " + number + " 已存在，不能重复导入！");
      continue;
    }
    seen[number] = i + 1;
    if (CellAt(row, nameAt).empty()) {
      messages.push_back("第 " + n + " 行的单位名称为空！");
      continue;
    }
    SavePartnerManagement partner;
    for (const auto& [field, column] : mapped)
      if (field) (void)dal::SetValue(partner, *field, dal::Value(CellAt(row, column)));
    valid.push_back(std::move(partner));
  }
  if (!messages.empty()) return Status::Error(RowErrorsMessage(messages));
  if (valid.empty()) return Status::Error("没有有效数据需要导入！");
  auto inserted = partners.BatchCreatePartner(valid);
  if (!inserted) return Status::Error("导入失败：" + inserted.error());
  return *inserted;
}

}  // namespace cv::service::files
