/*
 * Turns the after-value of an amendment into a typed value and stores it in the one contract
 * column its item names. A fixed table maps item labels to columns, and the label also decides
 * whether the text is read as an amount, a date or plain text. checkBgqBgh tries that conversion
 * without touching the database; syncUpdateContract repeats it before its single update, so a text
 * refused by the first is refused by the second too.
 */
#include "app/service/files/amendment_write_back.h"

#include <string>
#include <utility>

#include "app/model/files/contract.h"
#include "app/model/files/contract_amendment.h"
#include "app/service/files/payment_history_ceiling.h"
#include "framework/dal/query.h"
#include "framework/trim_space.h"

namespace cv::service::files {

using model::files::ContractAmendment;

// The items the page offers, by label, and the contract column each changes.
static constexpr std::pair<std::string_view, std::string_view> kContractFieldColumns[] = {
    {"合同名称", "htmc"},   {"合同分类", "htfl"},   {"所属项目", "ssxm"},       {"合同形式", "htxs"},
    {"执行方式", "htzxfs"}, {"收付类型", "sfklx"},  {"结算方式", "jsfs"},       {"货币类型", "money_type"},
    {"合同金额", "htje"},   {"责任部门", "zrbm"},   {"责任人", "zrr"},          {"业务员", "ywy"},
    {"合同标的", "htbd"},   {"签订日期", "htqdrq"}, {"开始日期", "start_date"}, {"结束日期", "end_date"},
    {"合同甲方", "htjf"},   {"合同乙方", "htyf"},   {"合同主要内容", "htzynr"}};

// This label and the date labels below must be spelled as in the table above; one that differed
// would fall through AmendedValue and be stored as plain text.
static constexpr std::string_view kAmountItem = "合同金额";
static constexpr std::string_view kContractDateItems[] = {"签订日期", "开始日期", "结束日期"};

std::string_view AmendedColumn(std::string_view label) {
  for (auto [item, column] : kContractFieldColumns)
    if (item == label) return column;
  return {};
}

static bool IsDateItem(std::string_view label) {
  for (auto item : kContractDateItems)
    if (item == label) return true;
  return false;
}

Result<dal::Value> AmendedValue(std::string_view label, std::string_view bgh) {
  if (label == kAmountItem) {
    auto amount = Decimal::Parse(bgh);
    if (!amount) return Status::Error("变更后的合同金额不是有效的金额：" + std::string(bgh));
    return dal::Value(*amount);
  }
  if (IsDateItem(label)) {
    std::string_view text = TrimSpace(bgh);
    if (text.empty()) return dal::Value();
    auto date = datetime::Date::parse(text);
    if (!date)
      return Status::Error("变更后的" + std::string(label) + "不是有效的日期（yyyy-mm-dd）：" + std::string(bgh));
    return dal::Value(*date);
  }
  return dal::Value(std::string(bgh));
}

Status checkBgqBgh(const ContractAmendment& amendment) {
  if (amendment.Bgxm.empty()) return Status::Ok();
  // Compared as text: "A" and " A " count as equal and are refused. A date item changed from
  // "2024-01-01" to " " passes, since the two differ and AmendedValue takes blank as no date.
  if (TrimSpace(amendment.Bgq) == TrimSpace(amendment.Bgh))
    return Status::Error("变更前和变更后的内容不能完全相同（也不能都为空）！");
  auto value = AmendedValue(amendment.Bgxm, amendment.Bgh);
  return value ? Status::Ok() : value.status();
}

Status syncUpdateContract(dal::Conn& c, const ContractAmendment& amendment) {
  std::string_view column = AmendedColumn(amendment.Bgxm);
  // Ends before any read, so an item outside the table succeeds even when no contract has the
  // number.
  if (column.empty()) return Status::Ok();
  // One id is enough to prove the number exists; the update below still reaches every contract
  // that has it. A successful read with Id 0 means no row matched.
  auto contract = dal::Query<model::files::Contract>().Columns("id").Where("htbh = ?", {amendment.Htbh}).First(c);
  std::string reason = !contract ? contract.error() : contract->Id == 0 ? "record not found" : "";
  if (!reason.empty()) return Status::Error("找不到合同编号为 " + amendment.Htbh + " 的合同记录：" + reason);
  auto value = AmendedValue(amendment.Bgxm, amendment.Bgh);
  if (!value) return value.status();
  // Named by the item, as the amendment's page shows it.
  if (auto s = dal::CheckTextLength(model::files::Contract::kTable, column, *value, amendment.Bgxm); !s) return s;
  // std::get relies on AmendedValue giving a Decimal for this label. The guard runs before the
  // update, so a refused amount leaves the contracts unwritten.
  if (amendment.Bgxm == kAmountItem)
    if (auto s = GuardContractAmount(c, amendment.Htbh, std::get<Decimal>(*value)); !s) return s;
  // The column comes from the fixed item table above, never from the request.
  auto written = dal::Query<model::files::Contract>()
                     .Where("htbh = ?", {amendment.Htbh})
                     .Update(c, {{std::string(column), *value}});
  if (!written) return Status::Error("同步更新合同数据失败：" + written.error());
  return Status::Ok();
}

}  // namespace cv::service::files
