#pragma once
// The contracts. The list is the one filtered set of contracts behind the list page, its
// statistics, charts and export; the writes keep the five record tables (linked by the
// number htbh) and the attachment rows (linked by id) in step with the contract.
//
// Invariant: a uniqueness check and the write it guards run in one transaction, so under
// the connection's lock, and no second request can pass the same check in between.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dto/files/contract_list_request.h"
#include "app/model/files/contract.h"
#include "app/model/files/contract_attachment.h"
#include "app/service/list_query.h"

namespace cv::dal {
class Database;
}

namespace cv::service::files {

class ContractService {
 public:
  explicit ContractService(dal::Database& db) : DB(db) {}

  // The filters of the request over the contract table, with the selected ids; no order,
  // no paging.
  dal::Query<model::files::Contract> buildContractQuery(const dto::files::ContractListRequest& request) const;

  // The contracts by id: without a selection (or with "all") counted, then paged when
  // `paged` (pageSize 0 reads none); listed ids give those contracts unpaged. With any
  // selection the total is the number of contracts answered. A failed read is an error.
  Result<ListPage<model::files::Contract>> GetContractList(bool paged,
                                                           const dto::files::ContractListRequest& request) const;

  // The contracts GetContractList answers, in its order, handed to onRow one at a time
  // under the database's lock and never held together (the export of every contract).
  // A failed read, or onRow's failure, is answered.
  Status EachContract(bool paged, const dto::files::ContractListRequest& request,
                      const std::function<Status(const model::files::Contract&)>& onRow) const;

  // The proposed next number "HT-yyyymmdd-NNNN" (daily_number.h), or "" when neither the
  // settings switch htid_add nor `isadd` asks for one.
  std::string GetHtbhAutoSet(const std::string& isadd) const;

  // The contract of that id; a zero record (id 0) when there is none. A failed read is an
  // error.
  Result<model::files::Contract> GetContractById(int64_t id) const;

  // In one transaction: refuses a number another contract holds ("新增合同失败！该合同编号："
  // + htbh + " 已经存在！"), refuses any non-empty entry of `existingAttachments` that is no
  // path an attachment row already holds under "/upFiles/Contract/" ("已有附件不存在或路径
  // 不合法: " + path), refuses an amount below what the number has already been paid
  // (GuardContractAmount) and a text over its column's cap, inserts the contract (every column
  // but id from the record, unset dates NULL) and one attachment row per accepted path.
  // Nothing is written on any error.
  // Returns the new id.
  Result<int64_t> CreateContract(const model::files::Contract& contract,
                                 const std::vector<std::string>& existingAttachments) const;

  // In one transaction: "合同不存在" when no contract has the record's id; "合同编号 %s 已
  // 被其他记录使用" when another contract holds its number; else writes all 37 columns
  // (empty texts, false and unset dates included) and, when the stored number differs and
  // was not empty, carries the new number into payment_history, contract_execution,
  // contract_amendment, contract_breach and contract_claim. When the amount or the number
  // changes, the payments the number then holds may not sum above the amount
  // (GuardContractAmount). The first error, a text over its cap included, rolls all back.
  Status UpdateContract(const model::files::Contract& contract) const;

  // What a delete removed: the contracts found, in the order of the ids asked for, and the
  // non-empty paths of their attachment rows, in row order.
  struct DeletedContracts {
    std::vector<model::files::Contract> Contracts;
    std::vector<std::string> FilePaths;
  };
  // In one transaction: the five record tables' rows of the contracts' numbers, their
  // attachment rows and the contracts go. The files are the caller's, after the commit.
  Result<DeletedContracts> DeleteContracts(const std::vector<int64_t>& ids) const;

  // In one transaction sets one field of the batch table (contract_batch_fields.h) on the
  // contracts with an id > 0, with xgr = `userName` and htxgrq = today. Refusals:
  // "未找到要更新的合同记录", "不支持的字段: %s" and the field's value rule.
  Status BatchUpdateContract(const std::vector<model::files::Contract>& contracts, const std::string& field,
                             const std::string& value, const std::string& userName) const;

  // One attachment row; a failed insert is "插入数据库失败: " and the database's text.
  Status CreateContractAttachment(int64_t contractId, const std::string& filePath) const;
  // The attachment rows of the contract, in the database's order. A failed read is an error.
  Result<std::vector<model::files::ContractAttachment>> GetContractAttachmentsByContractId(int64_t contractId) const;
  // In one transaction reads and deletes the attachment row of that id and answers it;
  // "附件不存在" when there is none.
  Result<model::files::ContractAttachment> DeleteContractAttachmentById(int64_t id) const;

  dal::Database& DB;
};

// A service over the process-wide database.
ContractService NewContractService();

}  // namespace cv::service::files
