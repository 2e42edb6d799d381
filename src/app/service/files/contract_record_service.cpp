/*
 * Reads and writes every kind of contract record with one set of template methods, taking what
 * differs from KindOf<R>(). Create and Update do their checks, the write and the follow-up inside
 * one transaction on one connection, and the first failing step ends it with its status. Reads and
 * Delete run without those rules. The bodies live here, so the instantiations at the end decide
 * which types can be linked.
 */
#include "app/service/files/contract_record_service.h"

#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/service/files/contract_record_kind.h"
#include "app/service/files/daily_number.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using dto::files::ContractRecordListRequest;

template <class R>
ContractRecordService<R> NewContractRecordService() {
  return ContractRecordService<R>(dal::AppDB());
}

// One spec serves all kinds because each has an htbh and an id column. It is built once and
// shared.
static const ListSpec<ContractRecordListRequest>& RecordList() {
  using Req = ContractRecordListRequest;
  static const ListSpec<Req> spec{
      .filters = {{"htbh", &Req::Htbh, Match::kEquals}}, .order = "id", .zeroPageSizeReadsNone = true};
  return spec;
}

template <class R>
Result<ListPage<R>> ContractRecordService<R>::GetList(const ContractRecordListRequest& request) const {
  return FindList<R>(DB, RecordList(), request, true);
}

template <class R>
std::string ContractRecordService<R>::GetNumberAutoSet(std::string_view isadd) const {
  const auto& kind = KindOf<R>();
  // Leaves before the number fields are used, as they are empty for such a kind.
  if (!kind.number) return "";
  return ProposeDailyNumber(DB, R::kTable, kind.numberColumn, kind.numberPrefix, kind.numberSwitch, isadd);
}

template <class R>
Result<R> ContractRecordService<R>::GetById(int64_t id) const {
  return DB.Run([&](dal::Conn& c) { return dal::Query<R>().Where("id = ?", {id}).First(c); });
}

template <class R>
Result<std::vector<R>> ContractRecordService<R>::GetListByIds(const std::vector<int64_t>& ids) const {
  // No ids means no query. Otherwise rows come in id order, not request order, and once each: {7,
  // 3, 7} gives 3, 7.
  if (ids.empty()) return std::vector<R>{};
  return DB.Run([&](dal::Conn& c) {
    return dal::Query<R>().WhereIn("id", std::vector<dal::Value>(ids.begin(), ids.end())).Order("id").Find(c);
  });
}

template <class R>
Result<std::vector<R>> ContractRecordService<R>::GetListByHtbh(const std::string& htbh) const {
  // An empty htbh yields nothing rather than the records whose htbh is empty.
  if (htbh.empty()) return std::vector<R>{};
  return DB.Run([&](dal::Conn& c) { return dal::Query<R>().Where("htbh = ?", {htbh}).Order("id").Find(c); });
}

// The number check, then the kind's rules: what must hold before a record is written.
template <class R>
static Status Admissible(dal::Conn& c, const R& record, RecordWrite write) {
  const auto& kind = KindOf<R>();
  if (kind.number) {
    const std::string& number = record.*kind.number;
    dal::Query<R> same;
    same.Where(std::string(kind.numberColumn) + " = ?", {number});
    // An update must not collide with itself: when row 5 keeps its number, the count leaves out id
    // 5 and finds 0.
    if (write == RecordWrite::kUpdate && record.Id > 0) same.Where("id <> ?", {record.Id});
    auto taken = same.Count(c);
    // A failed count is an error, never taken as "number is free".
    if (!taken) return taken.status();
    if (*taken > 0)
      return Status::Error(
          Filled(write == RecordWrite::kCreate ? kind.numberTakenOnCreate : kind.numberTakenOnUpdate, number));
  }
  // The check needs no database, so it runs ahead of the guard, which may query.
  if (kind.check)
    if (auto s = kind.check(record); !s) return s;
  if (kind.guard) return kind.guard(c, record, write);
  return Status::Ok();
}

template <class R>
Result<int64_t> ContractRecordService<R>::Create(R record) {
  const auto& kind = KindOf<R>();
  // The record is a copy, so the caller's id and modifier fields can be dropped here: a new row
  // starts with no modifier.
  record.Id = 0;
  record.Xgr.clear();
  record.Xgrq = {};
  int64_t id = 0;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = Admissible(c, record, RecordWrite::kCreate); !s) return s;
    auto inserted = dal::Insert(c, record);
    if (!inserted) return inserted.status();
    // Carried out of the lambda, and returned only if the whole transaction succeeded.
    id = *inserted;
    return kind.followUp ? kind.followUp(c, record) : Status::Ok();
  });
  if (!s) return s;
  return id;
}

template <class R>
Status ContractRecordService<R>::Update(const R& record) {
  const auto& kind = KindOf<R>();
  return DB.Transaction([&](dal::Conn& c) -> Status {
    // The row is looked up first so that a missing id gets its own message, for breaches
    // "修改合同违约失败！该记录不存在！", before any number or rule is tested.
    auto found = dal::Query<R>().Where("id = ?", {record.Id}).Count(c);
    if (!found) return found.status();
    if (*found == 0) return Status::Error("修改" + std::string(kind.noun) + "失败！该记录不存在！");
    if (auto s = Admissible(c, record, RecordWrite::kUpdate); !s) return s;
    auto written = dal::UpdateColumns(c, record, kind.updateColumns);
    if (!written) return written.status();
    return kind.followUp ? kind.followUp(c, record) : Status::Ok();
  });
}

template <class R>
Status ContractRecordService<R>::Delete(const std::vector<int64_t>& ids) {
  // Runs no check, guard or followUp, and drops the result's value, so only a failed statement is
  // reported.
  auto deleted = DB.Run([&](dal::Conn& c) {
    return dal::Query<R>().WhereIn("id", std::vector<dal::Value>(ids.begin(), ids.end())).Delete(c);
  });
  return deleted ? Status::Ok() : deleted.status();
}

// Other source files see only declarations, so each type needs its line here.
template class ContractRecordService<model::files::PaymentHistory>;
template class ContractRecordService<model::files::ContractExecution>;
template class ContractRecordService<model::files::ContractAmendment>;
template class ContractRecordService<model::files::ContractBreach>;
template class ContractRecordService<model::files::ContractClaim>;
// The factory is a separate function template; instantiating the class does not cover it.
template ContractRecordService<model::files::PaymentHistory> NewContractRecordService<model::files::PaymentHistory>();
template ContractRecordService<model::files::ContractExecution>
NewContractRecordService<model::files::ContractExecution>();
template ContractRecordService<model::files::ContractAmendment>
NewContractRecordService<model::files::ContractAmendment>();
template ContractRecordService<model::files::ContractBreach> NewContractRecordService<model::files::ContractBreach>();
template ContractRecordService<model::files::ContractClaim> NewContractRecordService<model::files::ContractClaim>();

}  // namespace cv::service::files
