/*
 * Keeps the payments of a contract within its amount, from both sides: GuardSjjeCeiling tests a
 * payment to be written, GuardContractAmount a contract amount. Both rest on SumSjje, which adds
 * up the stored payments as Decimal values. The functions given a connection only read and open no
 * transaction, so run them in the transaction of the write they guard.
 */
#include "app/service/files/payment_history_ceiling.h"

#include <string>

#include "app/model/files/contract.h"
#include "app/model/files/payment_history.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using model::files::Contract;
using model::files::PaymentHistory;

static constexpr const char* kOutOfRange = "金额超出可计算的范围";

// One stored actual amount, read as a decimal whatever form the column holds it in.
struct PaidAmount {
  Decimal Sjje;
  static const dal::Fields<PaidAmount>& fields() {
    static const dal::Fields<PaidAmount> f{{"sjje", "sjje", &PaidAmount::Sjje}};
    return f;
  }
};

Result<Decimal> SumSjje(dal::Conn& c, std::string_view htbh, int64_t leaveOut) {
  std::string sql = "SELECT sjje FROM payment_history WHERE htbh = ?";
  std::vector<dal::Value> args{std::string(htbh)};
  // Ids below 1 leave nothing out. With payments of 30 under id 1 and 50 under id 2, leaving out 2
  // gives 30.
  if (leaveOut > 0) {
    sql += " AND id <> ?";
// GCC 12 at -O2 sees the string alternative of the moved value as read uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    args.push_back(leaveOut);
#pragma GCC diagnostic pop
  }
  // Row by row, so a contract of many payments costs no memory.
  Decimal sum;
  // An error returned for one row ends up in s, so a sum that went out of range is never returned
  // as a partial one. Without rows the sum stays zero.
  auto s = c.Each(sql, args, [&](const dal::Row& row) {
    PaidAmount paid;
    if (auto s = dal::ScanRow(row, paid); !s) return s;
    auto next = Decimal::Add(sum, paid.Sjje);
    if (!next) return Status::Error(kOutOfRange);
    sum = *next;
    return Status::Ok();
  });
  if (!s) return s;
  return sum;
}

Result<Decimal> GetSjjeSumByHtbh(dal::Database& db, std::string_view htbh) {
  return db.Run([&](dal::Conn& c) { return SumSjje(c, htbh, 0); });
}

Result<SjjeCeiling> CheckSjjeExceed(dal::Conn& c, std::string_view htbh, int64_t leaveOut, const Decimal& amount) {
  auto contract =
      dal::Query<Contract>().Columns("id, htje").Where("htbh = ?", {std::string(htbh)}).Order("id").First(c);
  if (!contract) return Status::Error("读取合同金额失败：" + contract.error());
  if (contract->Id == 0) return SjjeCeiling{};
  auto paid = SumSjje(c, htbh, leaveOut);
  if (!paid) return paid.status();
  auto remaining = Decimal::Subtract(contract->Htje, *paid);
  auto total = Decimal::Add(*paid, amount);
  if (!remaining || !total) return Status::Error(kOutOfRange);
  // The comparison is strict: with an amount of 100 and 60 paid, 40 remains, and a payment of 40
  // passes while 40.01 exceeds.
  return SjjeCeiling{*remaining, *total > contract->Htje, true};
}

Status GuardSjjeCeiling(dal::Conn& c, const PaymentHistory& payment, RecordWrite write) {
  bool update = write == RecordWrite::kUpdate;
  // An update leaves out its own stored row, or the old amount would count beside the new one:
  // under an amount of 100, changing a sole payment from 60 to 90 must compare 90, not 150.
  auto ceiling = CheckSjjeExceed(c, payment.Htbh, update ? payment.Id : 0, payment.Sjje);
  if (!ceiling) return ceiling.status();
  if (!ceiling->Found || !ceiling->Exceeded) return Status::Ok();
  return Status::Error(std::string(update ? "修改" : "新增") +
                       "收付款记录失败！实际金额不能超过未收(未付)金额，未收(未付)金额为：" +
                       ceiling->Remaining.ToFixed(2));
}

// Equality is allowed: with 60 paid, an amount of 60 passes and 59.99 is refused.
Status GuardContractAmount(dal::Conn& c, std::string_view htbh, const Decimal& htje) {
  auto paid = SumSjje(c, htbh, 0);
  if (!paid) return paid.status();
  // Nothing paid holds nothing: a contract of a negative amount stays possible.
  if (*paid <= htje || *paid == Decimal()) return Status::Ok();
  return Status::Error("合同金额不能小于已收(已付)金额 " + paid->ToFixed(2));
}

}  // namespace cv::service::files
