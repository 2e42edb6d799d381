#include "app/controller/path_id.h"

#include "common/utils/int_slice.h"

namespace cv::controller {

std::optional<int64_t> ParsePathId(std::string_view text) {
  auto ids = utils::StringToIntSlice(text, "");
  if (!ids || ids->size() != 1) return std::nullopt;
  return ids->front();
}

}  // namespace cv::controller
