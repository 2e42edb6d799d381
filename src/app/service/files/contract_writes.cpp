// The contract create, update and delete with what hangs on a contract.
#include <map>

#include "app/service/files/contract_attachment_files.h"
#include "app/service/files/contract_batch_fields.h"
#include "app/service/files/contract_service.h"
#include "app/service/files/payment_history_ceiling.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using model::files::Contract;
using model::files::ContractAttachment;

// The tables whose rows name their contract by number, in the order they are written.
static constexpr const char* kRecordTables[] = {"payment_history", "contract_execution", "contract_amendment",
                                                "contract_breach", "contract_claim"};

// Runs its checks first (number, attachment paths, amount), then inserts the contract and its
// attachment rows. An error returned from the lambda at any step ends the transaction with nothing
// stored.
Result<int64_t> ContractService::CreateContract(const Contract& contract,
                                                const std::vector<std::string>& existingAttachments) const {
  int64_t newId = 0;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto taken = dal::Query<Contract>().Where("htbh = ?", {contract.Htbh}).Count(c);
    if (!taken) return taken.status();
    if (*taken > 0) return Status::Error("新增合同失败！该合同编号：" + contract.Htbh + " 已经存在！");
    // Paths are collected before anything is inserted. Empty entries are skipped without an error,
    // while one unknown path refuses the whole contract.
    std::vector<std::string> paths;
    for (const auto& path : existingAttachments) {
      if (path.empty()) continue;
      auto held = IsHeldAttachmentPath(c, path);
      if (!held) return held.status();
      if (!*held) return Status::Error("已有附件不存在或路径不合法: " + path);
      paths.push_back(path);
    }
    // Payments may name a number before its contract exists; they must fit its amount.
    if (auto s = GuardContractAmount(c, contract.Htbh, contract.Htje); !s) return s;
    Contract row = contract;
    // The id is the database's to assign; clearing it on a copy keeps an id sent by the caller out
    // of the insert.
    row.Id = 0;
    auto id = dal::Insert(c, row);
    if (!id) return id.status();
    for (const auto& path : paths) {
      // Attachment rows link by contract id, which exists only after the insert above.
      ContractAttachment attachment{0, *id, path};
      if (auto r = dal::Insert(c, attachment); !r) return Status::Error("插入数据库失败: " + r.error());
    }
    newId = *id;
    return Status::Ok();
  });
  if (!s) return s;
  return newId;
}

// Reads the stored contract before writing, because the old number and amount are needed
// afterwards to decide on the carry and the ceiling check.
Status ContractService::UpdateContract(const Contract& contract) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto stored = dal::Query<Contract>().Where("id = ?", {contract.Id}).First(c);
    if (!stored) return stored.status();
    if (stored->Id == 0) return Status::Error("合同不存在");
    // Leaving out the contract's own id lets a save that keeps its number pass.
    auto taken = dal::Query<Contract>().Where("htbh = ? AND id != ?", {contract.Htbh, contract.Id}).Count(c);
    if (!taken) return taken.status();
    if (*taken > 0) return Status::Error("合同编号 " + contract.Htbh + " 已被其他记录使用");
    if (auto r = dal::UpdateColumns(c, contract); !r) return r.status();
    // The stored number, not the page's idea of it: a stale page cannot renumber another
    // contract's records.
    if (!stored->Htbh.empty() && stored->Htbh != contract.Htbh) {
      // Renumbering HT-0001 to HT-0002 moves the payments, executions, amendments, breaches and
      // claims of HT-0001 along; without this they would name a number no contract has.
      for (const char* table : kRecordTables) {
        auto r = c.Exec(std::string("UPDATE ") + table + " SET htbh = ? WHERE htbh = ?", {contract.Htbh, stored->Htbh});
        if (!r) return r.status();
      }
    }
    // After the carry, so the payments counted are those the new number holds, its own
    // earlier ones included. A write that keeps amount and number leaves the ceiling as it was.
    if (contract.Htje == stored->Htje && contract.Htbh == stored->Htbh) return Status::Ok();
    // The new values are already written here, so a refusal relies on the rollback: lowering
    // 100000 to 50000 with 60000 paid restores the old amount and number.
    return GuardContractAmount(c, contract.Htbh, contract.Htje);
  });
}

Result<ContractService::DeletedContracts> ContractService::DeleteContracts(const std::vector<int64_t>& ids) const {
  std::vector<dal::Value> idValues(ids.begin(), ids.end());
  DeletedContracts deleted;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // Only these three columns are read, so the other fields of the contracts returned hold their
    // defaults.
    auto found = dal::Query<Contract>().Columns("id, htbh, htmc").WhereIn("id", idValues).Find(c);
    if (!found) return found.status();
    // The query need not answer in the order asked for; the map lets the loop over ids restore it
    // and skip ids without a contract.
    std::map<int64_t, Contract> byId;
    for (auto& row : *found) byId.emplace(row.Id, std::move(row));
    for (int64_t id : ids)
      if (auto it = byId.find(id); it != byId.end()) deleted.Contracts.push_back(it->second);
    if (!byId.empty()) {
      std::vector<dal::Value> htbhs;
      for (const auto& [id, row] : byId) htbhs.push_back(row.Htbh);
      // One placeholder per number, so three contracts give "?,?,?" and the numbers themselves are
      // bound, never spliced into the statement.
      std::string marks;
      for (size_t i = 0; i < htbhs.size(); ++i) marks += i ? ",?" : "?";
      for (const char* table : kRecordTables) {
        auto r = c.Exec(std::string("DELETE FROM ") + table + " WHERE htbh IN (" + marks + ")", htbhs);
        if (!r) return r.status();
      }
    }
    // The paths must be read before the rows go, since the caller needs them to remove the files.
    auto attachments = dal::Query<ContractAttachment>().WhereIn("contract_id", idValues).Find(c);
    if (!attachments) return attachments.status();
    for (const auto& row : *attachments)
      if (!row.FilePath.empty()) deleted.FilePaths.push_back(row.FilePath);
    if (auto r = dal::Query<ContractAttachment>().WhereIn("contract_id", idValues).Delete(c); !r) return r.status();
    if (auto r = dal::Query<Contract>().WhereIn("id", idValues).Delete(c); !r) return r.status();
    return Status::Ok();
  });
  // On failure the collected paths are dropped with the error, so the caller gets no files to
  // remove for rows that are still there.
  if (!s) return s;
  return deleted;
}

}  // namespace cv::service::files

namespace cv::service::files {

// Uses only the ids of the given contracts; field and value are settled before the transaction
// starts, so a refusal never takes the database.
Status ContractService::BatchUpdateContract(const std::vector<Contract>& contracts, const std::string& field,
                                            const std::string& value, const std::string& userName) const {
  std::vector<dal::Value> ids;
  for (const auto& contract : contracts)
    if (contract.Id > 0) ids.push_back(contract.Id);
  if (ids.empty()) return Status::Error("未找到要更新的合同记录");
  const BatchField* batch = FindBatchField(field);
  if (!batch) return Status::Error("不支持的字段: " + field);
  auto stored = BatchValue(*batch, value);
  if (!stored) return stored.status();
  return DB.Transaction([&](dal::Conn& c) -> Status {
    // The column name comes from the batch table's entry, not from the request. One statement sets
    // the same value, modifier and date on the matching contracts; how many matched is not looked
    // at.
    auto r = dal::Query<Contract>().WhereIn("id", ids).Update(
        c, {{std::string(batch->column), *stored}, {"xgr", userName}, {"htxgrq", datetime::Date::Today()}});
    return r ? Status::Ok() : r.status();
  });
}

}  // namespace cv::service::files
