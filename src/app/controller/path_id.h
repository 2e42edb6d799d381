#pragma once
// Ids taken from a route's path parameters.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cv::controller {

// The text as one signed decimal integer; none for anything else (blanks included).
std::optional<int64_t> ParsePathId(std::string_view text);

// ParsePathId, with 0 (which no row has) for text that is none.
inline int64_t PathId(std::string_view text) { return ParsePathId(text).value_or(0); }

// The pieces between "," that ParsePathId reads, in order; the others (a blank around a
// number included) are skipped.
std::vector<int64_t> ParsePathIds(std::string_view text);

}  // namespace cv::controller
