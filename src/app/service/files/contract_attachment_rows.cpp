// The attachment rows of ContractService.
#include "app/service/files/contract_service.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using model::files::ContractAttachment;

// Runs on its own, outside any transaction of the contract's save. MoveOne calls it after the copy
// and deletes the copy when this fails.
Status ContractService::CreateContractAttachment(int64_t contractId, const std::string& filePath) const {
  ContractAttachment row{0, contractId, filePath};
  auto id = DB.Run([&](dal::Conn& c) { return dal::Insert(c, row); });
  return id ? Status::Ok() : Status::Error("插入数据库失败: " + id.error());
}

Result<std::vector<ContractAttachment>> ContractService::GetContractAttachmentsByContractId(int64_t contractId) const {
  return DB.Run(
      [&](dal::Conn& c) { return dal::Query<ContractAttachment>().Where("contract_id = ?", {contractId}).Find(c); });
}

// Reads and deletes in one transaction, so the row returned is the one removed. The file on disk
// is not touched; the returned row still tells its path.
Result<ContractAttachment> ContractService::DeleteContractAttachmentById(int64_t id) const {
  ContractAttachment row;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto found = dal::Query<ContractAttachment>().Where("id = ?", {id}).First(c);
    if (!found) return found.status();
    // First succeeds with ID 0 when nothing matches, so a missing row has to be told apart here.
    if (found->ID == 0) return Status::Error("附件不存在");
    row = *found;
    auto r = dal::Query<ContractAttachment>().Where("id = ?", {id}).Delete(c);
    return r ? Status::Ok() : r.status();
  });
  if (!s) return s;
  return row;
}

}  // namespace cv::service::files
