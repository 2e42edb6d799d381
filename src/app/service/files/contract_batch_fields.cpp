/*
 * Decides which contract fields a batch update may set and turns the text sent for each into a
 * value to store. FindBatchField picks the table row for a name; that row then drives both
 * BatchValue, which converts or refuses the text, and BatchTitleValue, which words it for the log.
 * Text is compared as sent, without trimming.
 */
#include "app/service/files/contract_batch_fields.h"

#include <array>

namespace cv::service::files {

// The size must follow the rows: one row too many does not compile, and one too few leaves an
// entry with an empty name that FindBatchField("") would match.
static constexpr std::array<BatchField, 19> kBatchFields{{
    {"htfl", "htfl", " 的合同分类为："},
    {"sfklx", "sfklx", " 的收付类型为：", BatchRule::kReceiptOrPayment, "收付类型不能为空值"},
    {"money_type", "money_type", " 的货币类型为："},
    {"moneyType", "money_type", " 的货币类型为："},
    {"jsfs", "jsfs", " 的结算方式为："},
    {"htqdrq", "htqdrq", " 的签订日期为：", BatchRule::kDate},
    {"htzt", "htzt", " 的合同状态为：", BatchRule::kRequired, "合同状态不能为空值"},
    {"ssxm", "ssxm", " 的所属项目为："},
    {"htxs", "htxs", " 的合同形式为："},
    {"zrbm", "zrbm", " 的责任部门为："},
    {"zrr", "zrr", " 的责任人为："},
    {"htjf", "htjf", " 的合同甲方为：", BatchRule::kRequired, "合同甲方不能为空值"},
    {"htjf_fzr", "htjf_fzr", " 的甲方负责人为："},
    {"htjfFzr", "htjf_fzr", " 的甲方负责人为："},
    {"htyf", "htyf", " 的合同乙方为：", BatchRule::kRequired, "合同乙方不能为空值"},
    {"htyf_fzr", "htyf_fzr", " 的乙方负责人为："},
    {"htyfFzr", "htyf_fzr", " 的乙方负责人为："},
    {"htsfgd", "htsfgd", " 的合同是否归档为：", BatchRule::kYesNo},
    {"ywy", "ywy", " 的业务员为："},
}};

std::span<const BatchField> BatchFields() { return kBatchFields; }

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const BatchField* FindBatchField(std::string_view name) {
  for (const auto& field : kBatchFields)
    if (field.name == name) return &field;
  return nullptr;
}

Result<dal::Value> BatchValue(const BatchField& field, const std::string& text) {
  switch (field.rule) {
    case BatchRule::kAnyText:
      return dal::Value(text);
    case BatchRule::kRequired:
      if (text.empty()) return Status::Error(std::string(field.emptyRefused));
      return dal::Value(text);
    case BatchRule::kReceiptOrPayment:
      if (text.empty()) return Status::Error(std::string(field.emptyRefused));
      if (text != "收款" && text != "付款") return Status::Error("收付类型只能为“收款”或“付款”");
      return dal::Value(text);
    case BatchRule::kDate: {
      if (text.empty()) return dal::Value();
      auto date = datetime::Date::parse(text);
      if (!date) return Status::Error("签订日期格式错误，必须为 yyyy-mm-dd");
      return dal::Value(*date);
    }
    case BatchRule::kYesNo:
      if (text == "是" || text == "true") return dal::Value(true);
      if (text == "否" || text == "false" || text.empty()) return dal::Value(false);
      return Status::Error("合同是否归档只能为“是”或“否”");
  }
  // Reached only by a rule value outside the enumerators, since each case above returns.
  return dal::Value(text);
}

// Call it for text BatchValue has accepted: under kYesNo anything but "是" and "true" reads "否",
// even text that BatchValue refuses.
std::string BatchTitleValue(const BatchField& field, const std::string& text) {
  if (field.rule != BatchRule::kYesNo) return text;
  return text == "是" || text == "true" ? "是" : "否";
}

}  // namespace cv::service::files
