#pragma once
// Id lists sent as JSON arrays ("menuIds", "roleIds", "ids").
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/result.h"

namespace cv::dto::system {

// The integers of body[key]: none when the key is absent or null, the list when it is an
// array of integers; anything else is an error naming the key.
Result<std::optional<std::vector<int64_t>>> IdListFromJson(const nlohmann::json& body, std::string_view key);

}  // namespace cv::dto::system
