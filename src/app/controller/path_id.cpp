/*
 * Both readers leave the number rules to StringToIntSlice; they differ in that the list drops what
 * the single reader reports as none.
 */
#include "app/controller/path_id.h"

#include "common/utils/int_slice.h"

namespace cv::controller {

std::optional<int64_t> ParsePathId(std::string_view text) {
  auto ids = utils::StringToIntSlice(text, "");
  if (!ids || ids->size() != 1) return std::nullopt;
  return ids->front();
}

std::vector<int64_t> ParsePathIds(std::string_view text) {
  std::vector<int64_t> ids;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    // At the last piece comma is npos, and substr cuts the oversized length to the end of the
    // text. "7,x,9" gives 7 and 9.
    if (auto id = ParsePathId(text.substr(start, comma - start))) ids.push_back(*id);
    if (comma == std::string_view::npos) return ids;
    start = comma + 1;
  }
}

}  // namespace cv::controller
