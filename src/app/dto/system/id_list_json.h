#pragma once
// Id lists sent as JSON arrays ("menuIds", "roleIds", "ids").
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/dal/record.h"

#include "framework/result.h"

namespace cv::dto::system {

// The integers of body[key]: none when the key is absent or null, the list when it is an
// array of integers; anything else is an error naming the key.
Result<std::optional<std::vector<int64_t>>> IdListFromJson(const nlohmann::json& body, std::string_view key);

// The body into r by r's descriptors, and body[key] into `ids` as IdListFromJson reads it.
template <class R>
Status FromJsonWithIds(const nlohmann::json& body, R& r, std::string_view key,
                       std::optional<std::vector<int64_t>>& ids) {
  if (auto s = dal::FromJson(body, r); !s) return s;
  auto list = IdListFromJson(body, key);
  if (!list) return list.status();
  ids = std::move(*list);
  return Status::Ok();
}

}  // namespace cv::dto::system
