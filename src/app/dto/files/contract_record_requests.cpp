/*
 * Builds the binding tables for the list and export requests that the contract-record kinds share,
 * so a key added here reaches all of them.
 */
#include "app/dto/files/contract_record_requests.h"

namespace cv::dto::files {

const dal::Fields<ContractRecordListRequest>& ContractRecordListRequest::fields() {
  using R = ContractRecordListRequest;
  static const dal::Fields<R> f = [] {
    auto f = PageFields<R>();
    f.push_back({"", "htbh", &R::Htbh});
    return f;
  }();
  return f;
}

const dal::Fields<ContractRecordExportRequest>& ContractRecordExportRequest::fields() {
  using R = ContractRecordExportRequest;
  // No paging entries here: the export record does not derive from PageRequest and has no members
  // for them.
  static const dal::Fields<R> f{{"", "htbh", &R::Htbh}, {"", "selections", &R::Selections}};
  return f;
}

}  // namespace cv::dto::files
