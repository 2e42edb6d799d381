#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// One attached file of a contract; its JSON keys are the member names.
struct ContractAttachment {
  int64_t ID = 0;
  int64_t ContractId = 0;
  std::string FilePath;  // "/upFiles/Contract/" and the stored name

  static constexpr const char* kTable = "contract_attachments";
  static const dal::Fields<ContractAttachment>& fields();
};

}  // namespace cv::model::files
