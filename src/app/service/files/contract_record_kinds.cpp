/*
 * Supplies the constant data and function pointers that make the shared record service behave
 * differently for each record type. The service asks KindOf<R>() on a create or update, counts
 * duplicates through number and numberColumn, runs check and guard, writes, and ends with
 * followUp, all on the connection of one transaction. A null pointer in a description means that
 * step is skipped, so only what a kind adds is set. Each description is built on the first call
 * and stays const, so callers share it without copying. Filled puts a value into the description's
 * texts.
 */
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/service/files/amendment_write_back.h"
#include "app/service/files/contract_record_kind.h"
#include "app/service/files/payment_history_ceiling.h"

namespace cv::service::files {

using model::files::ContractAmendment;
using model::files::ContractBreach;
using model::files::ContractClaim;
using model::files::ContractExecution;
using model::files::PaymentHistory;

// Only the first "%s" is replaced, and the value goes in as it is: a "%s" inside the value is not
// expanded again. A pattern without the placeholder comes back unchanged. "删除合同违约记录，共 %s 条" with
// "3" gives "删除合同违约记录，共 3 条".
std::string Filled(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  // The 2 is the length of "%s". The npos test is needed because replace throws std::out_of_range
  // for a position past the end.
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Payments are the kind with a guard. GuardSjjeCeiling gets the transaction's connection and
// whether the write is a create or an update, and it runs after the duplicate count but before the
// row is written, so its error stops the write. The header declares KindOf without a body: asking
// for a type that has no specialization here compiles but does not link.
template <>
const RecordKind<PaymentHistory>& KindOf() {
  using R = PaymentHistory;
  // Designated initializers must follow the order of the fields in RecordKind, so a new field goes
  // in at its declared place; the ones left out keep their defaults. The string_view fields do not
  // own their text. They point at literals, which live as long as the program; a temporary string
  // here would leave them dangling.
  static const RecordKind<R> kind{
      .name = "PaymentHistory",
      .route = "paymentHistory",
      .perm = "payment",
      .noun = "收付款记录",
      .logKey = &R::Sfbh,
      .number = &R::Sfbh,
      .numberColumn = "sfbh",
      .numberPrefix = "SF",
      .numberSwitch = "sfkid_add",
      .proposalRoute = "getSfbhAutoSet",
      .numberTakenOnCreate = "新增收付款记录失败！该收付编号：%s 已经存在！",
      .numberTakenOnUpdate = "修改收付款记录失败！该收付编号：%s 已经存在！",
      .badId = "无效的收付款记录ID",
      .nothingToExport = "没有可导出的收付款记录数据！",
      .deleteTitle = "删除收付款记录，共 %s 条",
      .updateColumns = {"htbh", "sfbh", "jsfs", "sfrq", "fpje", "sjje", "remarks", "xgr", "xgrq"},
      .exportColumns = {{"合同编号", "htbh", 20},
                        {"收付编号", "sfbh", 19},
                        {"结算方式", "jsfs", 13},
                        {"收付日期", "sfrq", 14},
                        {"发票金额", "fpje", 15},
                        {"实际金额", "sjje", 15},
                        {"备注", "remarks", 18},
                        {"录入人", "lrr", 12},
                        {"录入日期", "lrrq", 14},
                        {"修改人", "xgr", 12},
                        {"修改日期", "xgrq", 14}},
      .guard = GuardSjjeCeiling};
  // The reference stays valid after the return because kind is static, so callers may keep it. C++
  // also makes the first construction safe when several threads arrive together.
  return kind;
}

// Executions have no number of their own. With number left null the service skips the duplicate
// count and proposes "" as the number, so the other number fields are not read there. The log
// titles therefore carry Htbh, the contract's number. No check, guard or followUp is set, so a
// create goes straight to the insert.
template <>
const RecordKind<ContractExecution>& KindOf() {
  using R = ContractExecution;
  // In all five kinds the exported fields are the update columns plus lrr and lrrq. Those two are
  // shown but not rewritten by an update. A new editable column has to be added to updateColumns
  // too, or an update will not write it.
  static const RecordKind<R> kind{.name = "ContractExecution",
                                  .route = "contractExecution",
                                  .perm = "execution",
                                  .noun = "合同执行情况",
                                  .logKey = &R::Htbh,
                                  .badId = "无效的执行情况记录ID",
                                  .nothingToExport = "没有可导出的执行情况数据！",
                                  .deleteTitle = "删除合同执行情况，共 %s 条",
                                  .updateColumns = {"htbh", "zxrq", "htzxqksm", "zxjd", "zrr", "xgr", "xgrq"},
                                  .exportColumns = {{"合同编号", "htbh", 20},
                                                    {"执行日期", "zxrq", 14},
                                                    {"执行情况说明", "htzxqksm", 40},
                                                    {"执行进度", "zxjd", 20},
                                                    {"执行责任人", "zrr", 14},
                                                    {"录入人", "lrr", 12},
                                                    {"录入日期", "lrrq", 14},
                                                    {"修改人", "xgr", 12},
                                                    {"修改日期", "xgrq", 14}}};
  return kind;
}

// Amendments add a rule on each side of the write. checkBgqBgh sees the request alone and can
// refuse it before anything is stored. syncUpdateContract runs once the row is written, on the
// same connection, after creates and updates alike; it is not told which of the two it was. Its
// error becomes the result of the whole transaction. A delete calls neither.
template <>
const RecordKind<ContractAmendment>& KindOf() {
  using R = ContractAmendment;
  // The export places sqr and sqrq after bgrq while updateColumns has them before bgxm. The two
  // lists are independent and name their fields, so one can be reordered without touching the
  // other.
  static const RecordKind<R> kind{.name = "ContractAmendment",
                                  .route = "contractAmendment",
                                  .perm = "amendment",
                                  .noun = "合同变更",
                                  .logKey = &R::Bgbh,
                                  .number = &R::Bgbh,
                                  .numberColumn = "bgbh",
                                  .numberPrefix = "BG",
                                  .numberSwitch = "htbgid_add",
                                  .proposalRoute = "getBgbhAutoSet",
                                  .numberTakenOnCreate = "新增合同变更失败！该变更编号：%s 已经存在！",
                                  .numberTakenOnUpdate = "修改的变更编号：%s 重复，该编号已经存在！",
                                  .badId = "无效的合同变更记录ID",
                                  .nothingToExport = "没有可导出的合同变更数据！",
                                  .deleteTitle = "删除合同变更记录，共 %s 条",
                                  .updateColumns = {"htbh", "bgbh", "sqrq", "sqr", "bgxm", "bgq", "bgh", "bgsm", "bgrq",
                                                    "pzr", "pzrq", "remarks", "xgr", "xgrq"},
                                  .exportColumns = {{"合同编号", "htbh", 20},
                                                    {"变更编号", "bgbh", 20},
                                                    {"变更项目", "bgxm", 14},
                                                    {"变更前", "bgq", 22},
                                                    {"变更后", "bgh", 22},
                                                    {"变更说明", "bgsm", 30},
                                                    {"变更日期", "bgrq", 14},
                                                    {"申请人", "sqr", 12},
                                                    {"申请日期", "sqrq", 14},
                                                    {"批准人", "pzr", 12},
                                                    {"批准日期", "pzrq", 14},
                                                    {"备注", "remarks", 20},
                                                    {"录入人", "lrr", 12},
                                                    {"录入日期", "lrrq", 14},
                                                    {"修改人", "xgr", 12},
                                                    {"修改日期", "xgrq", 14}},
                                  .check = checkBgqBgh,
                                  .followUp = syncUpdateContract};
  return kind;
}

// Breaches add no rules, so the number check is the only test before the write. On an update that
// reuses another row's number, say WY-1, numberTakenOnUpdate is filled to "修改的违约编号：WY-1
// 重复，该编号已经存在！".
template <>
const RecordKind<ContractBreach>& KindOf() {
  using R = ContractBreach;
  // logKey and number are pointers to members, not values: the service reads the field from
  // whichever record it holds with record.*kind.number. number and numberColumn must name the same
  // field, since the value read through the first is compared with the column named by the second.
  static const RecordKind<R> kind{.name = "ContractBreach",
                                  .route = "contractBreach",
                                  .perm = "breach",
                                  .noun = "合同违约",
                                  .logKey = &R::Wybh,
                                  .number = &R::Wybh,
                                  .numberColumn = "wybh",
                                  .numberPrefix = "WY",
                                  .numberSwitch = "htwyid_add",
                                  .proposalRoute = "getWybhAutoSet",
                                  .numberTakenOnCreate = "新增合同违约失败！该违约编号：%s 已经存在！",
                                  .numberTakenOnUpdate = "修改的违约编号：%s 重复，该编号已经存在！",
                                  .badId = "无效合同违约记录ID",
                                  .nothingToExport = "没有可导出的合同违约数据！",
                                  .deleteTitle = "删除合同违约记录，共 %s 条",
                                  .updateColumns = {"htbh", "wybh", "dfdsr", "htjd", "wyje", "wyyy", "clcx", "cljg",
                                                    "wyksrq", "wyjsrq", "remarks", "xgr", "xgrq"},
                                  .exportColumns = {{"合同编号", "htbh", 20},
                                                    {"违约编号", "wybh", 20},
                                                    {"对方当事人", "dfdsr", 16},
                                                    {"合同阶段", "htjd", 12},
                                                    {"违约金额", "wyje", 14},
                                                    {"违约原因", "wyyy", 20},
                                                    {"处理程序", "clcx", 20},
                                                    {"处理结果", "cljg", 30},
                                                    {"违约开始时间", "wyksrq", 14},
                                                    {"违约结束时间", "wyjsrq", 14},
                                                    {"备注", "remarks", 20},
                                                    {"录入人", "lrr", 12},
                                                    {"录入日期", "lrrq", 14},
                                                    {"修改人", "xgr", 12},
                                                    {"修改日期", "xgrq", 14}}};
  return kind;
}

// Claims follow the same pattern as breaches: a number that must be unique and no rules of their
// own. To add another kind, write such a specialization here and also instantiate the service and
// its factory for the type at the end of contract_record_service.cpp.
template <>
const RecordKind<ContractClaim>& KindOf() {
  using R = ContractClaim;
  static const RecordKind<R> kind{
      .name = "ContractClaim",
      .route = "contractClaim",
      .perm = "claim",
      .noun = "合同索赔",
      .logKey = &R::Spbh,
      .number = &R::Spbh,
      .numberColumn = "spbh",
      .numberPrefix = "SP",
      .numberSwitch = "htspid_add",
      .proposalRoute = "getSpbhAutoSet",
      .numberTakenOnCreate = "新增合同索赔失败！该索赔编号：%s 已经存在！",
      .numberTakenOnUpdate = "修改的索赔编号：%s 重复，该编号已经存在！",
      .badId = "无效合同索赔记录ID",
      .nothingToExport = "没有可导出的合同索赔数据！",
      .deleteTitle = "删除合同索赔记录，共 %s 条",
      .updateColumns = {"htbh", "spbh", "sprq", "spyj", "spfs", "spje", "spyy", "remarks", "xgr", "xgrq"},
      .exportColumns = {{"合同编号", "htbh", 20},
                        {"索赔编号", "spbh", 20},
                        {"索赔日期", "sprq", 14},
                        {"索赔依据", "spyj", 20},
                        {"索赔方式", "spfs", 14},
                        {"索赔金额", "spje", 14},
                        {"索赔原因", "spyy", 30},
                        {"备注", "remarks", 20},
                        {"录入人", "lrr", 12},
                        {"录入日期", "lrrq", 14},
                        {"修改人", "xgr", 12},
                        {"修改日期", "xgrq", 14}}};
  return kind;
}

}  // namespace cv::service::files
