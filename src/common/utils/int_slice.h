#pragma once
// Id lists sent as text ("1,2,3").
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::utils {

// Splits `s` at every `sep` (nothing trimmed) and reads each piece as a signed decimal
// integer: an optional "+" or "-", then ASCII digits, within 64 bits. Empty text gives
// an empty list. The first bad piece fails with "<piece>转换失败：<reason>", the reason
// telling a malformed number from one out of range. An empty `sep` reads `s` as one piece.
Result<std::vector<int64_t>> StringToIntSlice(std::string_view s, std::string_view sep);

}  // namespace cv::utils
