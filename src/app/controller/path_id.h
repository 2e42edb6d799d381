#pragma once
// Ids taken from a path segment.
#include <cstdint>
#include <string_view>

#include "common/utils/int_slice.h"

namespace cv::controller {

// The segment read as one whole number; anything else counts as 0.
inline int64_t PathId(std::string_view text) {
  auto ids = utils::StringToIntSlice(text, "");
  return ids && ids->size() == 1 ? ids->front() : 0;
}

}  // namespace cv::controller
