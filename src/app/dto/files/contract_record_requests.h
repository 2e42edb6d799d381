#pragma once
// The requests of the five kinds of contract record (payments, executions, amendments,
// breaches, claims). Their create and update bodies are the records themselves.
#include <string>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::files {

// A page of one contract's records (query "htbh"; empty lists every contract's).
struct ContractRecordListRequest : PageRequest {
  std::string Htbh;

  static const dal::Fields<ContractRecordListRequest>& fields();
};

// The records to export: the ids in "selections" when it is not empty, else those of "htbh".
struct ContractRecordExportRequest {
  std::string Htbh;
  std::string Selections;

  static const dal::Fields<ContractRecordExportRequest>& fields();
};

}  // namespace cv::dto::files
