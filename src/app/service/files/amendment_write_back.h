#pragma once
// An amendment changes one item of its contract: creating or updating it writes the value
// after the change into that item's column of every contract of the amendment's number, in
// the amendment's own transaction. Deleting it changes no contract back.
#include <string_view>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
}

namespace cv::model::files {
struct ContractAmendment;
}

namespace cv::service::files {

// The contract column that the item `label` ("合同名称", …, 19 items) amends; "" for any
// other label. The contract number is no item, so an amendment never unlinks a record.
std::string_view AmendedColumn(std::string_view label);

// What the after-value `bgh` writes into the item's column: for "合同金额" the amount it
// reads as (anything else is refused); for the three date items the yyyy-mm-dd date it
// reads as, or none when it is blank; for the other items the text as sent.
Result<dal::Value> AmendedValue(std::string_view label, std::string_view bgh);

// With an item named, the before- and after-values, blanks trimmed, must differ:
// "变更前和变更后的内容不能完全相同（也不能都为空）！"; and the after-value must fit the
// item (AmendedValue). Nothing is read.
Status checkBgqBgh(const model::files::ContractAmendment& amendment);

// Writes the after-value into the amended column of every contract whose htbh is the
// amendment's; nothing for an item outside the 19. Errors: "找不到合同编号为 <htbh> 的合同记录：
// <reason>" when no contract has that number or the read fails; "<label>的长度不能超过 N 个字符"
// for a text over the column's cap; GuardContractAmount's refusal for an amount below what the
// number has been paid; "同步更新合同数据失败：<reason>".
Status syncUpdateContract(dal::Conn& c, const model::files::ContractAmendment& amendment);

}  // namespace cv::service::files
