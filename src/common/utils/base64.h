#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cv::utils {

// Standard base64 with padding ("=") to whole groups of four; line breaks are skipped.
// None for any other character, a missing or misplaced "=", or a short last group.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace cv::utils
