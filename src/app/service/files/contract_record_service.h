#pragma once
// The reads and writes of one kind of contract record (R: PaymentHistory,
// ContractExecution, ContractAmendment, ContractBreach, ContractClaim), told apart by the
// kind's description (contract_record_kind.h). Records name their contract by htbh only.
//
// Invariant: a write runs in one transaction with everything that guards it (the number
// check, the kind's rules, the paid-amount ceiling) and what follows from it (an
// amendment's write into its contract), so no other request's statement lands between.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/files/contract_record_requests.h"
#include "app/service/list_query.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::files {

template <class R>
class ContractRecordService {
 public:
  explicit ContractRecordService(dal::Database& db) : DB(db) {}

  // A page of the records whose htbh equals the request's (every record when it is empty),
  // in id order, and their count; pageSize 0 reads none, a negative one every record.
  Result<ListPage<R>> GetList(const dto::files::ContractRecordListRequest& request) const;

  // The proposed number of the day (ProposeDailyNumber) or ""; always "" for a kind
  // without numbers.
  std::string GetNumberAutoSet(std::string_view isadd) const;

  // The record of that id, or a zero record (id 0) when there is none.
  Result<R> GetById(int64_t id) const;
  // The records of those ids in id order; none for an empty list.
  Result<std::vector<R>> GetListByIds(const std::vector<int64_t>& ids) const;
  // The records whose htbh equals `htbh` in id order; none for an empty number.
  Result<std::vector<R>> GetListByHtbh(const std::string& htbh) const;

  // Stores a new record from the request: every field but the id and the modifier fields
  // (xgr empty, xgrq unset); who entered it and when stay as sent. Refused, with nothing
  // written: a number another record holds (the empty one too), the kind's rules. Returns
  // the new id.
  Result<int64_t> Create(R record);

  // Writes the kind's update columns of the record with that id; never the id nor who
  // entered it and when. Refused, with nothing written: an id no record has
  // ("修改<noun>失败！该记录不存在！"), a number another record holds, the kind's rules.
  Status Update(const R& record);

  // Deletes the records of those ids in one statement; ids without a record are no error.
  Status Delete(const std::vector<int64_t>& ids);

  dal::Database& DB;
};

// A service over the process-wide database.
template <class R>
ContractRecordService<R> NewContractRecordService();

}  // namespace cv::service::files
