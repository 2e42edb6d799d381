/*
 * Reads the JSON bodies of the contract writes by hand where a flat field table does not reach:
 * nested lists and their elements. Both readers go through ListAt and TextAt, which treat absent
 * and null alike, and stop at the first error. Elements are appended as they are read, so after an
 * error the request may be partly filled and must be discarded.
 */
#include "app/dto/files/contract_requests.h"

#include <nlohmann/json.hpp>

namespace cv::dto::files {

using nlohmann::json;

// The list under `key`: absent or null is empty; anything but an array is an error.
static Result<const json*> ListAt(const json& body, const char* key) {
  // Static because its address is returned; a local array would leave the caller with a dangling
  // pointer.
  static const json empty = json::array();
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return &empty;
  if (!it->is_array()) return Status::Error(std::string(key) + ": 应为数组");
  // Points into body, so the result is valid only while body lives unchanged.
  return &*it;
}

// Copies the text under key into out; when the key is absent or null, out keeps its former value.
static Status TextAt(const json& body, const char* key, std::string& out) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return Status::Ok();
  if (!it->is_string()) return Status::Error(std::string(key) + ": 应为文本");
  out = it->get<std::string>();
  return Status::Ok();
}

Status FromJson(const json& body, CreateContractRequest& request) {
  if (auto s = dal::FromJson(body, request.Contract); !s) return s;
  auto files = ListAt(body, "fileList");
  if (!files) return files.status();
  for (const auto& item : **files) {
    if (!item.is_object()) return Status::Error("fileList: 应为对象");
    FileListItem file;
    // The prefix gives the path of the bad value: a numeric url yields "fileList.url: 应为文本". An
    // item without url is still appended, with an empty Url.
    if (auto s = TextAt(item, "url", file.Url); !s) return Status::Error("fileList." + s.message());
    request.FileList.push_back(std::move(file));
  }
  auto existing = ListAt(body, "existingAttachments");
  if (!existing) return existing.status();
  for (const auto& path : **existing) {
    if (!path.is_string()) return Status::Error("existingAttachments: 应为文本");
    request.ExistingAttachments.push_back(path.get<std::string>());
  }
  return Status::Ok();
}

Status FromJson(const json& body, BatchUpdateContractRequest& request) {
  // Needed because find on a JSON array or text just finds nothing, so such a body would otherwise
  // pass as an empty batch.
  if (!body.is_object()) return Status::Error("请求数据格式错误：应为 JSON 对象");
  auto data = ListAt(body, "data");
  if (!data) return data.status();
  for (const auto& item : **data) {
    model::files::Contract contract;
    if (auto s = dal::FromJson(item, contract); !s) return Status::Error("data." + s.message());
    request.Data.push_back(std::move(contract));
  }
  if (auto s = TextAt(body, "field", request.Field); !s) return s;
  return TextAt(body, "value", request.Value);
}

}  // namespace cv::dto::files
