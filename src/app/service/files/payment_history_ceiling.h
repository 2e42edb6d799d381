#pragma once
// The paid-amount ceiling: together the actual amounts (sjje) of a contract's payments may
// not pass the contract amount (htje). Sums are exact decimal additions of the stored
// amounts, never the database's floating SUM.
#include <cstdint>
#include <string_view>

#include "app/service/files/contract_record_kind.h"
#include "framework/decimal/decimal.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
class Database;
}  // namespace cv::dal

namespace cv::model::files {
struct PaymentHistory;
}

namespace cv::service::files {

struct SjjeCeiling {
  Decimal Remaining;      // htje − what is paid without the new amount; may be negative
  bool Exceeded = false;  // paid + the new amount > htje (equal passes)
  bool Found = false;     // no contract of that number: no ceiling
};

// The sum of sjje over the payments whose htbh equals `htbh`, leaving out the payment
// `leaveOut` when it is above 0; 0 when there are none. A failed read is its error.
Result<Decimal> SumSjje(dal::Conn& c, std::string_view htbh, int64_t leaveOut);

// SumSjje of every payment of the contract, under the connection's lock.
Result<Decimal> GetSjjeSumByHtbh(dal::Database& db, std::string_view htbh);

// The ceiling for `amount` paid under contract `htbh` (the first contract of that number),
// the payment `leaveOut` not counted. A failed read of the contract or the payments is an
// error, never "no ceiling".
Result<SjjeCeiling> CheckSjjeExceed(dal::Conn& c, std::string_view htbh, int64_t leaveOut, const Decimal& amount);

// The guard of payment writes, inside the write's transaction: the payment's own amount
// left out on update, held against the contract its htbh names. Refusal:
// "新增收付款记录失败！实际金额不能超过未收(未付)金额，未收(未付)金额为：" and the remaining
// amount to two places, halves away from zero ("修改…" on update).
Status GuardSjjeCeiling(dal::Conn& c, const model::files::PaymentHistory& payment, RecordWrite write);

// The same ceiling held from the contract side, inside the contract write's transaction:
// the payments under `htbh` may not sum above the amount `htje` that the write gives the
// contract of that number; a sum of 0 passes any amount. Refusal: "合同金额不能小于已收(已付)
// 金额 " and the sum to two places.
Status GuardContractAmount(dal::Conn& c, std::string_view htbh, const Decimal& htje);

}  // namespace cv::service::files
