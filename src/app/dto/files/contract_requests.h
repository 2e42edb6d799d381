#pragma once
// The JSON bodies of the contract writes.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/files/contract.h"
#include "framework/result.h"

namespace cv::dto::files {

// A file the page uploaded into the temporary directory: the url the upload answered.
struct FileListItem {
  std::string Url;
};

// The body of the create and update: the contract's keys at the top level, plus the
// uploaded files to move in and, on a copy, the attachment paths of the contract copied.
// "oldHtbh" is accepted and not read: the number a renumber starts from is the stored one.
struct CreateContractRequest {
  model::files::Contract Contract;
  std::vector<FileListItem> FileList;
  std::vector<std::string> ExistingAttachments;
};

// The body of the batch update: the contracts ("data": only id, htbh and htmc are read),
// the field to set and its value as text.
struct BatchUpdateContractRequest {
  std::vector<model::files::Contract> Data;
  std::string Field;
  std::string Value;
};

// Reads the body; a value of the wrong kind is an error naming its key.
Status FromJson(const nlohmann::json& body, CreateContractRequest& request);
Status FromJson(const nlohmann::json& body, BatchUpdateContractRequest& request);

}  // namespace cv::dto::files
