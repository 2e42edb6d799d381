/*
 * Reads an optional id list from a JSON body, keeping "not sent" apart from "sent empty" so that a
 * caller can leave links alone or clear them.
 */
#include "app/dto/system/id_list_json.h"

#include <nlohmann/json.hpp>
#include <string>

namespace cv::dto::system {

Result<std::optional<std::vector<int64_t>>> IdListFromJson(const nlohmann::json& body, std::string_view key) {
  std::optional<std::vector<int64_t>> none;
  if (!body.is_object()) return none;
  auto it = body.find(std::string(key));
  if (it == body.end() || it->is_null()) return none;
  auto bad = Status::Error(std::string(key) + " 应为整数列表");
  if (!it->is_array()) return bad;
  std::vector<int64_t> ids;
  for (const auto& item : *it) {
    // One bad element rejects the whole list: [1, "2"] and [1, 2.0] are both errors, with no
    // partial result.
    if (!item.is_number_integer()) return bad;
    ids.push_back(item.get<int64_t>());
  }
  // An empty array arrives here as a present but empty list, unlike none.
  return std::optional<std::vector<int64_t>>(std::move(ids));
}

}  // namespace cv::dto::system
