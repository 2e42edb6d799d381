#pragma once
// The contracts. The list is the one filtered set of contracts behind the list page, its
// statistics, charts and export.
#include "app/dto/files/contract_list_request.h"
#include "app/model/files/contract.h"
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

  dal::Database& DB;
};

// A service over the process-wide database.
ContractService NewContractService();

}  // namespace cv::service::files
